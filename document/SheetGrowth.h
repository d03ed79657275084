#pragma once
// Pasting and importing may write past the sheet's extent: the extent grows
// to hold the cell (up to the last coordinate), and grew says that it did.

#include "engine/CellAddress.h"
#include "engine/GlobalFormat.h"

#include <algorithm>
#include <cstdint>

namespace vorn {

inline void growToHold(GlobalFormat& g, std::int64_t row, std::int64_t col, bool& grew) {
    if (row >= g.numRows) {
        g.numRows = static_cast<int>(std::min<std::int64_t>(row + 1, maxCoord));
        grew = true;
    }
    if (col >= g.numCols) {
        g.numCols = static_cast<int>(std::min<std::int64_t>(col + 1, maxCoord));
        grew = true;
    }
}

}  // namespace vorn
