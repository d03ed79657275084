// The window's graph commands: the chart tool (the Chart Inspector opens
// once the command has finished), the stacking order of the selected graph,
// the inspector itself, and the view told which graph is selected.

#include "window/WorkbookWindow.h"

#include "view/SheetView.h"
#include "workbook/GraphInspectorHook.h"
#include "workbook/WorkbookMgr.h"

#include <QTimer>

namespace vorn {

bool WorkbookWindow::performGraphCommand(const std::string& name, QObject* sender) {
    if (name == "createBarGraph:") {
        if (mgr_->createBarGraph(tagOperand(sender)) != -1) QTimer::singleShot(0, this, [] { openGraphInspector(); });
    } else if (name == "bringToFront:") {
        if (view_) view_->bringToFront(sender);
    } else if (name == "sendToBack:") {
        if (view_) view_->sendToBack(sender);
    } else if (name == "graphInspector:") {
        if (view_) view_->graphInspector(sender);
    } else {
        return false;
    }
    return true;
}

void WorkbookWindow::selectGraph(int number) {
    if (view_) view_->selectGraphNumber(number);
}

void WorkbookWindow::graphCleared(std::uint16_t key, int number) {
    if (view_ && isShownSheet(key) && view_->selectedGraphNumber() == number) view_->selectGraphNumber(-1);
}

}  // namespace vorn
