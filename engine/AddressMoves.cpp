/*
 * Computes moved, sorted and tested addresses without touching any cell. Each function takes plain
 * row and column numbers out of the address and works on those; the moves then put the absolute
 * bits back on.
 */
#include "engine/AddressMoves.h"

#include <cstdint>

namespace vorn {

namespace {

// Added in 64 bits, since an unsigned sum would wrap: 2 moved by -5 gives -3 and is clamped to 0.
std::uint32_t movedCoord(std::uint32_t coord, int offset) {
    const std::int64_t v = std::int64_t{coord} + offset;
    if (v < 0) return 0;
    if (v > maxCoord) return static_cast<std::uint32_t>(maxCoord);
    return static_cast<std::uint32_t>(v);
}

} // namespace

CellAddress offsetAddress(CellAddress address, int rowOffset, int colOffset,
                          CellAddress rangeStart, CellAddress rangeEnd) {
    if (address.isNone()) return address;
    const bool absolutesMove = !rangeStart.isNone() && cellInRange(address, rangeStart, rangeEnd);
    std::uint32_t row = rowOfAddress(address);
    std::uint32_t col = colOfAddress(address);
    // With row 3 relative, column 5 absolute and both offsets 2, the result is row 5, column 5, or
    // row 5, column 7 if the address lies in the range.
    if (!rowIsAbsolute(address) || absolutesMove) row = movedCoord(row, rowOffset);
    if (!colIsAbsolute(address) || absolutesMove) col = movedCoord(col, colOffset);
    return makeAddress(row | rowIsAbsolute(address), col | colIsAbsolute(address));
}

CellAddress offsetAllAddress(CellAddress address, int rowOffset, int colOffset) {
    if (address.isNone()) return address;
    return makeAddress(movedCoord(rowOfAddress(address), rowOffset) | rowIsAbsolute(address),
                       movedCoord(colOfAddress(address), colOffset) | colIsAbsolute(address));
}

void sortRange(CellAddress& first, CellAddress& second) {
    if (first.isNone() || second.isNone()) return;
    // Columns are put in order first, then rows on that result: (row 5, column 7) and (1, 2)
    // become (5, 2) and (1, 7), then (1, 2) and (5, 7).
    if (colOfAddress(second) < colOfAddress(first)) {
        // Both corners are built before either is assigned, as each needs parts of both old ones.
        const CellAddress a = makeAddress(rowOfAddress(first), colOfAddress(second));
        const CellAddress b = makeAddress(rowOfAddress(second), colOfAddress(first));
        first = a;
        second = b;
    }
    if (rowOfAddress(second) < rowOfAddress(first)) {
        const CellAddress a = makeAddress(rowOfAddress(second), colOfAddress(first));
        const CellAddress b = makeAddress(rowOfAddress(first), colOfAddress(second));
        first = a;
        second = b;
    }
}

// An unsorted range matches nothing, as no column is both at least 7 and at most 2.
bool cellInRange(CellAddress address, CellAddress rangeStart, CellAddress rangeEnd) {
    if (address.isNone() || rangeStart.isNone() || rangeEnd.isNone()) return false;
    const std::uint32_t row = rowOfAddress(address);
    const std::uint32_t col = colOfAddress(address);
    return col >= colOfAddress(rangeStart) && col <= colOfAddress(rangeEnd) &&
           row >= rowOfAddress(rangeStart) && row <= rowOfAddress(rangeEnd);
}

}  // namespace vorn
