// Blocks of cells taken out of the rows, put down elsewhere, copied and
// deleted, with the references of the sheet's formulas, charts and labels
// that follow them. Whole rows and columns reach maxCoord: every loop here
// walks existing rows and cells only, never the coordinates of a range.
#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/LostReferences.h"
#include "engine/Sheet.h"
#include "formula/ProgramOffset.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

namespace {

void sortedPlain(CellAddress& first, CellAddress& second) {
    first = plainAddress(first);
    second = plainAddress(second);
    sortRange(first, second);
}

// Where a block goes: the source corners sorted, the destination corners as
// given and sorted, and the offset from the source to the destination's
// first corner. Absolute marks are dropped from all of them.
struct Placement {
    CellAddress d1, d2;        // as given
    CellAddress first, last;   // sorted
    int dr = 0, dc = 0;
};

Placement placementOf(CellAddress& s1, CellAddress& s2, CellAddress d1, CellAddress d2) {
    sortedPlain(s1, s2);
    Placement p;
    p.d1 = plainAddress(d1);
    p.d2 = plainAddress(d2);
    p.dr = static_cast<int>(std::int64_t{rowOfAddress(p.d1)} - rowOfAddress(s1));
    p.dc = static_cast<int>(std::int64_t{colOfAddress(p.d1)} - colOfAddress(s1));
    p.first = p.d1;
    p.last = p.d2;
    sortRange(p.first, p.last);
    return p;
}

bool spansEveryRow(CellAddress first, CellAddress second) {
    return rowOfAddress(first) == 0 && rowOfAddress(second) == static_cast<std::uint32_t>(maxCoord);
}

bool spansEveryColumn(CellAddress first, CellAddress second) {
    return colOfAddress(first) == 0 && colOfAddress(second) == static_cast<std::uint32_t>(maxCoord);
}

bool cellColumnBefore(const ACell& cell, std::uint32_t column) { return colOfAddress(cell.address) < column; }
bool columnBeforeCell(std::uint32_t column, const ACell& cell) { return column < colOfAddress(cell.address); }

}  // namespace

void Cells::noteStructureChanged() {
    // Blocks move, copy and clear by whole row pieces, past the per-cell
    // notes: every column cache of this store (also those kept by formulas
    // of other sheets) is stale, and the dependency records, which no longer
    // match the rewritten programs, are rebuilt before the next entry is
    // followed.
    columnStamps_.noteEverything();
    rangeCaches_.reset();
    noteEdit();
}

bool Cells::setSheetName(const char* name) {
    const std::string wanted = name ? name : "";
    if (bridge_)
        if (const std::optional<bool> renamed = bridge_->renameSheet(wanted)) return *renamed;
    // A formula could never name a sheet without a name.
    if (!sheet_ || wanted.empty()) return false;
    sheet_->setName(wanted.c_str());
    return true;
}

void Cells::dropBrokenFormula(const Input* input) {
    // Rare (a rebuilt text that no longer compiles), so a look over the list
    // serves.
    for (const CellAddress address : formulas_.addresses()) {
        ACell* cell = findCell(address);
        if (cell && cell->ownsInput(input)) {
            cell->dropBrokenFormula();
            return;
        }
    }
}

void Cells::setAllToKeep() {
    for (auto& header : rows_)
        for (auto& cell : header.cells) cell.theFlags.setKeep(1);
}

void Cells::setRangeToDump(CellAddress first, CellAddress second) {
    sortedPlain(first, second);
    CellWalk walk;
    walkRange(first, second, 0, walk);
    for (ACell* cell = walk.current(); cell; cell = walk.next()) cell->theFlags.setKeep(0);
}

void Cells::compressDumped() {
    for (auto& header : rows_) {
        auto& cells = header.cells;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].theFlags.keep()) {
                if (kept != i) cells[kept] = cells[i];
                ++kept;
                continue;
            }
            formulas_.remove(cells[i].address);
            cells[i].free();
        }
        if (kept == cells.size()) continue;
        const int recorded = recordedCapacity(header);
        cells.resize(kept);
        setRecordedCapacity(header, recorded);
        std::sort(cells.begin(), cells.end(),
                  [](const ACell& a, const ACell& b) { return cellComp(a.address, b.address) < 0; });
        ++stamp_;
    }
    noteStructureChanged();
}

void Cells::addCellAtEnd(const ACell& cell) {
    ACell* slot = newCell(cell.address);
    if (!slot) return;
    slot->copyFrom(&cell);
    slot->setStore(this);
    slot->address = plainAddress(cell.address);
    slot->theFlags.setKeep(1);
    if (slot->hasFormula()) addFormulaCell(slot);
    slot->setDisplayString(slot->getFormat().displayFormat);
    // Every caller adds many and ends with compressDumped, which tells the
    // store's followers once.
}

template <class Span>
void Cells::forEachRowSpan(CellAddress s, CellAddress e, Span span) {
    for (std::size_t r = firstRowIndexFrom(rowOfAddress(s));
         r < rows_.size() && static_cast<std::uint32_t>(rows_[r].row) <= rowOfAddress(e); ++r) {
        auto& cells = rows_[r].cells;
        auto from = std::lower_bound(cells.begin(), cells.end(), colOfAddress(s), cellColumnBefore);
        auto to = std::upper_bound(from, cells.end(), colOfAddress(e), columnBeforeCell);
        if (from != to) span(rows_[r], from, to);
    }
}

template <class Each>
void Cells::forEachCellIn(CellAddress s, CellAddress e, Each each) {
    sortedPlain(s, e);
    forEachRowSpan(s, e, [&](_rowHeader&, auto from, auto to) {
        for (auto it = from; it != to; ++it) each(*it);
    });
}

void Cells::takeCells(CellAddress s1, CellAddress s2, std::vector<ACell>& out) {
    formulas_.removeInRange(s1, s2);
    forEachRowSpan(s1, s2, [&](_rowHeader& row, auto from, auto to) {
        // The records change hands as they are: what they own goes with them.
        out.insert(out.end(), from, to);
        const int recorded = recordedCapacity(row);
        row.cells.erase(from, to);
        setRecordedCapacity(row, recorded);
        ++stamp_;
    });
}

void Cells::dropCells(CellAddress s1, CellAddress s2) {
    formulas_.removeInRange(s1, s2);
    forEachRowSpan(s1, s2, [&](_rowHeader& row, auto from, auto to) {
        // Their entries in the formula list are gone already: detached from
        // the store, freeing them does not look for them again.
        for (auto it = from; it != to; ++it) {
            it->leaveStoreForFree();
            it->free();
        }
        const int recorded = recordedCapacity(row);
        row.cells.erase(from, to);
        setRecordedCapacity(row, recorded);
        ++stamp_;
    });
}

int Cells::placeCells(std::vector<ACell>& cells, int dr, int dc, bool grow) {
    int result = 0;
    std::vector<CellAddress> formulas;
    GlobalFormat& g = sheetDefaults_;
    // newCell grows the counts to hold what it makes: what they were tells
    // whether the move grew the sheet.
    const int rowsBefore = g.numRows, colsBefore = g.numCols;
    for (auto& cell : cells) {
        const std::int64_t row = std::int64_t{rowOfAddress(cell.address)} + dr;
        const std::int64_t col = std::int64_t{colOfAddress(cell.address)} + dc;
        if (row < 0 || row > maxCoord || col < 0 || col > maxCoord) {
            cell.setStore(nullptr);  // a copy or a taken cell: not in the list
            cell.free();
            continue;
        }
        const CellAddress place = makeAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col));
        ACell* slot = newCell(place);
        slot->free();
        *slot = cell;
        slot->address = place;
        slot->setStore(this);
        slot->theFlags.setKeep(1);
        slot->resetBleed();
        if (slot->hasFormula()) {
            slot->setRecalc(kRecalcStale);
            formulas.push_back(place);
        }
    }
    if (grow && (g.numRows != rowsBefore || g.numCols != colsBefore)) result = -1;
    cells.clear();
    formulas_.addAll(formulas);
    return result;
}

void Cells::journalMove(CellAddress source, CellAddress sourceEnd, CellAddress lost, CellAddress lostEnd,
                        LostReferences& journal) {
    journal.saveExtent(sheetDefaults_.numRows, sheetDefaults_.numCols);
    // A walk over the rows, in address order: a move of whole rows reads
    // most formulas of the sheet, and looking each up would cost more than
    // the move. The undo walks the saved ones in the same order.
    for (auto& header : rows_)
        for (ACell& cell : header.cells) {
            if (!cell.hasFormula()) continue;
            if (cellInRange(cell.address, lost, lostEnd) && !cellInRange(cell.address, source, sourceEnd)) continue;
            // Its text too: a formula whose references went away and back
            // would otherwise show them rebuilt, not as they were typed.
            const Input& input = cell.input();
            if (refersInto(input.rpnStack, static_cast<std::size_t>(input.formulaLen()), source, sourceEnd, lost,
                           lostEnd))
                journal.save(cell.address, input);
        }
}

void Cells::loseReferencesTo(CellAddress lost, CellAddress lostEnd, CellAddress source, CellAddress sourceEnd) {
    std::vector<std::uint8_t> trial;
    for (const CellAddress address : formulas_.addresses()) {
        if (cellInRange(address, lost, lostEnd) && !cellInRange(address, source, sourceEnd)) continue;
        ACell* cell = findCell(address);
        if (!cell || !cell->hasFormula()) continue;
        Input& input = cell->input();
        const auto length = static_cast<std::size_t>(input.formulaLen());
        // Tried on a copy first, so that a program shared with other
        // formulas changes for this one alone.
        trial.assign(input.rpnStack, input.rpnStack + length);
        if (!loseReferencesIn(trial.data(), length, lost, lostEnd, source, sourceEnd)) continue;
        std::copy(trial.begin(), trial.end(), input.writableProgram());
        input.setNeedsRedo(true);
        cell->setRecalc(kRecalcStale);
    }
}

void Cells::restoreLostReferences(const LostReferences& lost) {
    const auto restore = [&](ACell& cell, const LostReferences::Entry& entry) {
        cell.setStore(this);
        Input& input = cell.input();
        const std::string_view text = lost.textOf(entry);
        const std::string_view program = lost.programOf(entry);
        const auto recompile = [&] {
            input.setString(std::string(text).c_str());
            if (!input.parseRpn(nullptr, nullptr)) cell.dropBrokenFormula();
            else addFormulaCell(&cell);
        };
        if (input.rpnStack && static_cast<std::size_t>(input.formulaLen()) == program.size()) {
            // The usual case: the move and the move back rewrote operands in
            // place, and the text, only marked to be rebuilt, is still the
            // one typed.
            if (std::memcmp(input.rpnStack, program.data(), program.size()) != 0)
                std::memcpy(input.writableProgram(), program.data(), program.size());
            if (!entry.hasText || entry.textStale || (input.theString && text == input.theString))
                input.setNeedsRedo(entry.textStale);
            else
                recompile();  // rebuilt since: the typed text gives the program again
        } else if (entry.hasText && !entry.textStale) {
            recompile();
        }
        cell.setRecalc(kRecalcStale);
    };
    // The entries are in address order (journalMove), as the rows are.
    const auto& entries = lost.entries();
    std::size_t next = 0;
    for (auto& header : rows_) {
        if (next == entries.size()) break;
        for (ACell& cell : header.cells) {
            while (next < entries.size() && cellComp(entries[next].cell, cell.address) < 0) ++next;
            if (next == entries.size()) break;
            if (cellComp(entries[next].cell, cell.address) == 0) restore(cell, entries[next++]);
        }
    }
    if (lost.rows() >= 0 && (lost.rows() != sheetDefaults_.numRows || lost.columns() != sheetDefaults_.numCols)) {
        sheetDefaults_.numRows = lost.rows();
        sheetDefaults_.numCols = lost.columns();
        rowSizes_.recalcStarts();
        columnSizes_.recalcStarts();
        _setTotal();
    }
    noteStructureChanged();
}

int Cells::moveRangeTo(CellAddress s1, CellAddress s2, CellAddress d1, CellAddress d2, LostReferences* lost) {
    if (s1.isNone() || s2.isNone() || d1.isNone() || d2.isNone()) return 0;
    const Placement to = placementOf(s1, s2, d1, d2);
    const int dr = to.dr, dc = to.dc;
    d1 = to.d1;
    d2 = to.d2;
    const CellAddress dFirst = to.first, dLast = to.last;
    const bool wholeColumns = spansEveryRow(s1, s2) && spansEveryRow(dFirst, dLast);
    const bool wholeRows = spansEveryColumn(s1, s2) && spansEveryColumn(dFirst, dLast);

    // Before anything moves, so that a journal knows each formula where
    // the undo puts it back.
    if (lost) journalMove(s1, s2, dFirst, dLast, *lost);
    loseReferencesTo(dFirst, dLast, s1, s2);
    int result = 0;
    const auto bottom = static_cast<std::uint32_t>(maxCoord);
    const std::uint32_t top = rowOfAddress(s1);
    const bool clearsWhatItCrosses =
        dr > 0 || (dr < 0 && std::int64_t{rowOfAddress(dLast)} + 1 >= std::int64_t{top});
    if (wholeRows && dc == 0 && rowOfAddress(s2) == bottom && clearsWhatItCrosses &&
        std::int64_t{rowOfAddress(dFirst)} == std::int64_t{top} + dr) {
        // Rows inserted or deleted: everything below moves, and no row it
        // passes over survives, so the rows keep their order and their cells
        // can stay where they are.
        shiftRowsFrom(top, dr);
    } else {
        std::vector<ACell> moving;
        takeCells(s1, s2, moving);
        dropCells(dFirst, dLast);
        result = placeCells(moving, dr, dc, !(wholeColumns || wholeRows));
    }

    for (const CellAddress address : formulas_.addresses()) {
        ACell* cell = findCell(address);
        if (cell && cell->input().offsetInRangeBy(s1, s2, 0, dr, dc, 0)) cell->setRecalc(kRecalcStale);
    }
    const std::uint16_t key = sheetKey();
    for (auto& graph : graphs_) graph.offsetInRangeBy(s1, s2, key, dr, dc);
    if (bridge_) bridge_->cellsMoved(s1, s2, dr, dc);

    if (wholeColumns) {
        columnSizes_.moveRangeTo(static_cast<int>(colOfAddress(s1)), static_cast<int>(colOfAddress(s2)),
                                 static_cast<int>(colOfAddress(d1)), static_cast<int>(colOfAddress(d2)));
        result = -1;
    }
    if (wholeRows) {
        rowSizes_.moveRangeTo(static_cast<int>(rowOfAddress(s1)), static_cast<int>(rowOfAddress(s2)),
                              static_cast<int>(rowOfAddress(d1)), static_cast<int>(rowOfAddress(d2)));
        result = -1;
    }
    if (result) _setTotal();
    noteStructureChanged();
    return result;
}

int Cells::copyRangeTo(CellAddress s1, CellAddress s2, CellAddress d1, CellAddress d2) {
    if (s1.isNone() || s2.isNone() || d1.isNone() || d2.isNone()) return 0;
    const Placement to = placementOf(s1, s2, d1, d2);
    const int dr = to.dr, dc = to.dc;
    const CellAddress dFirst = to.first, dLast = to.last;

    std::vector<ACell> copies;
    forEachCellIn(s1, s2, [&](ACell& cell) {
        ACell copy;
        copy.init(cell.address);
        copy.setOwners(this, workbook_);
        copy.copyFrom(&cell);
        copies.push_back(copy);
    });
    dropCells(dFirst, dLast);
    int result = placeCells(copies, dr, dc, true);

    if (spansEveryRow(s1, s2) && spansEveryRow(dFirst, dLast)) {
        columnSizes_.copyRangeTo(static_cast<int>(colOfAddress(s1)), static_cast<int>(colOfAddress(s2)),
                                 static_cast<int>(colOfAddress(dFirst)), static_cast<int>(colOfAddress(dLast)));
        result = -1;
    }
    if (spansEveryColumn(s1, s2) && spansEveryColumn(dFirst, dLast)) {
        rowSizes_.copyRangeTo(static_cast<int>(rowOfAddress(s1)), static_cast<int>(rowOfAddress(s2)),
                              static_cast<int>(rowOfAddress(dFirst)), static_cast<int>(rowOfAddress(dLast)));
        result = -1;
    }
    if (result) _setTotal();
    noteStructureChanged();
    return result;
}

int Cells::growRange(CellAddress& start, CellAddress& end) {
    if (start.isNone() || end.isNone() || rowOfAddress(end) >= static_cast<std::uint32_t>(maxCoord)) return 0;
    const std::uint32_t last = rowOfAddress(end);
    const std::uint32_t c1 = colOfAddress(start);
    const std::uint32_t c2 = colOfAddress(end);
    const auto at = [](std::uint32_t row, std::uint32_t col) { return makeAddress(row, col); };
    int result = 0;
    if (last + 1 < static_cast<std::uint32_t>(maxCoord))
        result |= moveRangeTo(at(last + 1, c1), at(maxCoord, c2), at(last + 2, c1), at(maxCoord, c2));
    else
        dropCells(at(last + 1, c1), at(last + 1, c2));
    result |= copyRangeTo(at(last, c1), at(last, c2), at(last + 1, c1), at(last + 1, c2));
    clearNumericInputInRange(at(last + 1, c1), at(last + 1, c2));
    clearStringInputInRange(at(last + 1, c1), at(last + 1, c2));

    for (const CellAddress address : formulas_.addresses()) {
        ACell* cell = findCell(address);
        if (cell && cell->input().growRange(start, end, 0)) cell->setRecalc(kRecalcStale);
    }
    const std::uint16_t key = sheetKey();
    for (auto& graph : graphs_) graph.growRange(start, end, key);
    if (bridge_) bridge_->rangeGrown(start, end);
    end = at(last + 1, c2);
    noteStructureChanged();
    return result;
}

void Cells::deleteRange(CellAddress start, CellAddress end) {
    if (start.isNone() || end.isNone()) return;
    sortedPlain(start, end);
    dropCells(start, end);
    noteStructureChanged();
}

}  // namespace vorn
