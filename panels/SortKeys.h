#pragma once
// The checks and the arithmetic of the Sort panel's key fields, apart from
// its widgets.

#include "engine/CellAddress.h"

#include <array>
#include <string>

namespace vorn {

// The cell a key text names at its start, or none when it names none.
CellAddress sortKeyCell(const std::string& text);

// The first wrong key among the three texts (1, 2 or 3), 0 when all are
// right: key 1 must name a cell of the range ul..lr; keys 2 and 3 may be
// empty, and otherwise must too.
int firstWrongSortKey(const std::array<std::string, 3>& keys, CellAddress ul, CellAddress lr);

// A right key's offset from the range's upper-left corner: in rows when the
// orientation is 0 (each key names a row), in columns otherwise; -1 for an
// empty key.
int sortKeyOffset(const std::string& text, CellAddress ul, int by);

}  // namespace vorn
