#include "engine/Cells.h"

#include "engine/Rounding.h"

#include <cmath>
#include <cstdint>

namespace vorn {

namespace {

struct Slice {
    std::int64_t extent = 0;  // points, one more for the closing grid line
    std::int64_t taken = 0;   // rows or columns
};

// The rows (columns) from first that fit into room points, up to last. A
// manual break ends the slice with its own row on it; a row that does not
// fit is given back, unless it is the only one: then it is cut to the page.
// Every slice takes at least one row, so a page without room still moves
// the slicing on.
Slice sliceAxis(const Size& table, std::int64_t first, std::int64_t last, double room, bool ignoreBreaks) {
    SizeWalk walk = table.walkFrom(static_cast<int>(first));
    std::int64_t h = 0;
    std::int64_t prev = 0;
    std::int64_t k = 0;
    int brk = 0;
    while (brk == 0 && static_cast<double>(h) < room && first + k <= last + 1) {
        prev = h;
        h += walk.thisSizePlus(brk);
        if (ignoreBreaks) brk = 0;
        ++k;
    }
    // A break on the row past the range's end does not keep that row.
    if (brk && first + k - 1 <= last) return {h + 1, k};
    if (k > 1) return {prev + 1, k - 1};
    const double cut = std::isfinite(room) && room > 0.0 ? vornrint(room) : 0.0;
    return {static_cast<std::int64_t>(cut), 1};
}

}  // namespace

void Cells::slopRangeIntoRect(CellAddress start, CellAddress end, CellAddress& next, const VRect& page, VRect& used,
                              int acrossFirst, int ignoreBreaks) {
    if (next.isNone() || start.isNone() || end.isNone()) {
        next = CellAddress::none();
        return;
    }
    const std::int64_t r0 = rowOfAddress(next);
    const std::int64_t c0 = colOfAddress(next);
    const std::int64_t lastRow = rowOfAddress(end);
    const std::int64_t lastCol = colOfAddress(end);
    used.y = static_cast<double>(rowSizes_.startOf(static_cast<int>(r0)));
    used.x = static_cast<double>(columnSizes_.startOf(static_cast<int>(c0)));
    const Slice rows = sliceAxis(rowSizes_, r0, lastRow, page.height, ignoreBreaks != 0);
    const Slice cols = sliceAxis(columnSizes_, c0, lastCol, page.width, ignoreBreaks != 0);
    used.height = static_cast<double>(rows.extent);
    used.width = static_cast<double>(cols.extent);

    std::int64_t row = r0;
    std::int64_t col = c0;
    bool done = false;
    if (acrossFirst) {
        col = c0 + cols.taken;
        if (col > lastCol) {
            col = colOfAddress(start);
            row = r0 + rows.taken;
            done = row > lastRow;
        }
    } else {
        row = r0 + rows.taken;
        if (row > lastRow) {
            row = rowOfAddress(start);
            col = c0 + cols.taken;
            done = col > lastCol;
        }
    }
    next = done ? CellAddress::none() : makeAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col));
}

}  // namespace vorn
