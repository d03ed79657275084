#pragma once
// The formula layer's way into the cell store: values read through a
// reference, and the sheet stores that sheet keys name. A null store holds no
// cells and belongs to no sheet. Each lookup returns false when there is no
// cell at the address and then leaves its outputs as they were; absolute
// marks on the address are ignored.

#include "engine/CellAddress.h"

#include <cstdint>

namespace vorn {

class Cells;
struct Value;

// The cell's number as a formula reads it (a stale formula is evaluated
// first); err receives the cell's error code.
bool cellNumberAt(Cells* cells, CellAddress address, double& n, int& err);
bool cellIntAt(Cells* cells, CellAddress address, int& n, int& err);
// The cell's value: out is set as a cell hands its value to a formula (a
// string shares the cell's text).
bool cellValueAt(Cells* cells, CellAddress address, Value& out, int& err);

// The store of the sheet with that key in the workbook of from; null when the
// workbook has no such sheet (key 0 names none).
Cells* cellsForSheetKey(Cells* from, std::uint16_t key);
// The key of the sheet that owns the store; 0 for none.
std::uint16_t sheetKeyOfCells(Cells* cells);

}  // namespace vorn
