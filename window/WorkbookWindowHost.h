#pragma once
// What a document window asks of the application around it: the list of
// open workbooks, the front workbook and the menu item that toggles the
// button bar. The application delegate implements it and installs itself;
// with none installed a window keeps to itself (tests, tools).
//
// The host owns the windows it was given: workbookHasClosed hands a closed
// window back, and the host deletes it (later, not from inside the call).
// As the last responder of the command chain it also takes commands that
// neither the window nor its views perform.

#include "platform/kit/CommandTable.h"

class QAction;

namespace vorn {

class UndoMenuTitles;
class WorkbookWindow;

class WorkbookWindowHost : public CommandResponder {
public:
    ~WorkbookWindowHost() override;

    // A window opened on a workbook (a second window on an open one too).
    virtual void addBook(WorkbookWindow* window) = 0;
    virtual void workbookHasClosed(WorkbookWindow* window) = 0;
    // The last window on a workbook is about to close (before the user is
    // asked about unsaved changes).
    virtual void workbookWillClose(WorkbookWindow* window) { (void)window; }
    // The front workbook; null when no workbook window is main.
    virtual void setTopManager(WorkbookWindow* window) = 0;
    virtual WorkbookWindow* topManager() const = 0;
    // The menu item that shows or hides the button bar; may be null.
    virtual QAction* buttonItem() const = 0;
    // The Edit menu's Undo and Redo items, spoken for by the main window's
    // undo manager; may be null.
    virtual UndoMenuTitles* undoMenuTitles() const { return nullptr; }

    bool performCommand(const std::string& name, QObject* sender) override;
};

// The installed host (null: none); installing replaces the previous one.
void setWorkbookWindowHost(WorkbookWindowHost* host);
WorkbookWindowHost* workbookWindowHost();

}  // namespace vorn
