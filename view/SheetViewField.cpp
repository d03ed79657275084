// What the sheet view asks of the window's entry field: its text loaded
// from the current cell, whether a formula is being typed, picked
// references, and the key that starts an entry.

#include "view/SheetView.h"

#include "engine/Sheet.h"

namespace vorn {

void SheetView::wireField() {
    if (field) field->setDelegate(this);
}

void SheetView::loadFieldFromCurrentCell() {
    if (!field || !theSheet || address.isNone()) return;
    const std::string entry = theSheet->getCellString(address);
    field->setString(entry.c_str(), 0);
}

void SheetView::loadFieldAndSelectAll() {
    if (!field) return;
    loadFieldFromCurrentCell();
    field->selectAll();
}

bool SheetView::fieldEditsFormula() const { return field && field->editingAFormula(); }

void SheetView::fieldInsertReference(const std::string& reference) {
    if (field) field->insertInFormula(reference.c_str());
}

void SheetView::fieldStartEntry(QKeyEvent* event) {
    if (!field) return;
    field->selectText(this);
    field->currentEditor()->keyDown(event);
}

void SheetView::placeFieldOverCurrentCell() {
    if (!field || !theSheet || address.isNone()) return;
    VRect cell;
    theSheet->getRectForCell(&cell, address);
    field->setFrame(VRect{cell.x + 1, cell.y + 1, cell.width - 1, cell.height - 1});
    field->setBordered(false);
}

}  // namespace vorn
