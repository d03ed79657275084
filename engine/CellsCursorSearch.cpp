#include "engine/Cells.h"

#include <algorithm>
#include <cstdint>

namespace vorn {

namespace {

// A formula counts as filled whatever its value, as it shows something to
// jump to even before it is worked out.
bool isFilled(Cells& cells, CellAddress address) {
    const ACell* cell = cells.findCell(address);
    return cell && (cell->hasFormula() || !cell->value().isEmpty());
}

}  // namespace

void Cells::moveBy(CellAddress& address, int direction) {
    if (address.isNone()) return;
    std::int64_t row = rowOfAddress(address);
    std::int64_t col = colOfAddress(address);
    const std::int64_t rows = std::max(1, sheetDefaults_.numRows);
    const std::int64_t cols = std::max(1, sheetDefaults_.numCols);
    const auto hiddenRow = [&](std::int64_t n) { return rowSizes_.isHidden(static_cast<int>(n)) != 0; };
    const auto hiddenCol = [&](std::int64_t n) { return columnSizes_.isHidden(static_cast<int>(n)) != 0; };
    // Back: the first number (0) is taken even when hidden.
    const auto back = [](std::int64_t& n, auto hidden) {
        --n;
        while (n >= 1 && hidden(n)) --n;
    };
    // On: past the last visible number the place stays where it was.
    const auto on = [](std::int64_t& n, std::int64_t count, auto hidden) {
        const std::int64_t was = n;
        ++n;
        while (n < count && hidden(n)) ++n;
        if (n >= count) n = was;
    };
    switch (direction) {
    case 0: back(row, hiddenRow); break;
    case 1: on(row, rows, hiddenRow); break;
    case 2: back(col, hiddenCol); break;
    case 3: on(col, cols, hiddenCol); break;
    default: break;
    }
    row = std::clamp<std::int64_t>(row, 0, rows - 1);
    col = std::clamp<std::int64_t>(col, 0, cols - 1);
    address = makeAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col));
}

void Cells::endSearch(CellAddress& address, int direction) {
    if (address.isNone()) return;
    CellAddress here = plainAddress(address);
    CellAddress next = here;
    moveBy(next, direction);
    if (next == here) return;
    if (isFilled(*this, here) && isFilled(*this, next)) {
        // To the last filled cell of the block.
        do {
            here = next;
            moveBy(next, direction);
        } while (next != here && isFilled(*this, next));
    } else {
        // Over positions without a value to the next filled cell, or to the
        // edge of the sheet.
        while (true) {
            here = next;
            if (isFilled(*this, here)) break;
            moveBy(next, direction);
            if (next == here) break;
        }
    }
    address = here;
}

}  // namespace vorn
