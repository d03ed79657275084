// Random inserts, deletes and drag moves over a small sheet of numbers and
// formulas that read each other, each round then undone step by step: every
// cell's text and value, and the sheet's extent, are as they were at the
// start. The seed is fixed, so a failure comes back the same way.

#include "SheetViewTestSupport.h"

#include "engine/ACell.h"
#include "engine/GlobalFormat.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "view/InstanceOverlay.h"
#include "workbook/WorkbookMgr.h"

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace vorn {

namespace {

constexpr unsigned kSeed = 20261227;
constexpr int kRounds = 40;
constexpr int kStepsPerRound = 50;
// The filled block is smaller than the 24 by 12 sheet the test sets up, which leaves eight blank
// rows below it and four blank columns to its right.
constexpr int kFilledRows = 16;
constexpr int kFilledColumns = 8;

class StructureUndoRandomTest : public SheetViewFixture {
protected:
    // The fixture's constructor runs before this initialiser, so the window already exists.
    InstanceOverlay* overlay = new InstanceOverlay(window.get());
    std::mt19937 random{kSeed};

    // Both ends are included, and low must not exceed high. All draws come from the one generator,
    // so adding, dropping or reordering a call changes everything drawn after it.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    static std::string name(int row, int col) {
        std::string text;
        adToStr(at(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col)), text);
        return text;
    }
    int rows() { return sheet->getGlobalFormat()->numRows; }
    int columns() { return sheet->getGlobalFormat()->numCols; }
    void select(CellAddress ul, CellAddress lr) { view->setRange(ul, lr, CellAddress::none(), 0); }

    // A formula reads only rows above its own, so no move makes a cycle.
    std::string formulaFor(int row) {
        // The row must be at least 1, or this range would be empty; fill() keeps row 0 to plain
        // numbers for that reason. Since r2 starts at r and c2 at c, a range always runs from
        // upper left to lower right: for row 5 with r = 2, r2 is 2, 3 or 4.
        const int r = pick(0, row - 1);
        const int r2 = pick(r, row - 1);
        const int c = pick(0, kFilledColumns - 1);
        const int c2 = pick(c, kFilledColumns - 1);
        switch (pick(0, 4)) {
        case 0: return "=" + name(r, c) + "*2";
        case 1: return "=SUM(" + name(r, c) + ":" + name(r2, c2) + ")";
        // An absolute reference beside a relative one. Taking one character as the column works
        // because the eight filled columns are A to H; r = 2 and c = 1 give $B$3.
        case 2: return "=$" + name(r, c).substr(0, 1) + "$" + std::to_string(r + 1) + "+" + name(r2, c2);
        case 3: return "=COUNT(" + name(r, c) + ":" + name(r2, c) + ")+" + name(r2, c2);
        default: return "=" + name(r, c) + "-" + name(r2, c2);
        }
    }
    void fill() {
        for (int r = 0; r < kFilledRows; ++r)
            for (int c = 0; c < kFilledColumns; ++c) {
                // Of the ten kinds, 0 to 5 give a number, 6 to 8 a formula and 9 leaves the cell
                // unset.
                const int kind = r == 0 ? 0 : pick(0, 9);
                const std::string text = kind < 6 ? std::to_string(pick(-50, 50)) : kind < 9 ? formulaFor(r) : "";
                if (!text.empty())
                    sheet->setCellString(text.c_str(), at(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)),
                                         0, nullptr, nullptr, 0, 0);
            }
        sheet->doRecalc();
    }

    // Every cell with an input: its place, its text and what it shows once
    // recalculated.
    std::vector<std::string> state() {
        // The test turns automatic recalculation off, so without this the values compared could be
        // stale.
        sheet->doRecalc();
        std::vector<std::string> lines{"extent " + std::to_string(rows()) + " x " + std::to_string(columns())};
        CellWalk walk;
        // The walk goes to the largest coordinate rather than the sheet's extent, so a cell left
        // outside the extent by an undo is still listed.
        sheet->cells.walkRange(at(0, 0), at(maxCoord, maxCoord), 0, walk);
        for (ACell* cell = walk.current(); cell; cell = walk.next()) {
            const std::string input = sheet->getCellString(cell->address);
            // A cell that exists but has no input does not count as a difference.
            if (input.empty()) continue;
            std::ostringstream line;
            std::string where;
            adToStr(cell->address, where);
            line << where << " " << input << " -> " << cell->getValueType() << ":" << cell->valueNumber() << ":"
                 << cell->valueError() << ":" << (cell->displayString() ? cell->displayString() : "");
            lines.push_back(line.str());
        }
        return lines;
    }

    // Carries out one random change and returns a description of it, which is used only in the
    // failure message.
    std::string step() {
        const int kind = pick(0, 5);
        // The upper bound is one past the last filled row, and likewise for columns, so changes
        // also fall on the edge of the data and in the blank cells beyond.
        const int r = pick(0, kFilledRows);
        const int c = pick(0, kFilledColumns);
        const int height = pick(1, 3);
        const int width = pick(1, 3);
        const CellAddress ul = at(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c));
        const CellAddress lr = at(static_cast<std::uint32_t>(r + height - 1), static_cast<std::uint32_t>(c + width - 1));
        // The extent is asked for at each step, since earlier steps may have changed it.
        const CellAddress lastOfRows = at(static_cast<std::uint32_t>(r + height - 1), static_cast<std::uint32_t>(columns() - 1));
        const CellAddress lastOfColumns = at(static_cast<std::uint32_t>(rows() - 1), static_cast<std::uint32_t>(c + width - 1));
        switch (kind) {
        case 0:
        case 1:
            // insertCells() and deleteCells() take no arguments and work from the selection, so it
            // must be set first. Here it spans every column, for whole rows; r = 4 and height = 2
            // are reported as rows 5+2.
            select(at(static_cast<std::uint32_t>(r), 0), lastOfRows);
            kind == 0 ? book->insertCells() : book->deleteCells();
            return std::string(kind == 0 ? "insert" : "delete") + " rows " + std::to_string(r + 1) + "+" +
                   std::to_string(height);
        case 2:
        case 3:
            // The same for whole columns, with the first one named by its top cell, such as C1.
            select(at(0, static_cast<std::uint32_t>(c)), lastOfColumns);
            kind == 2 ? book->insertCells() : book->deleteCells();
            return std::string(kind == 2 ? "insert" : "delete") + " columns " + name(0, c) + "+" +
                   std::to_string(width);
        case 4:
            select(ul, lr);
            pick(0, 1) ? book->insertCells() : book->deleteCells();
            return "block " + name(r, c) + ":" + name(r + height - 1, c + width - 1);
        default: {
            // The target can be column 10, and a block three wide would then end at column 12, one
            // past the last of the original twelve, so a drop can reach over the sheet's edge.
            const CellAddress to = at(static_cast<std::uint32_t>(pick(0, kFilledRows + 2)),
                                      static_cast<std::uint32_t>(pick(0, kFilledColumns + 2)));
            select(ul, lr);
            // The drag calls the view's methods directly instead of sending mouse events, with the
            // block's upper left cell as the one grabbed. Both calls get the same modifier.
            view->setupDrag(ul, ul, ul, Qt::MetaModifier, 0);
            view->endDrag(ul, to, Qt::MetaModifier, false);
            std::string where;
            adToStr(to, where);
            return "drag " + name(r, c) + ":" + name(r + height - 1, c + width - 1) + " to " + where;
        }
        }
    }
};

}  // namespace

TEST_F(StructureUndoRandomTest, UndoingEveryInsertDeleteAndDragGivesBackTheSheetExactly) {
    // Recalculated before each comparison only: automatic recalculation
    // after every step would only make the test slow.
    sheet->setAutorecalc(0);
    // Starting from a copy changes only the extent and keeps the sheet's other settings.
    GlobalFormat small = *sheet->getGlobalFormat();
    small.numRows = 24;
    small.numCols = 12;
    sheet->setGlobalFormat(&small, 0);
    // The undo list must hold a whole round; if its oldest entries were dropped, undoing could not
    // get back to the start.
    book->undoMgr().setLevelsOfUndo(kStepsPerRound + 1);
    fill();
    const std::vector<std::string> start = state();
    // The sheet is not filled again between rounds. Each goes on from what the last one's undoing
    // left, which has just been found equal to the start.
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::string> steps;
        for (int i = 0; i < kStepsPerRound; ++i) steps.push_back(step());
        while (book->undoMgr().numberOfUndos() > 0) book->undoMgr().undo();
        const std::vector<std::string> now = state();
        if (now == start) continue;
        std::string done;
        for (const std::string& s : steps) done += "  " + s + "\n";
        std::size_t i = 0;
        while (i < now.size() && i < start.size() && now[i] == start[i]) ++i;
        // FAIL() also leaves the test, so no later round runs on a sheet that was not restored.
        FAIL() << "seed " << kSeed << ", round " << round << ", first difference: was \""
               << (i < start.size() ? start[i] : "nothing") << "\", is \"" << (i < now.size() ? now[i] : "nothing")
               << "\"\nafter the steps:\n"
               << done;
    }
}

}  // namespace vorn
