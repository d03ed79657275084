#pragma once
// The Report panel: where the user defines a workbook's report formats. Its
// Report window lists them and shows the page of the one selected; its
// details window edits one: name, print options, print ranges with their
// sizing, and the palette of tags to drag onto the page. One panel serves
// the application; it is opened on a workbook and one of its sheets, and
// hides (forgetting both) when that workbook closes or that sheet goes.
//
// The panel edits copies: loading a report gives it the report's ranges,
// print info and tags; only saving writes them back into the table.
//
// Spread over:
//   Report.cpp           set-up, opening and closing, the report list and its
//                        buttons
//   ReportEditing.cpp    loading, saving, the save prompt, print ranges
//   ReportPageSetup.cpp  page setup, zoom and the grid dialog

#include "engine/CellAddress.h"
#include "platform/kit/CommandTable.h"
#include "platform/kit/PrintInfo.h"
#include "reports/RangeObject.h"
#include "support/RyBrowserCell.h"
#include "support/VornCommandButton.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPageSetupDialog;
class QPushButton;
class QStandardItemModel;

namespace vorn {

class PaletteTag;
class PaperViewer;
class ReportFormat;
class Sheet;
class TbPaperView;
class TransBox;
class WorkbookMgr;

// How the panel sends a command by name (the print button's
// "doPrintReport:"), with the sending control.
using PanelCommandSender = std::function<bool(const std::string& name, QObject* sender)>;
// Answers QDialog::Accepted or Rejected; empty for the modal run.
using PageSetupRunner = std::function<int(QPageSetupDialog& dialog)>;
PageSetupRunner setPageSetupRunner(PageSetupRunner runner);

class Report : public QObject, public Alertable, public CommandResponder {
public:
    Report();
    ~Report() override;

    // The panel, made on first use.
    static Report& shared();
    // Null until the first use.
    static Report* existing();
    // Ends the panel (at the application's end; tests start afresh).
    static void releaseShared();
    static Report& openPanelFrom(WorkbookMgr& mgr, Sheet* sheet, PanelCommandSender send = {});

    void openPanel(WorkbookMgr& mgr, Sheet* sheet, PanelCommandSender send = {});
    // Re-points an open panel.
    void setSheet(WorkbookMgr& mgr, Sheet* sheet);
    void hidePanel();
    void close();
    bool isOpen() const { return isOpen_; }
    WorkbookMgr* theMgr() const { return theMgr_; }
    Sheet* theSheet() const;

    // The report list.
    void reload();
    void updateButtons();
    void selectedACell();
    void editReport();
    void add();
    void change();
    void remove();
    void duplicate();
    void cancelReport();
    void print();

    void blastOn(const ReportFormat& report);
    void suckOff(ReportFormat& report);

    // Print ranges.
    void newRange();
    void removeRange();
    void selectRange();
    void setSizingTag();
    void cellDidEdit(RyBrowserCell* cell) override;
    void newSelection(CellAddress first, CellAddress second);
    const std::vector<RangeObject>& rangeList() const { return rangeList_; }

    // Page.
    void setScale();
    void clear();
    void openGridPanel();
    void changeGridSpacing();
    void okChangeGridSpacing();
    void cancelChangeGridSpacing();
    void runPageLayout();
    const PrintInfo& curInfo() const { return curInfo_; }

    // The windows and controls, for the program around it and for tests.
    QWidget* window() const { return window_; }
    QWidget* detailsWindow() const { return detailsWindow_; }
    TbPaperView* page() const { return thePage_; }
    QListWidget* reportList() const { return scroller_; }
    QLineEdit* nameField() const { return name_; }
    VornCommandButton* printButton() const { return printButton_; }
    QPushButton* changeButton() const { return changeButton_; }
    QPushButton* removeButton() const { return removeButton_; }
    QComboBox* scaleMenu() const { return scaleMenu_; }
    QComboBox* sizing() const { return sizing_; }
    QListView* rangeBrowser() const { return rangeBrowser_; }
    QLineEdit* gridSpacingField() const { return gridSpacing_; }
    QDialog* gridPanel() const { return gridPanel_; }
    PaletteTag* paletteTag(int type) const;
    QCheckBox* showGridSwitch() const { return showGrid_; }
    bool editingReport() const { return editingReport_; }

    // Whether one of the panel's windows is the active one; menu commands
    // then go to the panel first.
    bool isKey() const;
    // The menu commands the panel answers for its page: Clear deletes the
    // selected tags, Cut, Copy and Paste only beep (tags have no clipboard),
    // Undo and Redo are its workbook's, Bring to Front and Send to Back
    // restack the selected tags.
    bool performCommand(const std::string& name, QObject* sender) override;

    // Whether the details window may close now (it saves first).
    bool detailsShouldClose();

private:
    void buildWindow();
    void buildDetailsWindow();
    void buildGridPanel();
    void observeWorkbook();
    void forget();
    // False when the calling operation must stop.
    bool savePrompt();
    std::optional<std::string> selectedName() const;
    void reloadRanges();
    void selectReportNamed(const std::string& name);
    int selectedRangeRow() const;

    QPointer<QWidget> window_;
    QPointer<QWidget> detailsWindow_;
    QListWidget* scroller_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* changeButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    VornCommandButton* printButton_ = nullptr;
    QLineEdit* name_ = nullptr;
    QCheckBox* showGrid_ = nullptr;
    QCheckBox* showTitles_ = nullptr;
    QCheckBox* printAcross_ = nullptr;
    QCheckBox* ignorePage_ = nullptr;
    QComboBox* sizing_ = nullptr;
    QComboBox* scaleMenu_ = nullptr;
    QListView* rangeBrowser_ = nullptr;
    QStandardItemModel* rangeModel_ = nullptr;
    TbPaperView* thePage_ = nullptr;
    PaperViewer* pageScrollView_ = nullptr;
    TransBox* tagBox_ = nullptr;
    std::vector<PaletteTag*> palette_;
    QPointer<QDialog> gridPanel_;
    QLineEdit* gridSpacing_ = nullptr;
    QLabel* gridView_ = nullptr;

    WorkbookMgr* theMgr_ = nullptr;
    std::optional<std::uint16_t> sheetKey_;
    PanelCommandSender send_;
    bool isOpen_ = false;
    bool newReport_ = false;
    bool editingReport_ = false;
    // The name the edited report had when it was loaded.
    std::string loadedName_;
    std::vector<RangeObject> rangeList_;
    PrintInfo curInfo_;
};

}  // namespace vorn
