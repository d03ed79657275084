#include "window/WorkbookWindow.h"

#include "reports/ui/ReportPrinting.h"
#include "view/SyncScrollView.h"

namespace vorn {

bool WorkbookWindow::print() {
    if (!view_) return false;
    CellAddress hBase = CellAddress::none();
    CellAddress vBase = CellAddress::none();
    int hSize = 0;
    int vSize = 0;
    if (scroll_) scroll_->getSplitInfo(&hBase, &hSize, &vBase, &vSize);
    return printSheetView(*view_, frozenTitle(hBase, hSize), frozenTitle(vBase, vSize), this);
}

}  // namespace vorn
