// Quitting: the question about unsaved workbooks, the review of each, and
// the closing of every window once the program may go.
#include "app/AppDelegate.h"

#include "app/toolbar/ToolBar.h"
#include "platform/kit/AlertPanel.h"
#include "workbook/WorkbookMgr.h"
#include "window/WorkbookWindow.h"

#include <QCoreApplication>
#include <QMainWindow>

#include <algorithm>
#include <set>

namespace vorn {

namespace {

// The open workbooks with unsaved changes, one window for each workbook
// (further windows on a workbook share its sheets and its save).
std::vector<WorkbookWindow*> unsavedWorkbooks(const std::vector<WorkbookWindow*>& windows) {
    std::vector<WorkbookWindow*> unsaved;
    std::set<const WorkbookDocument*> seen;
    for (WorkbookWindow* window : windows)
        if (!window->bookCanClose() && seen.insert(&window->mgr().document()).second) unsaved.push_back(window);
    return unsaved;
}

}  // namespace

bool AppDelegate::applicationShouldTerminate() {
    const std::vector<WorkbookWindow*> unsaved = unsavedWorkbooks(openSheets_);
    if (unsaved.empty()) return true;

    switch (runAlert("Vorn", "There are unsaved Workbooks", "Review Unsaved", "Cancel", "Quit Anyway")) {
    case AlertOtherReturn:
        return true;
    case AlertDefaultReturn:
        break;
    default:  // Cancel, or no panel could be shown
        return false;
    }

    for (WorkbookWindow* window : unsaved) {
        // A workbook closed while an earlier one was saved needs no answer.
        if (std::find(openSheets_.begin(), openSheets_.end(), window) == openSheets_.end()) continue;
        if (window->bookCanClose()) continue;
        const std::string message = window->mgr().pathName() + " unsaved";
        if (runAlert("Vorn", message, "Save", "Cancel") != AlertDefaultReturn) return false;
        // An untitled workbook asks for a path; a cancelled or failed save
        // leaves it unsaved, which the check below catches.
        window->save();
    }
    // The changes of a workbook whose save did not happen must not be lost
    // by quitting.
    return unsavedWorkbooks(openSheets_).empty();
}

void AppDelegate::applicationWillTerminate() {
    // Only a personal tool bar made in this run is saved; both go with the
    // program.
    ToolBar::saveShared();
    ToolBar::discardShared();
    const std::vector<WorkbookWindow*> windows = openSheets_;
    for (WorkbookWindow* window : windows) {
        // Closed as the program goes, without the window's own question.
        window->windowWillClose();
        window->close();
    }
    openSheets_.clear();
    topManager_ = nullptr;
}

bool AppDelegate::terminate() {
    if (terminating_) return true;
    if (!applicationShouldTerminate()) return false;
    terminating_ = true;
    applicationWillTerminate();
    if (menuWindow_) menuWindow_->close();
    QCoreApplication::quit();
    return true;
}

}  // namespace vorn
