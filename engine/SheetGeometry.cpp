/*
 * Converts between view coordinates and cells, using the row and column size tables for positions.
 * getRectForCell is the base: the range rectangle joins two of its results, and the spill
 * rectangle widens one sideways over the columns the text runs into.
 */
#include "engine/Sheet.h"

#include "engine/Rounding.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace vorn {

namespace {

// A view coordinate as a whole position; NaN counts as 0 and anything
// beyond the 64-bit range as its end.
std::int64_t positionOf(double coordinate) {
    const double r = vornrint(coordinate);
    // NaN fails both limit tests below and would reach the cast, which is undefined for it.
    if (std::isnan(r)) return 0;
    // Kept under 2 to the 63rd, about 9.22e18, so the casts stay in range.
    constexpr double kLimit = 9.0e18;
    if (r >= kLimit) return static_cast<std::int64_t>(kLimit);
    if (r <= -kLimit) return -static_cast<std::int64_t>(kLimit);
    return static_cast<std::int64_t>(r);
}

}  // namespace

CellAddress Sheet::pointToAddress(const VPoint& point) {
    const int column = cells.columnSizes().numOf(positionOf(point.x));
    const int row = cells.rowSizes().numOf(positionOf(point.y));
    return makeAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column));
}

void Sheet::getRectForCell(VRect* rect, CellAddress address) {
    if (!rect) return;
    if (address.isNone()) {
        *rect = VRect{};
        return;
    }
    std::int64_t x = 0;
    std::int64_t y = 0;
    int width = 0;
    int height = 0;
    cells.columnSizes().startAndSize(static_cast<int>(colOfAddress(address)), x, width);
    cells.rowSizes().startAndSize(static_cast<int>(rowOfAddress(address)), y, height);
    *rect = VRect{static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
                  static_cast<double>(height)};
}

// Expects first at the top left and second at the bottom right: starts of 10 and 50 with a last
// width of 20 give 50 - 10 + 20 = 60.
void Sheet::getRectForRange(VRect* rect, CellAddress first, CellAddress second) {
    if (!rect) return;
    if (first.isNone() || second.isNone()) {
        *rect = VRect{};
        return;
    }
    VRect a;
    VRect b;
    getRectForCell(&a, first);
    getRectForCell(&b, second);
    *rect = VRect{a.x, a.y, b.x - a.x + b.width, b.y - a.y + b.height};
}

void Sheet::getSpillRectForCell(VRect* rect, CellAddress address) {
    if (!rect) return;
    // Filled in first, so each early return below leaves the plain cell rectangle.
    getRectForCell(rect, address);
    if (address.isNone()) return;
    ACell* cell = cells.findCell(address);
    if (!cell) return;
    // A neighbour's entry may have settled one count and left the other to
    // be worked out.
    if (cell->theFlags.rBleed() == kBleedUnknown || cell->theFlags.lBleed() == kBleedUnknown) {
        cell->calcBleed(&cells);
        cell = cells.findCell(address);  // a neighbour's counts changed, not the row
        if (!cell) return;
    }
    const unsigned left = cell->theFlags.lBleed();
    const unsigned right = cell->theFlags.rBleed();
    if (left == 0 && right == 0) return;
    const std::int64_t column = colOfAddress(address);
    std::int64_t from = 0;
    std::int64_t to = 0;
    int size = 0;
    // Cut off at the sheet's first column: column 2 with a left count of 5 starts at 0.
    const std::int64_t firstColumn = column - std::min<std::int64_t>(left, column);
    cells.columnSizes().startAndSize(static_cast<int>(firstColumn), from, size);
    // The right edge is the start of the next column: column 3 with a right count of 2 asks for
    // column 6, so columns 3 to 5 are covered.
    cells.columnSizes().startAndSize(static_cast<int>(column + right + 1), to, size);
    rect->x = static_cast<double>(from);
    rect->width = static_cast<double>(to - from);
}

}  // namespace vorn
