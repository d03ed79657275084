#include "engine/Sheet.h"

#include "engine/CellsInterface.h"

#include <algorithm>
#include <cstdint>

namespace vorn {

// The corners come in the caller's order; the walk goes from the second
// corner's number back to the first's, so a range given back to front
// changes nothing. Numbers beyond the sheet's last row or column are left
// out: a whole-row or whole-column range reaches maxCoord, and the sizes
// past the sheet's end are never shown.
template <class Apply>
void Sheet::changeSizes(int axis, CellAddress start, CellAddress end, int report, Apply apply) {
    setChanged(1);
    const CellAddress corners[2] = {start, end};
    if (report) noteCommand(kNoteAttributes, corners, 2);
    if (!start.isNone() && !end.isNone()) {
        const bool rows = axis == kRowAxis;
        const GlobalFormat& g = cells.sheetDefaults();
        const std::int64_t count = rows ? g.numRows : g.numCols;
        const std::int64_t first = rows ? rowOfAddress(start) : colOfAddress(start);
        const std::int64_t last = std::min<std::int64_t>(rows ? rowOfAddress(end) : colOfAddress(end), count - 1);
        Size& table = rows ? cells.rowSizes() : cells.columnSizes();
        for (std::int64_t n = last; n >= first; --n) apply(table, static_cast<int>(n));
    }
    cells.rowSizes().recalcStarts();
    cells.columnSizes().recalcStarts();
    if (report && bridge) bridge->sheetChangedSize();
}

void Sheet::setRowSizeOfRange(int size, CellAddress start, CellAddress end, int report) {
    changeSizes(kRowAxis, start, end, report, [size](Size& table, int n) { table.setSizeOf(n, size); });
}

void Sheet::setColSizeOfRange(int size, CellAddress start, CellAddress end, int report) {
    changeSizes(kColumnAxis, start, end, report, [size](Size& table, int n) { table.setSizeOf(n, size); });
}

namespace {

void applyFit(Size& table, int n, int fit) {
    if (fit < 0) return;
    if (fit == 0) {
        table.resetSizeOf(n);
    } else {
        table.setSizeOf(n, fit);
    }
}

}  // namespace

void Sheet::setMaxRowSizeOfRange(CellAddress start, CellAddress end, int report) {
    changeSizes(kRowAxis, start, end, report,
                [this](Size& table, int n) { applyFit(table, n, cells.getMaxRowSize(n)); });
}

void Sheet::setMaxColSizeOfRange(CellAddress start, CellAddress end, int report) {
    changeSizes(kColumnAxis, start, end, report,
                [this](Size& table, int n) { applyFit(table, n, cells.getMaxColSize(n)); });
}

}  // namespace vorn

namespace vorn {

void Sheet::resetRowSizeOfRange(CellAddress start, CellAddress end, int report) {
    changeSizes(kRowAxis, start, end, report, [](Size& table, int n) { table.resetSizeOf(n); });
}

void Sheet::resetColSizeOfRange(CellAddress start, CellAddress end, int report) {
    changeSizes(kColumnAxis, start, end, report, [](Size& table, int n) { table.resetSizeOf(n); });
}

// Hiding needs a run for each number, so it stops at the sheet's end;
// showing clears the flag of the runs there are.
void Sheet::showOrHide(CellAddress start, CellAddress end, int rows, int report, bool hide) {
    setChanged(1);
    const CellAddress corners[2] = {start, end};
    if (report) noteCommand(kNoteAttributes, corners, 2);
    if (!start.isNone() && !end.isNone()) {
        const GlobalFormat& g = cells.sheetDefaults();
        Size& table = rows ? cells.rowSizes() : cells.columnSizes();
        const std::int64_t first = rows ? rowOfAddress(start) : colOfAddress(start);
        const std::int64_t last = rows ? rowOfAddress(end) : colOfAddress(end);
        if (hide) {
            const std::int64_t stop = std::min<std::int64_t>(last, std::int64_t{rows ? g.numRows : g.numCols} - 1);
            for (std::int64_t n = first; n <= stop; ++n) table.hide(static_cast<int>(n), 1);
        } else {
            table.clearFlagInRange(static_cast<int>(first), static_cast<int>(last), kRunHidden);
        }
    }
    if (report && bridge) bridge->sheetChangedSize();
}

void Sheet::hideRange(CellAddress start, CellAddress end, int rows, int report) {
    showOrHide(start, end, rows, report, true);
}

void Sheet::showRange(CellAddress start, CellAddress end, int rows, int report) {
    showOrHide(start, end, rows, report, false);
}

}  // namespace vorn
