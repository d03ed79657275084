#pragma once
// One row of a store that has (or had) cells: its number and its cells by
// value, sorted by column. The columns of its first and last cell are read
// from the cells; the capacity a file records for the row is the store's
// (Cells::recordedCapacity).

#include "engine/CellArray.h"

#include <cstdint>

namespace vorn {

inline constexpr int kFirstRowCapacity = 16;
inline constexpr int kNoLowestColumn = 0x7fffffff;

struct _rowHeader {
    // The row table opens gaps in its chunks by copying headers' bytes.
    using MovesBitForBit = void;

    int row = 0;
    CellArray cells;

    int count() const { return static_cast<int>(cells.size()); }
    int lowestColumn() const {
        return cells.empty() ? kNoLowestColumn : static_cast<int>(colOfAddress(cells.front().address));
    }
    int highestColumn() const { return cells.empty() ? 0 : static_cast<int>(colOfAddress(cells.back().address)); }
};

static_assert(sizeof(_rowHeader) == 12, "rows are held by the million");

}  // namespace vorn
