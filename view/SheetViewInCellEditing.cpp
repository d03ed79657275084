// Tying the entry field to the current cell: where the field sits, when its
// text is entered into the cell, how an entry is undone, redone and
// abandoned, and what the mode field shows.
//
// In input mode 0 the field, without a border, lies over the current cell
// (unless the cell takes formulas only); in any other mode it sits with a
// border in the window above the sheet.

#include "view/SheetView.h"

#include "engine/Format.h"
#include "engine/Sheet.h"
#include "view/CellFormatPanelLink.h"
#include "view/TbEditView.h"
#include "workbook/FileUndoGroup.h"
#include "workbook/MiscUndoManager.h"
#include "workbook/WorkbookMgr.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <array>
#include <string>
#include <utility>

namespace vorn {

namespace {

constexpr const char* kUndoCellEdit = "Undo Cell Edit";
constexpr const char* kRedoCellEdit = "Redo Cell Edit";

// Width sizable and a flexible bottom margin: the field keeps its place
// above the sheet as the window grows.
constexpr int kFieldAboveSheetMask = 10;

// What the window's mode field calls each cell mode.
constexpr std::array<const char*, 8> kModeNames{"Any", "Formula", "Number", "Text",
                                                "Date", "Unprotected", "Text", "Text"};

void setWidgetText(QWidget* widget, const char* text) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(QString::fromUtf8(text));
    else if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->setText(QString::fromUtf8(text));
}

}  // namespace

SheetView* SheetView::attachEditor() {
    if (!editorOnSheet && !address.isNone() && inputMode_ == 0 && theSheet && field) {
        if (theSheet->cells.modeForCell(address) == kModeFormula) {
            // Such a cell is entered through the field above the sheet only.
            makeFirstResponder(this);
        } else {
            editorOnSheet = 1;
            placeFieldOverCurrentCell();
            field->addToView(this);
        }
    }
    // Qt keeps the cursor shapes of the view and the field itself: nothing
    // to reset here.
    return this;
}

bool SheetView::unattachEditor(int* errorStart, int* errorEnd, int* changed) {
    if (errorStart) *errorStart = 0;
    if (errorEnd) *errorEnd = 0;
    if (changed) *changed = 0;
    bool answer = true;
    const bool fieldInUse = inputMode_ != 0 || editorOnSheet;
    if (!address.isNone() && theSheet && field && fieldInUse && field->didEdit() && !formulaEditMode) {
        field->setIsEditing(false);
        std::string oldText = theSheet->getCellString(address);
        const std::string entry = field->stringValue();
        // A click into the field, or a change typed and taken back, leaves
        // the cell's own text: entering it again would only mark the
        // workbook edited and file an undo step that does nothing.
        if (entry != oldText) {
            if (changed) *changed = 1;
            int start = 0;
            int end = 0;
            answer = theSheet->enterCellString(entry.c_str(), address, inputMode_, &start, &end) != 0;
            if (errorStart) *errorStart = start;
            if (errorEnd) *errorEnd = end;
            // A refusal that left the cell as it was (a protected cell) is no
            // step to undo: recording one would only throw away the redo
            // list. A formula that failed to compile is kept as typed, so
            // that entry changed the cell and can be undone like any other.
            if (answer || theSheet->getCellString(address) != oldText)
                recordCellEdit(theSheet->sheetKey, address, std::move(oldText));
        }
    }
    if (editorOnSheet) {
        if (field) field->removeFromSuperview();
        editorOnSheet = 0;
    }
    return answer;
}

void SheetView::recordCellEdit(std::uint16_t sheetKey, CellAddress cell, std::string oldText) {
    if (!undoManager) return;
    // The history may outlive the window's view.
    fileUndoGroup(*undoManager, kUndoCellEdit, kRedoCellEdit,
                  [view = QPointer<SheetView>(this), sheetKey, cell, text = std::move(oldText)] {
                      if (view) view->setCellOnSheet(sheetKey, cell, text);
                  });
}

int SheetView::canEdit() {
    if (!theSheet || !theSheet->isProtected()) return 1;
    return theSheet->cells.modeForCell(address) == kModeUnprotected ? 1 : 0;
}

QWidget* SheetView::choiceResponder() {
    if (selectedGraph != -1) return this;
    if (editorOnSheet && field) return field;
    return this;
}

SheetView* SheetView::setViewMode(int mode) {
    int errorStart = 0;
    int errorEnd = 0;
    const bool accepted = unattachEditor(&errorStart, &errorEnd, nullptr);
    inputMode_ = mode;
    if (field) {
        if (mode != 0) {
            field->setBordered(true);
            field->setAutoresizingMask(kFieldAboveSheetMask);
            if (editFieldPlacer_) {
                editFieldPlacer_(field);
            } else {
                if (field->parentWidget() == this) field->removeFromSuperview();
                field->show();
            }
        } else {
            field->setScrollable(true);
            field->setBordered(false);
            field->removeFromSuperview();
        }
    }
    attachEditor();
    if (!editorOnSheet) {
        makeFirstResponder(this);
    } else if (field && theSheet) {
        const std::string entry = theSheet->getCellString(address);
        field->setString(entry.c_str(), 0);
        // A formula that failed to compile shows where it failed.
        if (!accepted) field->selectRange(errorStart, errorEnd);
    }
    return this;
}

void SheetView::setEditFieldPlacer(std::function<void(TbEditView*)> placer) {
    editFieldPlacer_ = std::move(placer);
}

SheetView* SheetView::forceEnter() {
    if (address.isNone() || !theSheet || !field) return this;
    if (!(inputMode_ != 0 || editorOnSheet) || !field->didEdit()) return this;
    field->setIsEditing(false);
    const std::string entry = field->stringValue();
    theSheet->enterCellString(entry.c_str(), address, inputMode_, nullptr, nullptr);
    return this;
}

SheetView* SheetView::forceEnter(const char* entry) {
    if (address.isNone() || !theSheet || !entry) return this;
    theSheet->enterCellString(entry, address, inputMode_, nullptr, nullptr);
    if (field) field->setString(entry, 0);
    makeFirstResponder(this);
    return this;
}

void SheetView::_setCell(CellAddress cell, const std::string& toString) {
    if (!theSheet) return;
    setCellOnSheet(theSheet->sheetKey, cell, toString);
}

// An entry belongs to the sheet it was typed on: undoing it after the window
// went to another sheet must not write into that one at the same address.
void SheetView::setCellOnSheet(std::uint16_t sheetKey, CellAddress cell, const std::string& text) {
    if (!theSheet || cell.isNone()) return;
    Sheet* target = theSheet;
    if (sheetKey != 0 && wrkbookMgr && sheetKey != theSheet->sheetKey) {
        target = wrkbookMgr->getSheetForKey(sheetKey);
        if (!target) return;  // the sheet is gone with its cells
        const int position = wrkbookMgr->document().indexOfKey(sheetKey);
        if (position >= 0) wrkbookMgr->selectSheet(position);
    }
    const bool replaying = inUndo || (undoManager && (undoManager->isUndoing() || undoManager->isRedoing()));
    // The reverse goes in first; while an undo runs the manager files it as
    // the redo step, and while a redo runs as the undo step.
    if (replaying) recordCellEdit(target->sheetKey, cell, target->getCellString(cell));
    target->enterCellString(text.c_str(), cell, inputMode_, nullptr, nullptr);
    // Only the sheet on show has a cursor to move there.
    if (target != theSheet) return;
    if (field) field->setIsEditing(false);
    setCellAd(cell);
}

void SheetView::discardEdit(QObject*) {
    if (field) {
        field->setIsEditing(false);
        const std::string entry =
            theSheet && !address.isNone() ? theSheet->getCellString(address) : std::string();
        field->setStringValue(entry);
    }
    makeFirstResponder(this);
}

SheetView* SheetView::reloadCurrentCell() {
    if (field && theSheet && !address.isNone()) {
        const std::string entry = theSheet->getCellString(address);
        field->setString(entry.c_str(), 0);
    }
    makeFirstResponder(choiceResponder());
    return this;
}

SheetView* SheetView::setupCellFormatPanel() {
    if (!theSheet || address.isNone()) return this;
    if (modeName) {
        const int mode = theSheet->cells.modeForCell(address);
        const bool known = mode >= 0 && mode < static_cast<int>(kModeNames.size());
        setWidgetText(modeName, known ? kModeNames[static_cast<std::size_t>(mode)] : "");
    }
    if (const CellFormatPanelLoader& load = cellFormatPanelLoader()) {
        CellAddress start, end;
        getCurrentRange(start, end);
        if (start.isNone() || end.isNone()) start = end = address;
        load(theSheet->getFormatForAddress(address), start, end, *theSheet);
    }
    return this;
}

}  // namespace vorn
