// The inspector window commands of the application delegate.
#include "app/AppDelegate.h"

#include "datatools/ui/DataToolInspectors.h"
#include "panels/FrontWorkbookCommand.h"
#include "panels/InspectorController.h"
#include "panels/InspectorMatrix.h"
#include "window/WorkbookWindow.h"

namespace vorn {

namespace {

constexpr std::uint32_t kEventInspectorTag = 0x01000086u;

}  // namespace

bool AppDelegate::performInspectorCommand(const std::string& name, QObject*) {
    if (name == "startInspector:") {
        // Bringing the window front needs no workbook: the window itself
        // may be the active one now.
        InspectorController::startInspectorsForBook(topManager_ ? &topManager_->mgr() : nullptr);
    } else if (name == "eventInspector:") {
        // Presses its button; the box keeps the page shown before.
        InspectorController::inspectorMatrix()->selectCellWithTag(kEventInspectorTag);
    } else if (performDataToolInspectorCommand(name, topManager_ ? &topManager_->mgr() : nullptr)) {
        // The data tool panels take the front workbook.
    } else if (name == "scriptInspector:") {
        // Opens nothing: no script is started from the user interface.
    } else {
        return false;
    }
    return true;
}

void AppDelegate::installPanelRoutes() {
    setFrontWorkbookCommandRoute(
        [this](const std::string& name, QObject* sender) { return sendMenuCommand(name, sender); });
}

}  // namespace vorn
