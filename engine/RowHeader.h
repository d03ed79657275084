#pragma once
// One row of a store that has (or had) cells: its number, the columns of its
// first and last cell, the capacity of its cell array as recorded (16 at
// first, doubling) and its cells by value, sorted by column.

#include "engine/ACell.h"

#include <vector>

namespace vorn {

inline constexpr int kFirstRowCapacity = 16;
inline constexpr int kNoLowestColumn = 0x7fffffff;

struct _rowHeader {
    int row = 0;
    int lowestColumn = kNoLowestColumn;
    int highestColumn = 0;
    int capacity = kFirstRowCapacity;
    std::vector<ACell> cells;

    int count() const { return static_cast<int>(cells.size()); }
};

}  // namespace vorn
