/*
 * Prints the window's sheet, prints or previews a report by name, and opens the report panel.
 * Printing and previewing need a sheet view and return false without one. Commands given in the
 * panel come back through the callback that reportSetup hands over, which finds a window and runs
 * them there with performSelector.
 */
#include "window/WorkbookWindow.h"

#include "reports/ui/Report.h"
#include "reports/ui/ReportPrinting.h"
#include "support/CommandRoutes.h"
#include "view/SyncScrollView.h"
#include "window/WorkbookWindowHost.h"
#include "workbook/WorkbookMgr.h"

#include <QPointer>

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

namespace {

// A command button's argument, else the report panel's button's choice.
std::string reportNameFrom(QObject* sender) {
    // The fallback is worked out even when a command argument exists, so sender is tested for null
    // in either case.
    return commandArgumentOf(sender).value_or(sender ? sender->property("sendArg").toString().toStdString()
                                                     : std::string());
}

}  // namespace

bool WorkbookWindow::doPrintReport(QObject* sender) {
    const std::string name = reportNameFrom(sender);
    if (!view_ || name.empty()) return false;
    return printReportNamed(*view_, name, this);
}

bool WorkbookWindow::doPreviewReport(QObject* sender) {
    if (!view_) return false;
    // An empty name is passed on here, while doPrintReport refuses it.
    return previewReport(*view_, reportNameFrom(sender), this);
}

void WorkbookWindow::reportSetup() {
    // The panel's commands go to a window of its own workbook while one is
    // open, else to the front one.
    QPointer<WorkbookWindow> opener(this);
    // The callback can run after this window is gone: the QPointer is then null.
    Report::openPanelFrom(*mgr_, mgr_->theSheet(), [opener](const std::string& name, QObject* sender) {
        WorkbookWindow* target = opener.data();
        if (!target && workbookWindowHost()) target = workbookWindowHost()->topManager();
        return target && target->performSelector(name, sender);
    });
}

void WorkbookWindow::runPageLayout() {
    reportSetup();
    Report::shared().runPageLayout();
}

}  // namespace vorn
