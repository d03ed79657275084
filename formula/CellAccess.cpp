#include "formula/CellAccess.h"

// Until the cell store exists there are no cells and no sheets; the store's
// own versions of these functions take their place.

bool cellNumberAt(Cells*, CellAddress, double&, int&) { return false; }

bool cellIntAt(Cells*, CellAddress, int&, int&) { return false; }

bool cellValueAt(Cells*, CellAddress, Value&, int&) { return false; }

Cells* cellsForSheetKey(Cells*, std::uint16_t) { return nullptr; }

std::uint16_t sheetKeyOfCells(Cells*) { return 0; }
