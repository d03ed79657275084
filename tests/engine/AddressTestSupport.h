#pragma once
// Building addresses in tests by row and column, as the text shows them.

#include "engine/CellAddress.h"

#include <cstdint>
#include <ostream>

namespace vorn {

enum Absolute : unsigned { kRelative = 0, kColAbs = 1, kRowAbs = 2, kBothAbs = 3 };

inline CellAddress cellAt(std::uint32_t row, std::uint32_t col, unsigned absolute = kRelative) {
    return makeAddress(row | ((absolute & kRowAbs) ? kAbsoluteBit : 0u),
                       col | ((absolute & kColAbs) ? kAbsoluteBit : 0u));
}

// GoogleTest prints addresses in failure messages through this.
inline void PrintTo(CellAddress a, std::ostream* os) {
    if (a.isNone()) {
        *os << "(no cell)";
        return;
    }
    *os << "(row " << rowOfAddress(a) << (rowIsAbsolute(a) ? " abs" : "") << ", col " << colOfAddress(a)
        << (colIsAbsolute(a) ? " abs" : "") << ")";
}

}  // namespace vorn
