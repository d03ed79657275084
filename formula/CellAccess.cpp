/*
 * Looks cells up for formulas and lets each found cell deliver its value, passing along the store
 * it came from. A true return only means that a cell exists; its error arrives separately in err.
 */
#include "formula/CellAccess.h"

#include "engine/Cells.h"

namespace vorn {

bool cellNumberAt(Cells* cells, CellAddress address, double& n, int& err) {
    ACell* cell = cells ? cells->findCell(address) : nullptr;
    if (!cell) return false;
    cell->getNumber(n, err, cells);
    return true;
}

bool cellIntAt(Cells* cells, CellAddress address, int& n, int& err) {
    ACell* cell = cells ? cells->findCell(address) : nullptr;
    if (!cell) return false;
    cell->getNumber(n, err, cells);
    return true;
}

bool cellValueAt(Cells* cells, CellAddress address, Value& out, int& err) {
    ACell* cell = cells ? cells->findCell(address) : nullptr;
    if (!cell) return false;
    cell->getValue(out, err, cells);
    return true;
}

Cells* cellsForSheetKey(Cells* from, std::uint16_t key) {
    // Key 0 is what sheetKeyOfCells gives for no store, so it is turned away before any lookup.
    if (!from || key == 0) return nullptr;
    return from->storeForKey(key);
}

std::uint16_t sheetKeyOfCells(Cells* cells) { return cells ? cells->sheetKey() : 0; }

}  // namespace vorn
