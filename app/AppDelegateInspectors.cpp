// The inspector window commands of the application delegate.
#include "app/AppDelegate.h"

#include "app/Prefs.h"
#include "datatools/ui/DataToolInspectors.h"
#include "engine/Sheet.h"
#include "panels/CellFormatPanel.h"
#include "panels/Find.h"
#include "panels/FrontWorkbookCommand.h"
#include "panels/InspectorController.h"
#include "panels/InspectorMatrix.h"
#include "panels/WorkbookViews.h"
#include "support/CommandRoutes.h"
#include "view/SheetView.h"
#include "window/WorkbookWindow.h"
#include "workbook/WorkbookMgr.h"

namespace vorn {

namespace {

constexpr std::uint32_t kEventInspectorTag = 0x01000086u;
constexpr std::uint32_t kCellStyleTag = 0x010000DFu;

// The cell format inspector, opened and loaded with the front window's
// current cell and range (the current cell as both corners without one).
void openCellFormatInspector(WorkbookWindow* front, bool borders) {
    if (!front || !front->sheetView() || !front->mgr().theSheet()) return;
    InspectorController::inspectorMatrix()->selectCellWithTag(kCellStyleTag);
    Sheet& sheet = *front->mgr().theSheet();
    CellFormatPanel& panel = CellFormatPanel::cellFormatInspector();
    panel.openFormatPanel();
    CellAddress start, end;
    front->sheetView()->getCurrentRange(start, end);
    if (start.isNone() || end.isNone()) start = end = sheet.currentCell;
    panel.setFormat(sheet.getFormatForAddress(sheet.currentCell), start, end, sheet);
    if (borders) panel.borderInspector();
}

}  // namespace

bool AppDelegate::performInspectorCommand(const std::string& name, QObject*) {
    if (name == "startInspector:") {
        // Bringing the window front needs no workbook: the window itself
        // may be the active one now.
        InspectorController::startInspectorsForBook(topManager_ ? &topManager_->mgr() : nullptr);
    } else if (name == "eventInspector:") {
        // Presses its button; the box keeps the page shown before.
        InspectorController::inspectorMatrix()->selectCellWithTag(kEventInspectorTag);
    } else if (name == "cellStyleInspector:" || name == "cellFormat:") {
        openCellFormatInspector(topManager_, false);
    } else if (name == "cellBorderInspector:") {
        openCellFormatInspector(topManager_, true);
    } else if (name == "doPrefs:") {
        prefsPanel().doPrefs();
    } else if (name == "openFindPanel:") {
        Find::openFind();
    } else if (performDataToolInspectorCommand(name, topManager_ ? &topManager_->mgr() : nullptr)) {
        // The data tool panels take the front workbook.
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
    CellFormatPanel::install();
    setFrontWorkbookCommandRoute(
        [this](const std::string& name, QObject* sender) { return sendMenuCommand(name, sender); });
    // A command button's command goes to the front workbook when it says
    // so, else where a menu's would.
    setCommandRoutes({[this](const std::string& name, QObject* sender) {
                          if (topManager_) return topManager_->performSelector(name, sender);
                          return sendMenuCommand(name, sender);
                      },
                      [this](const std::string& name, QObject* sender) { return sendMenuCommand(name, sender); }});
    setSheetViewList([] {
        std::vector<SheetView*> views;
        for (WorkbookWindow* window : WorkbookWindow::allWindows())
            if (window->sheetView()) views.push_back(window->sheetView());
        return views;
    });
    WorkbookWindow::setSearchInfoSource([]() -> std::optional<WorkbookWindow::SearchInfo> {
        const Find* panel = Find::existing();
        if (!panel) return std::nullopt;
        const Find::SearchInfo settings = panel->getSearchInfoScope();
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
