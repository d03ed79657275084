// The sheet view's selection as the workbook's range commands read and set
// it, and the range commands sent by name.
#include "window/WorkbookWindow.h"

#include "view/SheetView.h"
#include "workbook/WorkbookMgr.h"

#include <QObject>
#include <QVariant>

namespace vorn {

bool WorkbookWindow::currentSelection(CellAddress& start, CellAddress& end) {
    if (!view_ || !view_->sheet()) return false;
    view_->getCurrentRange(start, end);
    return true;
}

void WorkbookWindow::selectRange(CellAddress start, CellAddress end) {
    if (view_) view_->setRange(start, end, CellAddress::none(), 0);
}

void WorkbookWindow::reloadCurrentCell() {
    if (view_) view_->reloadCurrentCell();
}

bool WorkbookWindow::performRangeCommand(const std::string& name, QObject* sender) {
    if (name == "sortRange:") mgr_->sortRange();
    else if (name == "autosum:") mgr_->autosum(tagOperand(sender));
    else if (name == "insertLabelTable:") mgr_->insertLabelTable();
    else if (name == "fillWithCell:") mgr_->fillWithCell();
    else if (name == "fillSmart:") mgr_->fillSmart(tagOperand(sender));
    else if (name == "createLabelRange:") mgr_->createLabelRange(tagOperand(sender));
    else return false;
    return true;
}

}  // namespace vorn
