// The range commands of a workbook window that write new cells from old
// ones, with their undo and redo.
#include "tests/common/CellRef.h"
#include "tests/workbook/WorkbookTestSupport.h"

#include "engine/NextManager.h"
#include "engine/ReferenceText.h"
#include "document/CellArchive.h"
#include "engine/Sheet.h"
#include "platform/foundation/Pasteboard.h"
#include "workbook/SortPanel.h"
#include "workbook/WorkbookMgr.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vorn {

namespace {

// Answers the Sort panel at once, or cancels it.
struct SortAnswer : SortPanel {
    // Left empty, it stands for a cancelled panel. A test that wants a sort sets it before running
    // the command.
    std::optional<SortRequest> answer;
    // Counts the times the panel was asked, which tells a command that skipped the panel from one
    // whose panel was cancelled.
    int runs = 0;
    // The panel is registered by plain pointer, so the destructor clears it again and a later test
    // cannot reach a dead object.
    SortAnswer() { setSortPanel(this); }
    ~SortAnswer() override { setSortPanel(nullptr); }
    std::optional<SortRequest> sortPanel(Sheet&, CellAddress, CellAddress) override {
        ++runs;
        return answer;
    }
};

class RangeCommandsTest : public ::testing::Test {
protected:
    // Declared before the workbook, so it is in place when the workbook is made and is destroyed
    // after it.
    PinnedWorkbookWorld world;
    std::unique_ptr<WorkbookMgr> book = WorkbookMgr::initNew("UNTITLED-1");
    // Bound once to the sheet shown at the start. It does not follow a later change of the shown
    // sheet.
    Sheet& sheet = *book->theSheet();

    void put(const char* at, const char* text) { sheet.setCellString(text, ref(at), 0, nullptr, nullptr, 0, 0); }
    // Sets both the range and the current cell, because the two are separate state on the sheet:
    // fillWithCell, for one, takes its source from the current cell. Without a third argument the
    // current cell is the first corner.
    void select(const char* from, const char* to, const char* current = nullptr) {
        sheet.setRange(ref(from), ref(to));
        sheet.setCellAddress(ref(current ? current : from));
    }
    // Gives the text as entered, so a formula comes back as "=SUM(A1:A2)" and not as its result.
    std::string input(const char* at) { return sheet.getCellString(ref(at)); }
    // Asks the cell store itself. A cell that exists with empty text counts as present, which
    // comparing the text with "" could not show.
    bool has(const char* at) { return sheet.cells.findCell(ref(at)) != nullptr; }
};

}  // namespace

// A default request sorts by the first column, ascending. Keys 3, 1, 2 carry c, a, b with them, so
// column B reads "abc" only if whole rows move and not just the keys.
TEST_F(RangeCommandsTest, SortUndoesToTheOldRowsAndRedoesAgain) {
    SortAnswer panel;
    panel.answer = SortRequest{};
    put("A1", "3");
    put("B1", "c");
    put("A2", "1");
    put("B2", "a");
    put("A3", "2");
    put("B3", "b");
    select("A1", "B3");
    book->sortRange();
    EXPECT_EQ(input("B1") + input("B2") + input("B3"), "abc");
    ASSERT_EQ(book->undoMgr().undoName(), "Undo Sort Range");
    book->undoMgr().undo();
    // The old order of column B was c, a, b. The key in A1 is checked too, so both columns must
    // have gone back.
    EXPECT_EQ(input("B1") + input("B2") + input("B3"), "cab");
    EXPECT_EQ(input("A1"), "3");
    book->undoMgr().redo();
    EXPECT_EQ(input("B1") + input("B2") + input("B3"), "abc");
}

TEST_F(RangeCommandsTest, CommandsThatChangeNothingStillLeaveTheirUndo) {
    SortAnswer panel;  // cancels
    put("A1", "5");
    put("A2", "4");
    select("A1", "A2");
    book->sortRange();
    EXPECT_EQ(panel.runs, 1);
    EXPECT_EQ(book->undoMgr().undoName(), "Undo Sort Range");
    EXPECT_EQ(input("A1"), "5");
    // The entry filed by the cancelled sort must also run without disturbing the cells.
    book->undoMgr().undo();
    EXPECT_EQ(input("A1"), "5");
    EXPECT_EQ(input("A2"), "4");

    // A single cell: no panel, no change, an entry all the same.
    select("A1", "A1");
    book->sortRange();
    // Still 1 from the cancelled sort above: a single cell returns before the panel is asked.
    EXPECT_EQ(panel.runs, 1);
    // Lambdas without captures convert to plain function pointers, so the commands fit in one
    // table beside the undo name each must file.
    const struct {
        void (*run)(WorkbookMgr&);
        const char* name;
    } commands[] = {
        {[](WorkbookMgr& b) { b.autosum(0); }, "Undo Smart Formula"},
        {[](WorkbookMgr& b) { b.fillSmart(0); }, "Undo Fill Smart"},
        {[](WorkbookMgr& b) { b.fillWithCell(); }, "Undo Fill With Cell"},
    };
    for (const auto& c : commands) {
        c.run(*book);
        // The selection is still A1 alone. The three names differ, so an entry left by the command
        // before cannot pass for this one's.
        EXPECT_EQ(book->undoMgr().undoName(), c.name);
        EXPECT_EQ(input("A1"), "5");
        EXPECT_EQ(input("A2"), "4");
    }
}

// The last cell of the selection takes the sum of those above it, even when it is filled: 99 in A3
// gives way to =SUM(A1:A2), and undo must bring the 99 back.
TEST_F(RangeCommandsTest, AutosumAndFillSmartUndoToTheOldBlock) {
    put("A1", "1");
    put("A2", "2");
    put("A3", "99");
    select("A1", "A3");
    book->autosum(0);
    EXPECT_EQ(input("A3"), "=SUM(A1:A2)");
    book->undoMgr().undo();
    EXPECT_EQ(input("A3"), "99");

    select("A1", "A4", "A1");
    book->fillSmart(0);
    // Each filled cell refers to the one just above it, so A2 reads A1 and A4 reads A3. A1 itself
    // is the start and is not rewritten.
    EXPECT_EQ(input("A2"), "=NEXT(A1, 0, 1.000000)");
    EXPECT_EQ(input("A4"), "=NEXT(A3, 0, 1.000000)");
    book->undoMgr().undo();
    EXPECT_EQ(input("A2"), "2");
    EXPECT_EQ(input("A3"), "99");
    // A4 did not exist before the fill, so undo has to remove the cell, not just empty it.
    EXPECT_FALSE(has("A4"));
}

// References shift by the distance from the source cell. One column right of B2, A1 becomes B1;
// one column right and one row down, it becomes B2.
TEST_F(RangeCommandsTest, FillWithCellCopiesTheCurrentCellOverTheRange) {
    put("B2", "=A1+1");
    put("C3", "old");
    select("B2", "C3", "B2");
    book->fillWithCell();
    EXPECT_EQ(input("C2"), "=B1+1");
    EXPECT_EQ(input("C3"), "=B2+1");
    book->undoMgr().undo();
    EXPECT_EQ(input("C3"), "old");
    EXPECT_FALSE(has("C2"));
}

TEST_F(RangeCommandsTest, LabelTableListsTheLabelsAndUndoesItsBlock) {
    // Labels name their sheet by key, not by position or name.
    const std::uint16_t key = sheet.sheetKey;
    book->addLabel("Alpha", ref("A1"), ref("B5"), key, 0);
    book->addLabel("Beta", ref("C2"), ref("C2"), key, 0);
    book->addLabel("Gamma", ref("E1"), ref("E9"), key, 0);
    // Three labels need rows 5 to 7, so this cell sits directly under the table and would show a
    // block written or undone one row too far.
    put("C8", "below");
    select("C5", "C5");
    book->insertLabelTable();
    EXPECT_EQ(input("C5"), "Alpha");
    EXPECT_EQ(input("D5"), "\"Sheet 1\"!A1:B5");
    EXPECT_EQ(input("C6"), "Beta");
    // A label on a single cell is listed as one reference, without the colon form used for A1:B5.
    EXPECT_EQ(input("D6"), "\"Sheet 1\"!C2");
    EXPECT_EQ(input("C7"), "Gamma");
    EXPECT_EQ(input("C8"), "below");
    EXPECT_EQ(book->undoMgr().undoName(), "Undo Label Table");
    book->undoMgr().undo();
    for (const char* at : {"C5", "D5", "C7", "D7"}) EXPECT_FALSE(has(at)) << at;
    EXPECT_EQ(input("C8"), "below");
}

// No sheet has key 999. Beta's name is still written, with an empty cell beside it, and then the
// table stops, so Gamma gets no row although its own sheet exists.
TEST_F(RangeCommandsTest, TheLabelTableEndsAtALabelWhoseSheetIsGone) {
    book->addLabel("Alpha", ref("A1"), ref("A1"), sheet.sheetKey, 0);
    book->addLabel("Beta", ref("A1"), ref("A1"), 999, 0);
    book->addLabel("Gamma", ref("A1"), ref("A1"), sheet.sheetKey, 0);
    sheet.createLabelTableAt(ref("A10"));
    EXPECT_EQ(input("B10"), "\"Sheet 1\"!A1");
    EXPECT_EQ(input("A11"), "Beta");
    EXPECT_TRUE(has("B11"));
    EXPECT_EQ(input("B11"), "");
    EXPECT_FALSE(has("A12"));
}

TEST_F(RangeCommandsTest, LabelRangesAreUndoneByDeletingThemAndRedoneAgain) {
    put("A1", "Price");
    put("A2", "Tax");
    put("A3", "Total");
    put("B1", "5");
    select("A1", "B3");
    // Direction 1 places each label on the cell below its text: Price in A1 names A2, and Total in
    // A3 names A4, outside the selection. The number in B1 makes no label, hence three in all.
    book->createLabelRange(1);
    CellAddress first, last;
    std::uint16_t key = 0;
    ASSERT_EQ(book->findLabelNamed("Price", first, last, key), 1);
    EXPECT_EQ(first, ref("A2"));
    ASSERT_EQ(book->findLabelNamed("Total", first, last, key), 1);
    EXPECT_EQ(first, ref("A4"));
    EXPECT_EQ(book->numberOfLabels(), 3);
    EXPECT_EQ(book->undoMgr().undoName(), "Undo Label Down");
    book->undoMgr().undo();
    EXPECT_EQ(book->numberOfLabels(), 0);
    EXPECT_EQ(book->undoMgr().redoName(), "Redo Label Down");
    book->undoMgr().redo();
    EXPECT_EQ(book->numberOfLabels(), 3);

    // Right of the texts, and a direction outside 0-3 leaves no undo.
    book->createLabelRangeFrom(ref("A1"), ref("A2"), 0);
    // Direction 1 had put Tax on A3. Finding it at B2 shows that the newly made label takes over
    // from the older one of the same name.
    ASSERT_EQ(book->findLabelNamed("Tax", first, last, key), 1);
    EXPECT_EQ(first, ref("B2"));
    // Noted before the call, because direction 4 still deletes the labels and only the undo entry
    // is left out.
    const std::size_t undos = book->undoMgr().numberOfUndos();
    book->deleteLabelRangeFrom(ref("A1"), ref("A3"), 4);
    EXPECT_EQ(book->numberOfLabels(), 0);
    EXPECT_EQ(book->undoMgr().numberOfUndos(), undos);
}

// The range spans every row of column A. The text in row 500000 shows that the walk reaches far
// cells and does not stop at the first gap.
TEST_F(RangeCommandsTest, LabelRangesOverWholeColumnsWalkTheirCells) {
    put("A1", "One");
    put("A500000", "Far");
    sheet.createLabelRange(makeAddress(0, 0), makeAddress(maxCoord, 0), 0);
    EXPECT_EQ(book->numberOfLabels(), 2);
    book->deleteLabelRangeFrom(makeAddress(0, 0), makeAddress(maxCoord, 0), 0);
    EXPECT_EQ(book->numberOfLabels(), 0);
}

// The current range read from and written to a pasteboard for another
// program.
TEST_F(RangeCommandsTest, WritingTheSelectionWithoutARangeCopiesTheCurrentCell) {
    Pasteboard board("RangeCommandsTest");
    put("B2", "7");
    put("B3", "8");
    // With no range set, the write falls back to the current cell. B3 is filled so that copying
    // too much would show up as D6 after the paste.
    sheet.setRange(CellAddress::none(), CellAddress::none());
    sheet.setCellAddress(ref("B2"));
    EXPECT_TRUE(book->writeSelectionToPasteboard(board, {TbCellPboardType}));
    EXPECT_EQ(board.types(), std::vector<std::string>{TbCellPboardType});

    // Read back at another selection: the cell arrives there alone.
    select("D5", "D5");
    EXPECT_TRUE(book->readSelectionFromPasteboard(board));
    EXPECT_EQ(input("D5"), "7");
    EXPECT_FALSE(has("D6"));
}

TEST_F(RangeCommandsTest, ASelectionTravelsWholeThroughAPasteboard) {
    Pasteboard board("RangeCommandsTest");
    put("A1", "1");
    put("B1", "=A1*2");
    put("A2", "x");
    select("A1", "B2");
    ASSERT_TRUE(book->writeSelectionToPasteboard(board, {TbCellPboardType}));
    select("C4", "D5");
    ASSERT_TRUE(book->readSelectionFromPasteboard(board));
    EXPECT_EQ(input("C4"), "1");
    // The block moves three rows down and two columns right, so =A1*2 from B1 arrives in D4 as
    // =C4*2.
    EXPECT_EQ(input("D4"), "=C4*2");
    EXPECT_EQ(input("C5"), "x");
    // B2 was missing in the source, and its place in the target stays without a cell.
    EXPECT_FALSE(has("D5"));
}

}  // namespace vorn
