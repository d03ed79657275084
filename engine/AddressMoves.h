#pragma once
// Moves applied to addresses when cells are copied or moved, and the small
// range operations. Every move clamps coordinates to 0..maxCoord and keeps the
// address's absolute bits.

#include "engine/CellAddress.h"

namespace vorn {

// Moves the relative parts of `address` by the offsets. An absolute part moves
// as well when `rangeStart` is a cell and the address lies inside the sorted
// range rangeStart..rangeEnd; with rangeStart no cell it never moves. No cell
// comes back unchanged.
CellAddress offsetAddress(CellAddress address, int rowOffset, int colOffset,
                          CellAddress rangeStart, CellAddress rangeEnd);

// Moves row and column by the offsets whatever their absolute bits. No cell
// comes back unchanged.
CellAddress offsetAllAddress(CellAddress address, int rowOffset, int colOffset);

// Puts the upper-left corner first and the lower-right second. A range already
// in order keeps its absolute bits; where columns or rows are exchanged both
// corners lose them. Nothing changes when either corner is no cell.
void sortRange(CellAddress& first, CellAddress& second);

// Whether the address lies in the sorted range, edges included, comparing
// plain coordinates. False for no cell, and for a range with a corner that is
// no cell.
bool cellInRange(CellAddress address, CellAddress rangeStart, CellAddress rangeEnd);

}  // namespace vorn
