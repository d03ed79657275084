// Tying the entry field to the current cell: where the field sits, when its
// text is entered into the cell, and the undo of an entry.
//
// For now the field is never laid over the cell and nothing is committed:
// every entry ends as accepted, so the current cell always moves.

#include "view/SheetView.h"

#include "engine/Sheet.h"

SheetView* SheetView::attachEditor() { return this; }

bool SheetView::unattachEditor(int* errorStart, int* errorEnd, int* changed) {
    if (errorStart) *errorStart = 0;
    if (errorEnd) *errorEnd = 0;
    if (changed) *changed = 0;
    return true;
}

int SheetView::canEdit() { return 1; }

QWidget* SheetView::choiceResponder() { return this; }

SheetView* SheetView::setViewMode(int mode) {
    inputMode_ = mode;
    return this;
}

SheetView* SheetView::forceEnter() { return this; }

SheetView* SheetView::forceEnter(const char* entry) {
    if (address.isNone() || !theSheet || !entry) return this;
    int errorStart = 0;
    int errorEnd = 0;
    theSheet->enterCellString(entry, address, inputMode_, &errorStart, &errorEnd);
    return this;
}

void SheetView::_setCell(CellAddress cell, const std::string& toString) {
    if (!theSheet) return;
    theSheet->enterCellString(toString.c_str(), cell, inputMode_, nullptr, nullptr);
    setCellAd(cell);
}

void SheetView::discardEdit(QObject*) {}

SheetView* SheetView::reloadCurrentCell() { return this; }

SheetView* SheetView::setupCellFormatPanel() { return this; }
