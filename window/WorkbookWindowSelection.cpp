// The sheet view's selection as the workbook's range commands read and set
// it, and the range commands sent by name.
#include "window/WorkbookWindow.h"

#include "view/SheetView.h"
#include "workbook/WorkbookMgr.h"

#include <QObject>
#include <QVariant>

namespace vorn {

// On false, for want of a view or a sheet, start and end keep the caller's values.
bool WorkbookWindow::currentSelection(CellAddress& start, CellAddress& end) {
    if (!view_ || !view_->sheet()) return false;
    view_->getCurrentRange(start, end);
    return true;
}

void WorkbookWindow::selectRange(CellAddress start, CellAddress end) {
    // Unlike setRange, this names no cell and passes a jump of 0.
    if (view_) view_->setRange(start, end, CellAddress::none(), 0);
}

// Without a view the call does nothing and reports nothing.
void WorkbookWindow::setRange(CellAddress start, CellAddress end, CellAddress cell, int jump) {
    if (view_) view_->setRange(start, end, cell, jump);
}

void WorkbookWindow::reloadCurrentCell() {
    if (view_) view_->reloadCurrentCell();
}

// True means that the name matched, whatever the command then did. A name missing from this chain
// goes on to performEditingCommand, so one listed in both would run only the version here.
bool WorkbookWindow::performRangeCommand(const std::string& name, QObject* sender) {
    // Commands with variants take their operand from the sender through tagOperand; the rest of
    // this chain never looks at the sender.
    if (name == "sortRange:") mgr_->sortRange();
    else if (name == "autosum:") mgr_->autosum(tagOperand(sender));
    else if (name == "insertLabelTable:") mgr_->insertLabelTable();
    else if (name == "fillWithCell:") mgr_->fillWithCell();
    else if (name == "fillSmart:") mgr_->fillSmart(tagOperand(sender));
    else if (name == "createLabelRange:") mgr_->createLabelRange(tagOperand(sender));
    else if (name == "blankCell:") mgr_->blankCell();
    else if (name == "convertFormulaToValue:") mgr_->convertFormulaToValue();
    else if (name == "convertNumStr:") mgr_->convertNumStr(tagOperand(sender));
    else if (name == "transpose:") mgr_->transpose();
    else if (name == "move:") mgr_->move();
    else if (performEditingCommand(name, sender)) return true;
    else return false;
    return true;
}

// Takes the names that performRangeCommand does not match itself and returns false for an unknown
// one, which that method passes on to its own caller.
bool WorkbookWindow::performEditingCommand(const std::string& name, QObject* sender) {
    // The names are compared whole, colon included, so pasteValue without it does not match.
    if (name == "pasteValue:") mgr_->pasteValue();
    else if (name == "pasteAdd:") mgr_->pasteAdd(tagOperand(sender));
    else if (name == "pasteFormat:") mgr_->pasteFormat();
    else if (name == "copyRight:") mgr_->copyRight();
    else if (name == "copyDown:") mgr_->copyDown();
    else if (name == "insertCells:") mgr_->insertCells();
    else if (name == "deleteCells:") mgr_->deleteCells();
    else if (name == "clearFormat:") mgr_->clearCommand(WorkbookMgr::kClearFormat);
    else if (name == "clearData:") mgr_->clearCommand(WorkbookMgr::kClearData);
    else if (name == "clearNumericInput:") mgr_->clearCommand(WorkbookMgr::kClearNumericInput);
    else if (name == "clearStringInput:") mgr_->clearCommand(WorkbookMgr::kClearStringInput);
    else if (name == "clearFormulaValues:") mgr_->clearCommand(WorkbookMgr::kClearFormulaValues);
    else if (name == "convertCase:") mgr_->convertCase(tagOperand(sender));
    else return false;
    return true;
}

}  // namespace vorn
