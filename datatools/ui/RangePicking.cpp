/*
 * Turns a selection on a sheet into the text of an inspector's range field, and builds the same
 * kind of text from a sheet's current range. The picker moves through focus, arming and one
 * accepted selection, with picking_, armed_ and view_ carrying the state between these events.
 * Arming first undoes an earlier arming, so a picker has at most one view posting for it.
 */
#include "datatools/ui/RangePicking.h"

#include "engine/ReferenceText.h"
#include "engine/ReferenceTextUnicode.h"
#include "engine/Sheet.h"
#include "platform/foundation/NotificationCenter.h"
#include "view/SheetView.h"
#include "window/WorkbookWindow.h"
#include "workbook/WorkbookMgr.h"

#include <QEvent>
#include <QLineEdit>

#include <algorithm>

namespace vorn {

std::string sheetRangeText(const Sheet& sheet, CellAddress first, CellAddress last) {
    // A missing last address counts as a single cell, as do equal corners: B2 to B2 on the sheet
    // Sales gives "Sales"!B2. A sheet without a name leaves the quotes empty.
    const bool single = last.isNone() || first == last;
    const std::string name = sheet.name ? *sheet.name : std::string();
    return "\"" + name + "\"!" + (single ? adToNSStr(first) : rangeToNSStr(first, last));
}

std::string currentRangeText(const Sheet* sheet) {
    if (!sheet) return {};
    CellAddress first = CellAddress::none();
    CellAddress last = CellAddress::none();
    sheet->getCurrentRange(&first, &last);
    return sheetRangeText(*sheet, first, last);
}

SheetView* sheetViewOfWorkbook(const WorkbookMgr* mgr) {
    if (!mgr) return nullptr;
    // A workbook may be open in several windows, so the front one is preferred. If it shows
    // another workbook or has no sheet view, the first window that fits is taken.
    if (WorkbookWindow* front = WorkbookWindow::frontWorkbook())
        if (&front->mgr() == mgr && front->sheetView()) return front->sheetView();
    for (WorkbookWindow* window : WorkbookWindow::allWindows())
        if (&window->mgr() == mgr && window->sheetView()) return window->sheetView();
    return nullptr;
}

RangePicker::RangePicker(std::vector<QLineEdit*> fields, QObject* parent) : QObject(parent), fields_(std::move(fields)) {
    for (QLineEdit* field : fields_) field->installEventFilter(this);
}

RangePicker::~RangePicker() { disarm(); }

void RangePicker::setPickingField(QLineEdit* field) {
    // A field not given to the constructor leaves the earlier choice in place.
    if (std::find(fields_.begin(), fields_.end(), field) != fields_.end()) picking_ = field;
}

bool RangePicker::eventFilter(QObject* watched, QEvent* event) {
    // The cast holds because the constructor installs this filter on line edits only. Returning
    // false lets the field handle the event as usual.
    if (event->type() == QEvent::FocusIn) setPickingField(static_cast<QLineEdit*>(watched));
    return false;
}

void RangePicker::windowDidResignKey(WorkbookMgr* mgr, const Sheet* sheet) {
    // The early returns all come before disarm, so an earlier arming stays in force when this call
    // arms nothing.
    if (!picking_ || !sheet || !mgr) return;
    const std::string selected = picking_->selectedText().toStdString();
    if (selected.empty()) return;
    CellAddress first = CellAddress::none();
    CellAddress second = CellAddress::none();
    if (isValidAddress(std::string_view(selected), first, second, 0) != 1) return;
    SheetView* view = sheetViewOfWorkbook(mgr);
    if (!view) return;
    // Moving the cursor drops the selection, so a second resign finds no selected text and leaves
    // this arming alone.
    picking_->setCursorPosition(picking_->selectionStart());
    disarm();
    view_ = view;
    view->setPostSelection(true);
    armed_ = true;
    NotificationCenter::defaultCenter().addObserver(this, "VornSelectionDidChange", nullptr,
                                                    [this](const Notification& note) { newSelection(note); });
}

void RangePicker::newSelection(const Notification& note) {
    if (!armed_) return;
    const std::string* range = note.info<std::string>("NewSelection");
    auto* view = static_cast<SheetView*>(const_cast<void*>(note.sender));
    // The observer is registered for no particular sender, so notices from other views are dropped
    // here. view_ is a QPointer and turns null if its view is destroyed, after which nothing
    // matches.
    if (!range || !view || view != view_.data()) return;
    const Sheet* sheet = view->sheet();
    if (picking_ && sheet) {
        const std::string name = sheet->name ? *sheet->name : std::string();
        picking_->setText(QString::fromStdString("\"" + name + "\"!" + *range));
        // The field's owner hears of the change as of a typed one.
        emit picking_->textEdited(picking_->text());
    }
    disarm();
    // One pick fills one field: a field must gain focus or be set again before the next arming.
    picking_ = nullptr;
}

void RangePicker::disarm() {
    if (armed_) NotificationCenter::defaultCenter().removeObserver(this, "VornSelectionDidChange");
    armed_ = false;
    if (view_) view_->setPostSelection(false);
    view_ = nullptr;
}

}  // namespace vorn
