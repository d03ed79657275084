#include "window/WorkbookWindow.h"

#include "reports/WorkbookMgrDoesPrint.h"
#include "reports/ui/ReportPrinting.h"
#include "view/SheetView.h"
#include "view/SyncScrollView.h"
#include "workbook/WorkbookMgr.h"

namespace vorn {

namespace {

// What File > Print does, with the report or range the macro gave.
bool printShown(SheetView& view, SyncScrollView* scroll, const std::string& report, CellAddress first,
                CellAddress last, QWidget* parent) {
    CellAddress hBase = CellAddress::none();
    CellAddress vBase = CellAddress::none();
    int hSize = 0;
    int vSize = 0;
    if (scroll) scroll->getSplitInfo(&hBase, &hSize, &vBase, &vSize);
    return printSheetViewWith(view, report, first, last, frozenTitle(hBase, hSize), frozenTitle(vBase, vSize),
                              parent);
}

}  // namespace

bool WorkbookWindow::printReport(WorkbookMgr& book, std::uint16_t key, const std::string& name) {
    if (!view_ || !isShownSheet(key) || !findReport(book.document(), name)) return false;
    return printShown(*view_, scroll_, name, CellAddress::none(), CellAddress::none(), this);
}

bool WorkbookWindow::printRange(WorkbookMgr&, std::uint16_t key, CellAddress first, CellAddress last) {
    if (!view_ || !isShownSheet(key)) return false;
    return printShown(*view_, scroll_, std::string(), first, last, this);
}

bool WorkbookWindow::visibleRect(std::uint16_t key, VRect& rect) {
    if (!view_ || !isShownSheet(key)) return false;
    rect = view_->visibleRect();
    return true;
}

}  // namespace vorn
