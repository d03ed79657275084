#pragma once
// Moving the references of a compiled program in place, for a copy or move
// of the formula (and for SAME(, which runs another cell's formula as if it
// stood here).

#include "engine/CellAddress.h"

#include <cstddef>
#include <cstdint>

namespace vorn {

// Moves every address and range operand of the program (length bytes) by
// dRow rows and dCol columns with offsetAddress: relative parts always move,
// absolute parts only when the address lies inside first..second (no range
// when first is the no-cell address). Only operands of the sheet with that
// key move (every operand when key is 0), and an operand directly followed
// by the sheet-link operator (a reference into another sheet) only when
// withLinks is set. The walk ends at the end instruction or at the first
// instruction that does not fit in the block.
void offsetBy(std::uint8_t* program, std::size_t length, int dRow, int dCol, CellAddress first, CellAddress second,
              std::uint16_t key, int withLinks);

}  // namespace vorn
