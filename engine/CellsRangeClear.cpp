// The clear and convert families: each visits the cells that exist in the
// range (a whole row or column is never walked coordinate by coordinate) and
// creates or deletes none.
#include "engine/AddressMoves.h"
#include "engine/Cells.h"

namespace vorn {

namespace {

// A none address at either end means no cell is visited, though callers that go on to
// noteStructureChanged still do so.
template <class Each>
void eachCell(Cells& store, CellAddress s, CellAddress e, Each each) {
    if (s.isNone() || e.isNone()) return;
    CellWalk walk;
    store.walkRange(s, e, 0, walk);
    for (ACell* cell = walk.current(); cell; cell = walk.next()) each(*cell);
}

}  // namespace

void Cells::clearNumericInputInRange(CellAddress s, CellAddress e) {
    eachCell(*this, s, e, [](ACell& cell) { cell.clearNumericInput(); });
    noteStructureChanged();
}

void Cells::clearStringInputInRange(CellAddress s, CellAddress e) {
    eachCell(*this, s, e, [](ACell& cell) { cell.clearStringInput(); });
    noteStructureChanged();
}

// Goes through the formula list instead of walking the range, so cells without a formula cost
// nothing. As it does not use eachCell, it tests for none itself, and here that also skips the
// structure note.
void Cells::clearFormulaValuesInRange(CellAddress s, CellAddress e) {
    if (s.isNone() || e.isNone()) return;
    // The corners are put in order first, because cellInRange is then asked about each listed
    // address.
    sortRange(s, e);
    for (const CellAddress address : formulas_.addresses()) {
        if (!cellInRange(address, s, e)) continue;
        if (ACell* cell = findCell(address)) cell->clearFormulaValue();
    }
    noteStructureChanged();
}

void Cells::clearFormatInRange(CellAddress s, CellAddress e) {
    eachCell(*this, s, e, [](ACell& cell) { cell.clearFormat(); });
    noteStructureChanged();
}

void Cells::clearDataInRange(CellAddress s, CellAddress e) {
    eachCell(*this, s, e, [](ACell& cell) {
        cell.clearData();
        // Runs after clearData, so the display string is rebuilt from the emptied cell using the
        // display format the cell has then.
        cell.setDisplayString(cell.getFormat().displayFormat);
    });
    noteStructureChanged();
}

void Cells::convertNumToStr(CellAddress s, CellAddress e) {
    eachCell(*this, s, e, [this](ACell& cell) { cell.convertNumToStr(this); });
    noteStructureChanged();
}

void Cells::convertStrToNum(CellAddress s, CellAddress e) {
    eachCell(*this, s, e, [this](ACell& cell) { cell.convertStrToNum(this); });
    noteStructureChanged();
}

// Walks the cells and not the formula list, so the walk does not depend on that list while
// formulas are turned into values.
void Cells::convertFormulaToValueInRange(CellAddress s, CellAddress e) {
    eachCell(*this, s, e, [](ACell& cell) { cell.convertToValue(); });
    noteStructureChanged();
}

}  // namespace vorn
