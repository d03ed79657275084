/*
 * Keeps the open workbook windows and routes menu commands to them. addBook enters a window in
 * openSheets_; workbookHasClosed moves it to closing_, where it waits for its deferred deletion.
 * topManager_ is the front window or null; it decides the menu's state and takes commands when no
 * listed window is active. Commands come in through sendMenuCommand and go to a window, or to
 * performCommand here when there is none. The destructor takes everything down in a fixed order,
 * workbook windows before the shared panels.
 */
#include "app/AppDelegate.h"

#include "app/InfoPanel.h"
#include "app/Prefs.h"
#include "app/WindowAlertManager.h"
#include "app/toolbar/ToolBar.h"
#include "charts/ui/GraphInspector.h"
#include "charts/ui/Layer.h"
#include "datatools/ui/ExtractInspector.h"
#include "datatools/ui/ModelBrowser.h"
#include "datatools/ui/QueryInspector.h"
#include "datatools/ui/ScenarioInspector.h"
#include "engine/DateSettings.h"
#include "engine/FontProvider.h"
#include "engine/NumberSettings.h"
#include "macro/ui/DebugPanel.h"
#include "panels/CellFormatPanel.h"
#include "panels/Find.h"
#include "panels/GlobalPanel.h"
#include "panels/InspectorController.h"
#include "panels/LabelPanel.h"
#include "panels/PasteFormula.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Zone.h"
#include "platform/kit/AlertPanel.h"
#include "reports/ui/Report.h"
#include "view/drawing/DrawingGlobals.h"
#include "window/WorkbookWindow.h"
#include "workbook/WorkbookAlerts.h"
#include "workbook/WorkbookMgr.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMenuBar>

#include <algorithm>
#include <array>
#include <set>

namespace vorn {

namespace {

constexpr const char* kUntitled = "Untitled";

// The window that carries the main menu. Closing it is quitting.
class MenuWindow : public QMainWindow {
public:
    explicit MenuWindow(AppDelegate& delegate) : delegate_(delegate) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        // While quitting is under way the window closes without a second question; otherwise
        // terminate asks, and a no keeps the window open.
        if (delegate_.isTerminating() || delegate_.terminate()) event->accept();
        else event->ignore();
    }

private:
    AppDelegate& delegate_;
};

}  // namespace

AppDelegate::AppDelegate(UserDefaults* defaults)
    : defaults_(defaults ? defaults : &UserDefaults::standard()),
      menu_(std::make_unique<MainMenu>(
          [this](const std::string& name, QObject* sender) { sendMenuCommand(name, sender); })) {
    // The source reads topManager_ when it is called, so the menu gets the formats of the workbook
    // in front at that moment, and an empty list without one.
    menu_->setDisplayFormatSource([this] {
        std::vector<std::string> names;
        if (!topManager_) return names;
        const DisplayFormatTable& table = topManager_->mgr().document().displayFormats;
        for (int i = 0; i < table.count(); ++i) names.emplace_back(table.nameAtIndex(i));
        return names;
    });
    auto* window = new MenuWindow(*this);
    window->setWindowTitle(QStringLiteral("Vorn"));
    window->setMenuBar(menu_->makeMenuBar(window));
    window->setCentralWidget(new QWidget(window));
    window->resize(420, window->menuBar()->sizeHint().height() + 40);
    // menuWindow_ is declared after menu_ and so is destroyed before it: the menu bar goes while
    // the MainMenu that made it still stands.
    menuWindow_.reset(window);
}

AppDelegate::~AppDelegate() {
    // The windows outlive no host: they close without asking and go now.
    if (workbookWindowHost() == this) setWorkbookWindowHost(nullptr);
    // Like the host above, this is cleared only if it is this delegate, so destroying one that is
    // not installed leaves the installed one in place.
    if (ApplicationServices::current() == this) ApplicationServices::setCurrent(nullptr);
    ToolBar::discardShared();
    // The list is copied and emptied before the deletes, so that a call back into the delegate
    // from a dying window cannot change the vector being walked.
    const std::vector<WorkbookWindow*> open = openSheets_;
    openSheets_.clear();
    topManager_ = nullptr;
    for (WorkbookWindow* window : open) delete window;
    // A window that Qt has already deleted has left a null pointer here, and deleting null does
    // nothing.
    for (const QPointer<WorkbookWindow>& closed : closing_) delete closed.data();
    closing_.clear();
    // The Report panel's windows go while the application object is there.
    Report::releaseShared();
    if (launched_) {
        // The panels were made by this run's launch and go with it.
        CellFormatPanel::destroyShared();
        setGraphInspectorHook(nullptr);
        GraphInspector::destroyShared();
        Layer::destroyShared();
        // Every shared panel holds widgets, which cannot outlive the
        // application object; the inspector window that shows their pages
        // goes after them.
        Find::destroyShared();
        LabelPanel::destroyShared();
        GlobalPanel::destroyShared();
        PasteFormula::destroyShared();
        QueryInspector::destroyShared();
        ExtractInspector::destroyShared();
        ScenarioInspector::destroyShared();
        ModelBrowser::destroyShared();
        DebugPanel::destroyShared();
        InspectorController::destroyShared();
        // The drawing objects hold fonts of this run; a later launch (tests)
        // makes its own.
        destroyDrawingObjects();
        FontProvider::setCurrent(nullptr);
        setWorkbookAlertHandler({});
        // An alert manager that someone else put in place is left alone.
        if (&alertManager() == &windowAlertManager()) setAlertManager(nullptr);
        Pasteboard::setGeneral(nullptr);
        Environment::shared().setBeepHandler({});
    }
}

// ---- The workbook list -------------------------------------------------------

void AppDelegate::addBook(WorkbookWindow* window) {
    // A window already listed is ignored, so it stands in the list once and gets its menu bar here
    // once.
    if (!window || std::find(openSheets_.begin(), openSheets_.end(), window) != openSheets_.end()) return;
    openSheets_.push_back(window);
    giveMenuBar(window);
}

// Takes the window off the list and nothing more: topManager_ may still point at it, which
// workbookHasClosed deals with itself.
void AppDelegate::deleteWindowFromList(WorkbookWindow* window) {
    std::erase(openSheets_, window);
}

void AppDelegate::workbookHasClosed(WorkbookWindow* window) {
    if (!window) return;
    deleteWindowFromList(window);
    // Goes through setTopManager so that the menu learns of it too. No other open window is put in
    // its place here.
    if (topManager_ == window) setTopManager(nullptr);
    // The window is still inside its own close: it goes once that is over.
    std::erase_if(closing_, [](const QPointer<WorkbookWindow>& closed) { return closed.isNull(); });
    // The pointer turns null when the deferred deletion has run, which is how the sweep above
    // finds finished entries; those still waiting at the end are deleted by the destructor.
    closing_.emplace_back(window);
    window->deleteLater();
}

void AppDelegate::setTopManager(WorkbookWindow* window) {
    topManager_ = window;
    menu_->setHasFrontWorkbook(window != nullptr);
}

QAction* AppDelegate::buttonItem() const { return menu_->buttonItem(); }

UndoMenuTitles* AppDelegate::undoMenuTitles() const { return menu_.get(); }

void AppDelegate::giveMenuBar(WorkbookWindow* window) { window->setMenuBar(menu_->makeMenuBar(window)); }

// ---- Titles and lookups --------------------------------------------------------

std::string AppDelegate::uniqueBookName() const {
    std::set<std::string> inUse;
    bool anyUntitled = false;
    for (const WorkbookWindow* window : openSheets_) {
        const std::string& name = window->mgr().name();
        // A longer name counts as well: with only "Untitled plan" open the answer is "Untitled1".
        // With "Untitled" and "Untitled2" open it is also "Untitled1", the first number free.
        if (name.starts_with(kUntitled)) anyUntitled = true;
        inUse.insert(name);
    }
    if (!anyUntitled) return kUntitled;
    for (int n = 1;; ++n) {
        std::string candidate = kUntitled + std::to_string(n);
        if (!inUse.contains(candidate)) return candidate;
    }
}

std::optional<std::string> AppDelegate::getSheet(Sheet*& sheet, const std::string& sheetName,
                                                 const std::string& book) {
    // Each window is tried by name and then by path before the next, so an earlier window's path
    // wins over a later window's name. A match by path and no match both answer nullopt; when no
    // workbook matches, sheet is set to null.
    for (const WorkbookWindow* window : openSheets_) {
        const WorkbookMgr& mgr = window->mgr();
        if (mgr.name() == book) {
            sheet = mgr.sheetWithName(sheetName);
            return mgr.pathName();
        }
        if (mgr.pathName() == book) {
            sheet = mgr.sheetWithName(sheetName);
            return std::nullopt;
        }
    }
    sheet = nullptr;
    return std::nullopt;
}

void AppDelegate::updateFormats() {
    // Windows on one workbook share its display formats: each table once.
    std::set<const WorkbookDocument*> done;
    // A copy is walked, so that a change to openSheets_ during a redraw does not upset the loop.
    const std::vector<WorkbookWindow*> windows = openSheets_;
    for (WorkbookWindow* window : windows) {
        WorkbookDocument& document = window->mgr().document();
        // insert answers true the first time a document is met: with two windows on one workbook
        // the table is rebuilt once, but both windows are redrawn.
        if (done.insert(&document).second) {
            DisplayFormatTable& table = document.displayFormats;
            table.replacePattern(31, currencyFormatString);
            table.replacePattern(20, timeFormatString);
            table.replacePattern(15, dateFormatString);
            table.updateFormats();
        }
        window->_redrawAll();
    }
}

void AppDelegate::undoPastSave() {
    if (!topManager_) return;
    // Any answer but the default button leaves the workbook as it is.
    if (runAlert("", "Undo past point where file was saved?", "OK", "Cancel") == AlertDefaultReturn)
        topManager_->mgr().undoMgr().undo(nullptr);
}

// ---- Commands ------------------------------------------------------------------

bool AppDelegate::sendMenuCommand(const std::string& name, QObject* sender) {
    // The Report panel in front answers for its page before any workbook.
    if (Report* panel = Report::existing(); panel && panel->isKey() && isCommandName(name) &&
                                            panel->performCommand(name, sender))
        return true;
    // The active window counts only if it is a workbook window still on the list. The cast gives
    // null for a panel or the menu window, and a closed window awaiting deletion is no longer
    // listed; both cases fall back to topManager_.
    WorkbookWindow* front = dynamic_cast<WorkbookWindow*>(QApplication::activeWindow());
    if (!front || std::find(openSheets_.begin(), openSheets_.end(), front) == openSheets_.end()) front = topManager_;
    // With no main workbook window (one that asked to close and was kept),
    // what a panel sends is still meant for the last one.
    if (!front) front = WorkbookWindow::frontWorkbook();
    if (front) return front->performSelector(name, sender);
    // With no workbook window at all the delegate is the whole chain, so New, Open and Quit still
    // work.
    const std::array<CommandResponder*, 1> chain{this};
    return sendCommand(chain, name, sender);
}

// True means that the name was known here, not that the action went through: "terminate:" answers
// true even when the user cancels the quit. Names not listed go to performInspectorCommand, whose
// answer is passed on.
bool AppDelegate::performCommand(const std::string& name, QObject* sender) {
    if (name == "newDocument:") newDocument();
    else if (name == "open:") open();
    else if (name == "importTabText:") importTabText();
    else if (name == "terminate:") terminate();
    else if (name == "traceMacros:") traceMacros();
    else if (name == "doInfoPanel:") doInfoPanel();
    else if (name == "sendFeedback:") {}  // offered by no menu; does nothing
    else if (name == "toolbar:" || name == "defaultToolbar:") {
        // Set by the first command that opens a tool bar and kept from then on.
        if (!toolZone_) toolZone_ = defaultZone();
        if (name == "toolbar:") ToolBar::openPanelShared();
        else ToolBar::openDefaultShared();
    }
    else if (name == "addToolShelf:") ToolBar::addTabShared(sender);
    else if (name == "removeToolShelf:") ToolBar::removeTabShared(sender);
    else return performInspectorCommand(name, sender);
    return true;
}

}  // namespace vorn
