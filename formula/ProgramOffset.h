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

// For cells moved, inserted or deleted: every address operand and every
// corner of a range operand lying inside the sorted range first..second moves
// by the offsets whatever its absolute marks (offsetAllAddress); a range with
// a moved corner is put back in order. Key and link rules as for offsetBy.
// Returns whether anything moved.
bool offsetInRangeBy(std::uint8_t* program, std::size_t length, CellAddress first, CellAddress second,
                     std::uint16_t key, int dRow, int dCol, int withLinks);

// Cells of lost..lostEnd were destroyed by a move whose source was
// source..sourceEnd (both sorted): every address operand inside the first and
// outside the second, and every range operand with both corners so, becomes
// a lost reference (its addresses the no-cell value), read as "!ADRS". Key
// 0 with references into other sheets left alone. Returns whether one was.
bool loseReferencesIn(std::uint8_t* program, std::size_t length, CellAddress lost, CellAddress lostEnd,
                      CellAddress source, CellAddress sourceEnd);

// Whether an address operand, or a corner of a range operand, lies inside
// one of the sorted ranges first..second and other..otherEnd. Key 0, and
// references into other sheets left out, as for loseReferencesIn: what a
// move between the two blocks, or the move back, may rewrite.
bool refersInto(const std::uint8_t* program, std::size_t length, CellAddress first, CellAddress second,
                CellAddress other, CellAddress otherEnd);

// A range of cells grew by one row at its bottom: every range operand (of
// that key, any for 0; not one into another sheet) spanning exactly the rows
// of first..second and lying within its columns ends one row further down,
// keeping its absolute marks. Returns whether one changed.
bool growRange(std::uint8_t* program, std::size_t length, CellAddress first, CellAddress second,
               std::uint16_t key);

}  // namespace vorn
