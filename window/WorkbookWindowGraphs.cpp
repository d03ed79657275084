// The window's graph commands: the chart tool (the Chart Inspector opens
// once the command has finished), the stacking order of the selected graph,
// the Chart and Layer Inspectors and the chart selection window, and the
// view told which graph is selected.

#include "window/WorkbookWindow.h"

#include "charts/ui/GraphInspector.h"
#include "charts/ui/Layer.h"
#include "panels/InspectorPageSelection.h"
#include "view/SheetView.h"
#include "workbook/GraphInspectorHook.h"
#include "workbook/WorkbookMgr.h"

#include <QTimer>

namespace vorn {

namespace {

constexpr std::uint32_t kChartInspectorTag = 0x01000067u;
constexpr std::uint32_t kLayerInspectorTag = 0x0100006Au;

}  // namespace

bool WorkbookWindow::performGraphCommand(const std::string& name, QObject* sender) {
    if (name == "createBarGraph:") {
        if (mgr_->createBarGraph(tagOperand(sender)) != -1) QTimer::singleShot(0, this, [] { openGraphInspector(); });
    } else if (name == "bringToFront:") {
        if (view_) view_->bringToFront(sender);
    } else if (name == "sendToBack:") {
        if (view_) view_->sendToBack(sender);
    } else if (name == "graphInspector:") {
        selectInspectorPage(kChartInspectorTag);
        if (view_) view_->graphInspector(sender);
        else GraphInspector::shared().openPanel();
    } else if (name == "layerInspector:") {
        selectInspectorPage(kLayerInspectorTag);
        Layer& layer = Layer::shared();
        layer.setSheetAndMgr(mgr_->theSheet(), mgr_.get());
        layer.showPanel();
    } else if (name == "selectGraph:") {
        GraphInspector::shared().selectGraph();
    } else {
        return false;
    }
    return true;
}

void WorkbookWindow::selectGraph(int number) {
    if (view_) view_->selectGraphNumber(number);
}

void WorkbookWindow::scrollRectToVisible(const VRect& rect) {
    if (view_) view_->scrollRectToVisible(rect);
}

void WorkbookWindow::graphCleared(std::uint16_t key, int number) {
    if (view_ && isShownSheet(key) && view_->selectedGraphNumber() == number) view_->selectGraphNumber(-1);
}

}  // namespace vorn
