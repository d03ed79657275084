// The inspector window commands of the application delegate.
#include "app/AppDelegate.h"

#include "app/Prefs.h"
#include "panels/Find.h"
#include "panels/FrontWorkbookCommand.h"
#include "panels/InspectorController.h"
#include "panels/InspectorMatrix.h"
#include "panels/InstalledPanels.h"
#include "panels/WorkbookViews.h"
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
    } else if (name == "doPrefs:") {
        prefsPanel().doPrefs();
    } else if (name == "openFindPanel:") {
        Find::openFind();
    } else if (name == "scriptInspector:") {
        // Opens nothing: no script is started from the user interface.
    } else {
        return false;
    }
    return true;
}

Prefs& AppDelegate::prefsPanel() {
    if (!prefs_) prefs_ = std::make_unique<Prefs>(*defaults_, [this] { updateFormats(); });
    return *prefs_;
}

void AppDelegate::installPanelRoutes() {
    setFrontWorkbookCommandRoute(
        [this](const std::string& name, QObject* sender) { return sendMenuCommand(name, sender); });
    installWorkbookPanels();
    setSheetViewList([] {
        std::vector<SheetView*> views;
        for (WorkbookWindow* window : WorkbookWindow::allWindows())
            if (window->sheetView()) views.push_back(window->sheetView());
        return views;
    });
    WorkbookWindow::setSearchInfoSource([]() -> std::optional<WorkbookWindow::SearchInfo> {
        const Find* panel = Find::existing();
        if (!panel) return std::nullopt;
        const Find::SearchInfo settings = panel->getSearchInfo();
        WorkbookWindow::SearchInfo info;
        info.text = settings.find;
        info.scope = settings.scope;
        info.how.downColumns = settings.order != 0;
        info.how.ignoreCase = settings.ignoreCase != 0;
        info.how.input = settings.contents != 0;
        info.how.values = settings.value != 0;
        info.how.numbers = settings.numberMatch != 0;
        return info;
    });
}

}  // namespace vorn
