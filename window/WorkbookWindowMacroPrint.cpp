/*
 * Answers a workbook's requests to print a report or range or to give the visible rectangle, and
 * returns false unless this window has a view and shows the sheet with the given key.
 */
#include "window/WorkbookWindow.h"

#include "reports/WorkbookMgrDoesPrint.h"
#include "reports/ui/ReportPrinting.h"
#include "view/SheetView.h"
#include "view/SyncScrollView.h"
#include "workbook/WorkbookMgr.h"

namespace vorn {

// A macro's prints show the print dialog the first time only, as a
// report's do.
bool WorkbookWindow::printReport(WorkbookMgr& book, std::uint16_t key, const std::string& name) {
    if (!view_ || !isShownSheet(key) || !findReport(book.document(), name)) return false;
    return printReportNamed(*view_, name, this);
}

bool WorkbookWindow::printRange(WorkbookMgr&, std::uint16_t key, CellAddress first, CellAddress last) {
    if (!view_ || !isShownSheet(key)) return false;
    CellAddress hBase = CellAddress::none();
    CellAddress vBase = CellAddress::none();
    int hSize = 0;
    int vSize = 0;
    // Without a scroll view the bases stay none and the sizes 0, and the titles are then made from
    // those values.
    if (scroll_) scroll_->getSplitInfo(&hBase, &hSize, &vBase, &vSize);
    return printRangeForMacro(*view_, first, last, frozenTitle(hBase, hSize), frozenTitle(vBase, vSize), this);
}

bool WorkbookWindow::visibleRect(std::uint16_t key, VRect& rect) {
    if (!view_ || !isShownSheet(key)) return false;
    rect = view_->visibleRect();
    return true;
}

}  // namespace vorn
