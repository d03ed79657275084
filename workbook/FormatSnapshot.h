#pragma once
// What a format command saves before it changes a range, and how it is put
// back. The snapshot holds one 12-byte entry per position of the range (the
// position's format entry, 4 bytes, then its address, 8 bytes, in host
// order; entry 0 for a position without a cell), rows first to last and in
// each row columns first to last, only as far as the sheet's last row and
// column. Over the whole sheet the attribute setters change the format table
// in place, so there the snapshot keeps a copy of the table and an entry per
// existing cell instead.
//
// The size snapshot of the size commands (sizesOf) is a typed stream: "i"
// axis (non-zero rows, 0 columns), then pairs "i" size in points, "i" row or
// column number.

#include "engine/CellAddress.h"
#include "engine/Format.h"
#include "platform/foundation/ByteBuffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorn {

class Cells;
class Sheet;

inline constexpr std::size_t kFormatEntrySize = 12;

// The positions of start..end (corners in any order) that lie within the
// sheet's rows and columns; empty when none does.
struct PositionBlock {
    std::int64_t firstRow = 0, firstCol = 0, lastRow = -1, lastCol = -1;
    bool empty() const { return firstRow > lastRow || firstCol > lastCol; }
    static PositionBlock of(const Cells& cells, CellAddress start, CellAddress end);
};

struct FormatSnapshot {
    ByteBuffer entries;
    std::vector<Format> table;  // empty unless taken over the whole sheet
    // When not empty, entry i's format is values[i] itself rather than its
    // table position, so a restore gives back the exact format even after
    // entry 0 or the whole table changed in between.
    std::vector<Format> values;

    std::size_t count() const { return entries.size() / kFormatEntrySize; }
    void append(int format, CellAddress address);
    int formatAt(std::size_t i) const;
    CellAddress addressAt(std::size_t i) const;
};

FormatSnapshot takeFormatSnapshot(Sheet& sheet, CellAddress start, CellAddress end);
// Entries only for the cells of the range, in the order of the store's
// range walk (what resetting formats to the defaults saves).
FormatSnapshot takeCellFormatSnapshot(Sheet& sheet, CellAddress start, CellAddress end);
// As takeFormatSnapshot, but each position keeps its format's value (the
// default format's value where there is no cell).
FormatSnapshot takeFormatValueSnapshot(Sheet& sheet, CellAddress start, CellAddress end);
// Puts the snapshot back (creating the cells its entries name) and returns
// what it overwrote, in the same form.
FormatSnapshot putFormatSnapshot(Sheet& sheet, const FormatSnapshot& snapshot);

// The size snapshot of the rows (rows non-zero) or columns of start..end
// within the sheet.
ByteBuffer sizesOf(Sheet& sheet, CellAddress start, CellAddress end, int rows);

}  // namespace vorn
