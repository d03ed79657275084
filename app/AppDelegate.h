#pragma once
// The application delegate: it readies the process before the first event
// (resources, drawing objects, the settings globals, the display formats new
// workbooks start with), keeps the list of open workbook windows and the
// front one, makes workbooks for New and Open, finds the sheets of other
// open workbooks for formulas that link to them, pushes changed settings
// into every workbook, and decides whether the program may quit.
//
// It is the host of every document window (it owns them, and takes the
// commands that no window performs) and the engine's application services.
// One delegate serves the program; the program makes it after its
// application object and installs it by launching it.
//
// Spread over:
//   AppDelegateLaunch.cpp      launch
//   AppDelegate.cpp            the workbook list and lookups
//   AppDelegateOpen.cpp        New and Open
//   AppDelegateImport.cpp      text import
//   AppDelegateQuit.cpp        quitting
//   AppDelegateInspectors.cpp  the inspector window and font panel commands
//   AppDelegateInfo.cpp        the info panel
//   AppDelegateTrace.cpp       the Trace Macros switch

#include "app/MainMenu.h"
#include "engine/ApplicationServices.h"
#include "window/WorkbookWindowHost.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMainWindow;

namespace vorn {

class InfoPanel;
class Prefs;
class UserDefaults;
class WorkbookWindow;
struct Zone;

class AppDelegate : public WorkbookWindowHost, public ApplicationServices {
public:
    // A delegate reading the given settings (the program's own by default).
    explicit AppDelegate(UserDefaults* defaults = nullptr);
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // ---- Launch ------------------------------------------------------------
    // Both steps, in order, the menu window shown, then the given files
    // opened as File > Open opens them (the program's arguments: the form the
    // desktop's request to open documents takes): what the program does
    // before it runs its event loop.
    void launch(const std::vector<std::string>& files = {});
    // The files named by the program's arguments (the program's own name
    // first, left out), each as an absolute path.
    static std::vector<std::string> filesOfArguments(const QStringList& arguments);
    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    // The window that carries the main menu while no workbook is open.
    QMainWindow* menuWindow() const { return menuWindow_.get(); }
    MainMenu& mainMenu() { return *menu_; }

    Zone* uniqueZone() const { return uniqueZone_; }
    Zone* updateZone() const { return updateZone_; }
    Zone* toolZone() const { return toolZone_; }

    // ---- Workbooks -----------------------------------------------------------
    // A new workbook, titled by uniqueBookName, in a window of its own.
    WorkbookWindow* newDocument();
    // The Open panel, then openFiles with what was chosen.
    void open();
    // Opens each file in turn: an open workbook of that path comes to the
    // front; an Excel file is walked by the Excel reader; a file of a kind
    // nothing here reads is refused with a message naming its kind; any
    // other is loaded as a workbook. A failure does not
    // stop the files after it.
    void openFiles(const std::vector<std::string>& paths);
    // Loads one workbook file; null (after the loader's alert) when it
    // cannot be read.
    WorkbookWindow* openVornFile(const std::string& path);
    // Walks an Excel workbook file and says, under "Vorn/Excel Conversion",
    // what it holds (or why it cannot be read); opens nothing.
    void openExcelFile(const std::string& path);
    // File > Import...: the file chosen in the panel beside the delimiter
    // fields becomes a new workbook whose one sheet, named after the file,
    // holds its delimited text (AppDelegateImport.cpp).
    WorkbookWindow* importTabText();
    // The same for a file and delimiters given; null (after an alert) when
    // the file cannot be read.
    WorkbookWindow* importTabTextFile(const std::string& path, const std::string& colDelim,
                                      const std::string& rowDelim);
    // The open workbook window on the file at path (the same file by any
    // spelling of its path), or null.
    WorkbookWindow* windowForPath(const std::string& path) const;

    // The Open panel: the chosen paths, none when cancelled. Tests put their
    // own in place of the file dialog.
    using OpenPanel = std::function<std::vector<std::string>()>;
    static void setOpenPanel(OpenPanel panel);

    // The open workbook windows, in the order they were opened.
    const std::vector<WorkbookWindow*>& openSheets() const { return openSheets_; }
    void addBook(WorkbookWindow* window) override;
    void deleteWindowFromList(WorkbookWindow* window);
    void workbookHasClosed(WorkbookWindow* window) override;
    // Runs the workbook's run-on-close macros when the user agrees.
    void workbookWillClose(WorkbookWindow* window) override;
    void setTopManager(WorkbookWindow* window) override;
    WorkbookWindow* topManager() const override { return topManager_; }
    QAction* buttonItem() const override;
    UndoMenuTitles* undoMenuTitles() const override;

    // The title of a new workbook: "Untitled" while no open workbook's name
    // begins with it, else the lowest "Untitled<n>" (n from 1) no open
    // workbook bears, so two open workbooks never share a title.
    std::string uniqueBookName() const;

    // Finds sheetName in the open workbook whose name, or else whose path,
    // is book: by name it answers the workbook's path, by path none.
    std::optional<std::string> getSheet(Sheet*& sheet, const std::string& sheetName,
                                        const std::string& book) override;

    // Puts the current currency, time and date patterns into every open
    // workbook's display formats and rebuilds their formatters.
    void updateFormats();

    // Asks before undoing past the last save of the front workbook, and
    // undoes on "OK"; nothing without a front workbook.
    void undoPastSave();

    // ---- Commands ------------------------------------------------------------
    // A menu command: offered to the front workbook window (which passes on
    // what it does not perform to this delegate), or to the delegate alone
    // while no workbook window is in front.
    bool sendMenuCommand(const std::string& name, QObject* sender);
    bool performCommand(const std::string& name, QObject* sender) override;
    // "Open Inspectors", the Event and Script Inspectors and the font panel,
    // for the front workbook.
    bool performInspectorCommand(const std::string& name, QObject* sender);
    // Tools > Trace Macros: the macro trace switch and its check mark
    // (AppDelegateTrace.cpp).
    void traceMacros();
    // Lets the panels send commands to the front workbook.
    void installPanelRoutes();
    // Shows the info panel, made on first use, with the version text.
    void doInfoPanel();
    InfoPanel* infoPanel() const { return infoPanel_.get(); }
    // The Preferences panel, made on first use; doPrefs: runs it modally.
    Prefs& prefsPanel();

    // ---- Quitting ------------------------------------------------------------
    // Whether the program may quit now. With unsaved workbooks it asks:
    // "Review Unsaved" asks to save each; "Cancel" (there or in the review)
    // keeps everything open; "Quit Anyway" quits. A workbook still unsaved
    // after the review (its save failed or was cancelled) keeps the program
    // running.
    bool applicationShouldTerminate();
    // Closes every workbook window without asking and empties the list.
    void applicationWillTerminate();
    // Quit: asks, and when the answer is yes closes everything and ends the
    // event loop. True when the program is quitting.
    bool terminate();
    bool isTerminating() const { return terminating_; }

private:
    void giveMenuBar(WorkbookWindow* window);

    UserDefaults* defaults_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<MainMenu> menu_;
    std::unique_ptr<QMainWindow> menuWindow_;
    std::unique_ptr<InfoPanel> infoPanel_;
    std::vector<WorkbookWindow*> openSheets_;
    // Closed windows waiting for their deferred deletion.
    std::vector<QPointer<WorkbookWindow>> closing_;
    WorkbookWindow* topManager_ = nullptr;
    Zone* uniqueZone_ = nullptr;
    Zone* updateZone_ = nullptr;
    Zone* toolZone_ = nullptr;
    bool launched_ = false;
    bool terminating_ = false;
};

}  // namespace vorn
