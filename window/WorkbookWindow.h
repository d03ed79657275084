#pragma once
// The document window of a workbook: the window side of the workbook
// controller. It holds one WorkbookMgr (the window-free model of this
// window: sheet list, current sheet, undo history) and listens to it; it
// builds the sheet area (a split view holding the scroll view with the
// sheet view and its rulers, and the entry field), shows one tab per sheet,
// keeps the workbook's edited mark, asks before a window with unsaved
// sheets closes, lets a formula typed in one window pick references in any
// window, and saves, reverts and loads the workbook with the window's state.
//
// The operations are spread over several files of this class, one concern
// each: making and finding windows, the sheet shown, its tabs and the
// workbook's notices (WorkbookWindow.cpp), set-up and layout
// (WorkbookWindowSetup.cpp), window events, closing, formula editing and
// commands (WorkbookWindowEvents.cpp), files (WorkbookWindowFiles.cpp), the
// selection as the range commands see it and those commands by name
// (WorkbookWindowSelection.cpp), the format, font, find and page commands
// (WorkbookWindowFormat.cpp), printing (WorkbookWindowPrinting.cpp), the
// commands that open shared panels (WorkbookWindowPanels.cpp).

#include "support/RySplitView.h"
#include "platform/foundation/NotificationCenter.h"
#include "engine/CellSearch.h"
#include "platform/kit/CommandTable.h"
#include "view/MgrObject.h"
#include "workbook/WorkbookListener.h"
#include "window/WorkbkMgrNib.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QFont;
class QLabel;

namespace vorn {

class Sheet;
class SheetView;
class SyncScrollView;
class WorkbookMgr;

class WorkbookWindow : public QMainWindow,
                       public WorkbookListener,
                       public MgrObject,
                       public RySplitViewDelegate,
                       public CommandResponder {
public:
    // A window on the controller, built, set up and shown; the host (when
    // one is installed) is told of it. A workbook loaded from a file keeps
    // the button bar state it was saved with.
    explicit WorkbookWindow(std::unique_ptr<WorkbookMgr> manager, bool loaded = false);
    ~WorkbookWindow() override;
    WorkbookWindow(const WorkbookWindow&) = delete;
    WorkbookWindow& operator=(const WorkbookWindow&) = delete;

    // A new workbook of one sheet, "Sheet 1".
    static WorkbookWindow* initNew(const std::string& bookName);
    // The workbook file at path in a new window with the window state it
    // was saved with; null (after an alert) when it cannot be read.
    static WorkbookWindow* openWorkbookFile(const std::string& path);
    // A second window on this workbook, brought to the front.
    WorkbookWindow* anotherWindow();

    // Every document window alive, oldest first.
    static const std::vector<WorkbookWindow*>& allWindows();
    // The front workbook: the application's, or while a panel is in front
    // and no workbook window is main, the one that was main last (null when
    // it has closed).
    static WorkbookWindow* frontWorkbook();

    WorkbookMgr& mgr() const { return *mgr_; }
    SheetView* sheetView() const { return view_; }
    TbEditView* editView() const { return nib_.text; }
    SyncScrollView* scrollView() const { return scroll_; }
    RySplitView* splitView() const { return splitView_; }
    InspectorView* tabView() const { return nib_.backView; }
    QLabel* addressField() const { return nib_.address; }
    QLabel* modeField() const { return nib_.modeName; }
    QWidget* buttonBar() const { return nib_.topButtons; }
    const WorkbkMgrNib& outlets() const { return nib_; }
    Sheet* theSheet() const;

    // ---- Set-up and layout ----------------------------------------------
    // The number of window set-ups made so far in this program; it staggers
    // new windows.
    static int setupCount();
    // The frame a new window starts from before staggering: the one saved
    // under the window's frame name, else the interface's.
    static QRect startFrame();
    // The name the window's frame is saved under in the user's settings.
    static const char* frameName() { return "WorkbkMgr"; }

    WorkbookWindow* setupWindow();
    void finishWindowSetup();
    // Shows or hides the button bar; the sender (may be null) is titled
    // for what it will do next.
    void retile(QAction* sender);
    bool hasTop() const { return hasTop_; }
    // The size the window may take for a proposed one: no less than the
    // frozen panes' sizes plus 500 by 200 points.
    QSize windowWillResize(const QSize& proposed) const;
    QSize smallestSize() const;
    // The split view's delegate: the divider may go no lower than the split
    // view's height + 48.
    void splitViewConstrain(double* minimum, double* maximum, int dividerIndex) const;
    void splitViewDidResize(RySplitView* sender) override;
    WorkbookWindow* addEditField(QWidget* field);
    WorkbookWindow* setProperMode(int mode);
    int inputMode() const { return theMode_; }
    // The mode in bits 16 to 23 of the tag.
    WorkbookWindow* changeView(int tag);

    // ---- Window events, front workbook and changed mark -----------------
    void windowDidBecomeMain();
    void windowDidResignMain();
    void windowDidBecomeKey();
    bool windowShouldClose();
    void windowWillClose();
    void setChanged(bool changed);
    void setWindowChanged(bool changed);
    WorkbookWindow* updateEdited();
    // False while the workbook has changes not saved (the mark the title
    // shows): Close and Quit ask then.
    bool bookCanClose() const;
    bool isEditing() const;

    // ---- Formula editing across windows ---------------------------------
    enum class FormulaEditState { idle, editing, otherEditing };
    FormulaEditState formulaEditState() const;

    // ---- Redraw requests -----------------------------------------------
    void redrawAll();
    void _redrawAll();
    // Without user info the whole scroll view; with an "UpdateRect" entry
    // (a VRect) just that part of the sheet view, at once.
    WorkbookWindow* redrawNotify(const Notification& notification);
    WorkbookWindow* updateRect(const VRect& rect);
    WorkbookWindow* redisplay();

    // ---- Commands --------------------------------------------------------
    void copy(QObject* sender);
    void cut(QObject* sender);
    void paste(QObject* sender);
    void clear(QObject* sender);
    void selectAll(QObject* sender);
    void undo(QObject* sender);
    void redo(QObject* sender);
    // A command of the command table, offered to this window, its sheet
    // view (the first responder) and the host, in that order; false when
    // nobody performed it.
    bool performSelector(const std::string& name, QObject* sender);
    bool performCommand(const std::string& name, QObject* sender) override;
    // The range commands that write new cells from old ones, their mode or
    // direction from bits 16-23 of the sender's tag; false for another name
    // (WorkbookWindowSelection.cpp).
    bool performRangeCommand(const std::string& name, QObject* sender);
    bool performEditingCommand(const std::string& name, QObject* sender);
    // The commands that open a shared panel on this window's sheet
    // (WorkbookWindowPanels.cpp).
    bool performPanelCommand(const std::string& name, QObject* sender);
    // The Go to Cell panel brought forward with its field ready.
    void gotoCell();
    // The panel's Go: the panel goes, and the window goes to the reference,
    // label or chart named in its field; anything else beeps and brings the
    // panel back.
    void doGotoCell();
    // The shared colour panel brought to the front.
    void orderFrontColorPanel();
    // The chart tool, the stacking order and the Chart Inspector
    // (WorkbookWindowGraphs.cpp); false for another name.
    bool performGraphCommand(const std::string& name, QObject* sender);

    // ---- Format, font, find and page commands ------------------------------
    // The operand of a command: bits 16 to 23 of the sender's tag.
    static int tagOperand(const QObject* sender);
    bool performFormatCommand(const std::string& name, QObject* sender);
    // The query, extract and scenario commands, run on the entry named by
    // the sender's "argument" (WorkbookWindowDataTools.cpp).
    bool performDataToolCommand(const std::string& name, QObject* sender);
    // Brings the shared font panel to the front with the current cell's font.
    void fontPanel();
    // The font chosen in the font panel, set on the selection; only the
    // front workbook acts.
    void changeFont(const QFont& font);
    // The Find panel's settings: the text, the scope (0 the whole sheet,
    // else the selection) and what to match.
    struct SearchInfo {
        std::string text;
        int scope = 0;
        CellSearch how;
    };
    using SearchInfoSource = std::function<std::optional<SearchInfo>()>;
    static void setSearchInfoSource(SearchInfoSource source);
    // Moves to the next (previous) match from the current cell; beeps when
    // there is none.
    void find(bool forward);

    // ---- Files -----------------------------------------------------------
    // Saves to the workbook's path; a workbook never named asks for one.
    // False when the save failed or was cancelled.
    bool save();
    // Asks for a path (the save panel) and saves there; false when cancelled
    // or failed.
    bool saveAs();
    bool saveAs(const std::string& path);
    // A macro's SAVE(: the same as save() (WorkbookWindowMacroSave.cpp).
    bool saveWorkbook(WorkbookMgr& book) override;
    // A macro's REPORT( and PRINT( and the frame GRAPH( starts from, for
    // the sheet this window shows (WorkbookWindowMacroPrint.cpp): the print
    // panel as File > Print shows it; an unknown report prints nothing.
    bool printReport(WorkbookMgr& book, std::uint16_t key, const std::string& name) override;
    bool printRange(WorkbookMgr& book, std::uint16_t key, CellAddress first, CellAddress last) override;
    bool visibleRect(std::uint16_t key, VRect& rect) override;
    // Asks, then reads the saved file in place of the workbook; the window
    // shows the sheets until the file has been read.
    bool revertToSaved();
    // The window's state into the records a save writes, and back.
    void fillWindowRecords();
    void applyWindowRecords();

    // The save panel: a path, or none when the user cancelled. Tests put
    // their own in place of the file dialog.
    using SavePanel = std::function<std::optional<std::string>(WorkbookWindow&)>;
    static void setSavePanel(SavePanel panel);
    // File > Export...: the current range of the sheet shown, as delimited
    // text, into the file chosen in the panel beside its delimiter fields
    // (window/TextDelimiterPanel.h). False when cancelled or not written.
    bool exportTabText();
    // File > Print...: the print dialog with its Reports tab; the sheet's
    // frozen panes repeat on every page of a sheet print.
    bool print();
    // The Report panel's print button: a print of the report its argument
    // ("sendArg") names; nothing without one.
    bool doPrintReport(QObject* sender);
    // File > Print Preview... (the sheet) and the Report panel's preview
    // button (the report its argument names): the pages in a preview.
    bool doPreviewReport(QObject* sender);
    // Format > Report...: the Report panel on this workbook and its sheet.
    void reportSetup();
    // Format > Page Setup...: the Report panel's page setup.
    void runPageLayout();

    // ---- Tabs (the tab view's manager) ----------------------------------
    void selectSheet(int index) override;
    void nameChangedAt(int index, const std::string& name) override;

    // ---- Notices of the workbook -----------------------------------------
    void sheetChanged(std::uint16_t key) override;
    void redrawAll(std::uint16_t key) override;
    void redrawRect(std::uint16_t key, const VRect& rect) override;
    void redrawRange(std::uint16_t key, CellAddress start, CellAddress end) override;
    void sheetChangedSize(std::uint16_t key) override;
    void updateLayers(std::uint16_t key, int layers) override;
    void sheetInserted(int position) override;
    void sheetRemoved(int position) override;
    void sheetSelected(int position) override;
    void sheetRenamed(int position, const std::string& name) override;
    void workbookChanged(bool changed) override;
    void workbookRetitled() override;
    void workbookWillReload() override;
    void workbookReloaded() override;
    // The sheet view's selection for the workbook's range commands
    // (WorkbookWindowSelection.cpp).
    bool currentSelection(CellAddress& start, CellAddress& end) override;
    void selectRange(CellAddress start, CellAddress end) override;
    void setRange(CellAddress start, CellAddress end, CellAddress cell, int jump) override;
    void reloadCurrentCell() override;
    void selectGraph(int number) override;
    void scrollRectToVisible(const VRect& rect) override;
    void graphCleared(std::uint16_t key, int number) override;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Set-up.
    void layoutContent();
    void showSheet(Sheet* sheet);
    void rebuildTabs();
    void updateSmallestSize();
    void updateAddressField();
    bool isShownSheet(std::uint16_t key) const;
    // Formula editing.
    void observeFormulaEditing();
    void beginFormulaEdit(const Notification& notification);
    void newSelection(const Notification& notification);
    void endFormulaEdit(const Notification& notification);
    static WorkbookWindow* windowOfField(const void* field);
    static WorkbookWindow* windowOfView(const void* view);
    bool picksInThisWorkbook(const WorkbookWindow* picker) const;
    void saveFrame() const;

    std::unique_ptr<WorkbookMgr> mgr_;
    WorkbkMgrNib nib_;
    SheetView* view_ = nullptr;
    SyncScrollView* scroll_ = nullptr;
    RySplitView* splitView_ = nullptr;

    int theMode_ = -1;
    bool hasTop_ = true;
    bool isMain_ = false;
    bool closed_ = false;

    // Formula editing.
    bool formulaEditMode_ = false;
    bool otherEditingFormula_ = false;
    Sheet* editSheet_ = nullptr;
    int oldIndex_ = -1;
    WorkbookWindow* other_ = nullptr;
    NotificationObserver selectionObserver_;
    std::vector<NotificationObserver> observers_;
};

}  // namespace vorn
