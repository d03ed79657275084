// The full recalculation, which uses no dependency records. The formula
// cells are visited in the order of the store's formula list (row, then
// column); a formula that reads a stale formula cell evaluates it on the
// spot, one nesting level deeper, so each formula is evaluated once
// whatever the order. A chain deeper than the interpreter's nesting limit is
// cut: the cells cut off keep state 2 (error 21) and are finished by a
// backward pass and then by further passes that start where the last
// refusal happened. (After a single entry the sheet may instead follow the
// dependency records: SheetRecalc.cpp.)

#include "engine/Cells.h"

#include "engine/AddressMoves.h"
#include "engine/CellsInterface.h"
#include "formula/EvalContext.h"
#include "formula/FormulaErrorCode.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace vorn {

namespace {

// Set while a debugging recalculation runs; any recalculation asked for
// meanwhile returns at once.
int debugGuard = 0;

constexpr int kProgressStep = 5000;
constexpr int kMaxCycles = 501;

// Finds the cells of the formula list in list order. The list and the rows
// are sorted alike, so the next formula's row is usually the row at hand or
// the one after it (before it, going backwards); otherwise, and whenever
// cells were made or removed, the row is searched for again.
class RowCursor {
public:
    explicit RowCursor(Cells& store) : store_(store) {}

    ACell* find(CellAddress address) {
        _rowHeader* header = rowOf(address);
        return header ? store_.findCellInRow(header, address) : nullptr;
    }

    // The header of the address's row, when the row exists.
    _rowHeader* rowOf(CellAddress address) {
        const int row = static_cast<int>(rowOfAddress(address));
        const RowTable& rows = store_.rows();
        if (store_.structureStamp() != stamp_ || rows.isEnd(at_)) {
            stamp_ = store_.structureStamp();
            at_ = rows.lowerBound(static_cast<std::uint32_t>(row));
        } else if (rows.at(at_).row != row) {
            const RowPos after = rows.next(at_);
            if (!rows.isEnd(after) && rows.at(after).row == row)
                at_ = after;
            else if (at_ != rows.first() && rows.at(rows.prev(at_)).row == row)
                at_ = rows.prev(at_);
            else
                at_ = rows.lowerBound(static_cast<std::uint32_t>(row));
        }
        if (rows.isEnd(at_)) return nullptr;
        _rowHeader& header = store_.rows().at(at_);
        return header.row == row ? &header : nullptr;
    }

private:
    Cells& store_;
    RowPos at_;
    std::uint64_t stamp_ = ~std::uint64_t{0};
};

// The rows of a walk that asks for rows in increasing order (the formula
// list's): the next row asked for is most often the one after the last.
class RowFollower {
public:
    explicit RowFollower(RowTable& rows) : rows_(rows), at_(rows.first()) {}

    // The header of the row, when the row exists. at_ stays the first row
    // not before the row asked for last.
    _rowHeader* rowOf(std::uint32_t row) {
        if (rows_.isEnd(at_)) return nullptr;
        if (rowNumber(at_) < row) {
            const RowPos after = rows_.next(at_);
            at_ = rows_.isEnd(after) || rowNumber(after) >= row ? after : rows_.lowerBound(row);
            if (rows_.isEnd(at_)) return nullptr;
        }
        _rowHeader& header = rows_.at(at_);
        return static_cast<std::uint32_t>(header.row) == row ? &header : nullptr;
    }

private:
    std::uint32_t rowNumber(RowPos p) const { return static_cast<std::uint32_t>(rows_.at(p).row); }

    RowTable& rows_;
    RowPos at_;
};

// Formulas made stale all at once. A formula leaving the evaluated state
// changes what its column reads as; rather than a note a cell, each column
// is noted once after the walk (before anything reads again): the one row
// where only one cell changed, else the column as changed anywhere.
class StaleColumns {
public:
    explicit StaleColumns(Cells& store) : store_(store) {}
    ~StaleColumns() {
        // Only the columns touched are noted, in column order: a what-if
        // table recalculates one cell thousands of times, and a table of
        // every column would cost more than the cell.
        if (columns_.empty()) {
            std::sort(few_.begin(), few_.end(), [](const Few& a, const Few& b) { return a.slot < b.slot; });
            for (const Few& f : few_) note(f.slot, f.column);
            return;
        }
        std::sort(touched_.begin(), touched_.end());
        for (const std::uint32_t i : touched_) note(i, columns_[i]);
    }
    StaleColumns(const StaleColumns&) = delete;
    StaleColumns& operator=(const StaleColumns&) = delete;

    // listed: the cell comes from the formula list, so it holds a formula;
    // asking would read its part, the one read of the walk outside the row.
    void make(ACell& cell, bool listed = false) {
        if (cell.recalc() == kRecalcDone && (listed || cell.hasFormula())) {
            const std::uint32_t column = colOfAddress(cell.address);
            const std::uint32_t slot = std::min(column, ColumnStamps::kSlots - 1);
            // A column of formulas asks for its column again and again. Only
            // columnAt moves the entries, and it gives the one to keep.
            if (!last_ || lastSlot_ != slot) {
                last_ = &columnAt(slot);
                lastSlot_ = slot;
            }
            Column& c = *last_;
            const std::uint32_t row = rowOfAddress(cell.address);
            if (c.state == kNone) {
                c.state = column < ColumnStamps::kSlots - 1 ? kOneRow : kManyRows;
                c.row = row;
            } else if (c.row != row) {
                c.state = kManyRows;
            }
        }
        cell.theFlags.setRecalc(kRecalcStale);
    }

private:
    enum : std::uint8_t { kNone, kOneRow, kManyRows };
    struct Column {
        std::uint32_t row = 0;
        std::uint8_t state = kNone;
    };
    struct Few {
        std::uint32_t slot;
        Column column;
    };
    static constexpr std::size_t kFewColumns = 16;

    void note(std::uint32_t slot, const Column& c) {
        if (c.state == kOneRow)
            store_.noteValueChanged(makeAddress(c.row, slot));
        else if (c.state == kManyRows)
            store_.noteColumnChanged(slot);
    }
    // A few columns are looked up in a short list; more go into a table of
    // every slot.
    Column& columnAt(std::uint32_t slot) {
        if (columns_.empty()) {
            for (Few& f : few_)
                if (f.slot == slot) return f.column;
            if (few_.size() < kFewColumns) return few_.emplace_back(Few{slot, {}}).column;
            columns_.resize(ColumnStamps::kSlots);
            for (const Few& f : few_) {
                columns_[f.slot] = f.column;
                touched_.push_back(f.slot);
            }
            few_.clear();
        }
        Column& c = columns_[slot];
        if (c.state == kNone) touched_.push_back(slot);
        return c;
    }

    Cells& store_;
    Column* last_ = nullptr;
    std::uint32_t lastSlot_ = 0;
    std::vector<Few> few_;
    std::vector<Column> columns_;
    std::vector<std::uint32_t> touched_;
};

// The cells at the positions of the formula list, as the walk that made
// them stale found them: the passes that follow read them from here rather
// than searching the rows again, for as long as no cell was created or
// deleted and the list did not change.
class FoundCells {
public:
    explicit FoundCells(const Cells& store) : store_(store) {}

    std::vector<ACell*>& toFill() {
        structure_ = store_.structureStamp();
        list_ = store_.formulaList().version();
        return cells_;
    }

    // Whether position i can be read from here.
    bool holds(int i) const {
        return static_cast<std::size_t>(i) < cells_.size() && store_.structureStamp() == structure_ &&
               store_.formulaList().version() == list_;
    }
    ACell* at(int i) const { return cells_[static_cast<std::size_t>(i)]; }

private:
    const Cells& store_;
    std::vector<ACell*> cells_;
    std::uint64_t structure_ = 0;
    std::uint64_t list_ = 0;
};

class RecalcPass {
public:
    RecalcPass(Cells& store, CellAddress start, CellAddress end, const FoundCells& found)
        : store_(store),
          start_(start),
          end_(end),
          whole_(start == makeAddress(0, 0) && end == makeAddress(maxCoord, maxCoord)),
          cursor_(store),
          found_(found) {}

    // The cell at position i of the formula list when it is to be evaluated
    // now: in the range, existing, stale and compiled.
    ACell* due(int i) {
        ACell* cell;
        if (found_.holds(i)) {
            // A cell found at a listed address has its row and column.
            cell = found_.at(i);
            if (!cell || !inRange(cell->address)) return nullptr;
        } else {
            const CellAddress address = store_.formulaList().at(i);
            if (!inRange(address)) return nullptr;
            cell = cursor_.find(address);
        }
        if (!cell || cell->recalc() != kRecalcStale || !cell->hasFormula()) return nullptr;
        return cell;
    }

    // Progress text every 5000 positions (never at 0); returns whether the
    // text was given.
    bool progress(int i) {
        if (i == 0 || i % kProgressStep != 0) return false;
        if (CellsInterface* bridge = store_.bridge()) {
            char text[64];
            std::snprintf(text, sizeof text, "%f%%", i * 100.0 / store_.formulaList().count());
            bridge->showProgress(text);
        }
        return true;
    }

    bool shouldStop() {
        CellsInterface* bridge = store_.bridge();
        return bridge && bridge->shouldStop() != 0;
    }

    // Evaluates a due cell and rebuilds its display string. The cell is
    // looked up again only when the evaluation made or removed cells.
    void evaluate(ACell* cell, bool freshSpill) {
        if (freshSpill) cell->resetBleed();
        cell = evaluated(cell);
        if (cell) cell->setDisplayStringInOwnFormat();
    }

    ACell* evaluated(ACell* cell) {
        const CellAddress address = cell->address;
        const std::uint64_t stamp = store_.structureStamp();
        cell->executeRpn(&store_, 1);
        if (store_.structureStamp() != stamp) return store_.findCell(address);
        store_.rememberCell(cell);
        return cell;
    }

    // Visits positions from..count-1 (re-reading the count, which evaluation
    // does not change).
    void forward(int from, bool freshSpill) {
        for (int i = from; i < store_.formulaList().count(); ++i) {
            ACell* cell = due(i);
            if (!cell) continue;
            progress(i);
            evaluate(cell, freshSpill);
        }
    }

    void backward() {
        for (int i = store_.formulaList().count() - 1; i >= 0; --i) {
            ACell* cell = due(i);
            if (!cell) continue;
            progress(i);
            evaluate(cell, false);
        }
    }

    // From position 0 until a refusal; false when the stop hook asked to end
    // the recalculation.
    bool forwardUntilRefused() {
        for (int i = 0; i < store_.formulaList().count() && !refOverflow; ++i) {
            ACell* cell = due(i);
            if (!cell) continue;
            if (progress(i) && shouldStop()) return false;
            evaluate(cell, false);
        }
        return true;
    }

    // Cells of the range that were cut off become stale again.
    void restaleDeferred() {
        const FormulaList& list = store_.formulaList();
        for (int i = 0; i < list.count(); ++i) {
            const CellAddress address = list.at(i);
            if (!cellInRange(address, start_, end_)) continue;
            ACell* cell = store_.findCell(address);
            if (cell && cell->recalc() == kRecalcDeferred) cell->setRecalc(kRecalcStale);
        }
    }

    void debugging(int mode);

private:
    // Every address there can be lies in the whole sheet.
    bool inRange(CellAddress address) const {
        return whole_ ? !address.isNone() : cellInRange(address, start_, end_);
    }

    Cells& store_;
    CellAddress start_;
    CellAddress end_;
    bool whole_;
    RowCursor cursor_;
    const FoundCells& found_;
};

// Walks the formulas one by one and stops at the first that gives an error
// (with mode 2, only at a circular reference). The reports of this walk go
// to the alert manager, which shows nothing here and never answers "go on",
// so the sheet is only told that it changed.
void RecalcPass::debugging(int mode) {
    debugGuard = 1;
    struct Clear {
        ~Clear() { debugGuard = 0; }
    } clear;
    for (int i = 0; i < store_.formulaList().count(); ++i) {
        if (shouldStop()) break;
        ACell* cell = due(i);
        if (!cell) continue;
        cell->resetBleed();
        ACell* after = evaluated(cell);
        if (!after || after->getValueType() != kValueError || after->valueError() == kErrNone) continue;
        if (mode == 2 && after->valueError() != kErrCircular) continue;
        if (CellsInterface* bridge = store_.bridge()) bridge->sheetChanged();
        break;
    }
}

// Fewer formulas than rows: the formula list is shorter to walk than the
// store.
bool fewFormulas(const Cells& store) { return store.formulaList().count() < store.rowCount(); }

}  // namespace

void Cells::resetCalcTime() {
    for (auto& header : rows_)
        for (auto& cell : header.cells) cell.setRecalc(kRecalcStale);
}

void Cells::resetFormulaCalcTime(bool spillToo, std::vector<ACell*>* found) {
    StaleColumns stale(*this);
    if (found) found->clear();
    if (!fewFormulas(*this)) {
        for (auto& header : rows_)
            for (auto& cell : header.cells) {
                stale.make(cell);
                if (spillToo) cell.resetBleed();
            }
        return;
    }
    // Making stale creates and deletes nothing, so the rows found stay put.
    RowFollower rows(rows_);
    std::uint32_t lastRow = 0;
    bool started = false;
    // The cells of the row at hand, as one array.
    ACell* rowCells = nullptr;
    std::size_t rowCount = 0;
    if (found) found->reserve(static_cast<std::size_t>(formulas_.count()));
    formulas_.forEach([&](CellAddress address) {
        const std::uint32_t row = rowOfAddress(address);
        if (!started || row != lastRow) {
            started = true;
            lastRow = row;
            _rowHeader* const header = rows.rowOf(row);
            rowCount = header ? header->cells.size() : 0;
            rowCells = rowCount ? header->cells.data() : nullptr;
            if (spillToo)
                for (std::size_t c = 0; c < rowCount; ++c) rowCells[c].resetBleed();
        }
        ACell* const cell = findCellAmong(rowCells, rowCount, address);
        if (cell) stale.make(*cell, true);
        if (found) found->push_back(cell);
    });
}

void Cells::resetBleedOfFormulaRows() {
    if (!fewFormulas(*this)) {
        resetBleed();
        return;
    }
    RowCursor cursor(*this);
    int lastRow = -1;
    for (int i = 0; i < formulas_.count(); ++i) {
        const CellAddress address = formulas_.at(i);
        const int row = static_cast<int>(rowOfAddress(address));
        if (row == lastRow) continue;
        lastRow = row;
        if (_rowHeader* header = cursor.rowOf(address))
            for (ACell& cell : header->cells) cell.resetBleed();
    }
}

void Cells::recalcRange(CellAddress start, CellAddress end, int reset) {
    if (debugGuard) {
        if (reset == 2) resetBleedOfFormulaRows();
        return;
    }
    refOverflow = 0;
    freeResultCache();
    FoundCells found(*this);
    if (reset) resetFormulaCalcTime(reset == 2, &found.toFill());
    RecalcPass pass(*this, start, end, found);
    if (sheetDefaults_._debugOn) {
        pass.debugging(sheetDefaults_._debugOn);
        return;
    }

    pass.forward(0, true);
    if (refOverflow) {
        pass.restaleDeferred();
        refOverflow = 0;
        pass.backward();
    }
    if (!refOverflow) return;

    stoppedAt = 0;
    for (int cycle = 0; cycle < kMaxCycles && refOverflow; ++cycle) {
        refOverflow = 0;
        pass.restaleDeferred();
        pass.forward(stoppedAt < 0 ? 0 : stoppedAt, false);
        if (!refOverflow && !pass.forwardUntilRefused()) return;
    }
}

}  // namespace vorn
