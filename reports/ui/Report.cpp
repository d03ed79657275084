/*
 * Builds and runs the report panel: a main window with the report list and page, and a details
 * window with the name, options, print ranges and tag palette. Choosing a report in the list first
 * offers to save the current edit, then loads the chosen one onto the page and into the details.
 * The panel keeps a pointer to its workbook and the key of its sheet, and lets go of both when it
 * closes or the workbook goes away. Printing and previewing are sent out as commands through the
 * sender given on opening. Flags for an edited and a new report, with the loaded name, decide when
 * a change counts as unsaved.
 */
#include "reports/ui/Report.h"

#include "engine/Sheet.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/NotificationCenter.h"
#include "reports/ReportFormat.h"
#include "reports/WorkbookMgrDoesPrint.h"
#include "reports/render/PrintJob.h"
#include "reports/ui/PaletteTag.h"
#include "reports/ui/PaperViewer.h"
#include "reports/ui/TbPaperView.h"
#include "support/ScreenFit.h"
#include "support/TransBox.h"
#include "workbook/MiscUndoManager.h"
#include "workbook/WorkbookMgr.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace vorn {

namespace {

// A window that asks before it closes.
class PanelWindow : public QWidget {
public:
    // Left empty, the window closes without asking.
    std::function<bool()> shouldClose;

protected:
    // Only a real close comes through here; hide() does not, so hiding a window never asks the
    // question.
    void closeEvent(QCloseEvent* event) override {
        if (shouldClose && !shouldClose()) event->ignore();
        else event->accept();
    }
};

// The one place that owns the shared panel: shared() fills it when empty, existing() only looks,
// and releaseShared() destroys the panel, so references from shared() end there.
std::unique_ptr<Report>& sharedSlot() {
    static std::unique_ptr<Report> panel;
    return panel;
}

// The print button's command: to the front workbook, with the report's
// name as its argument.
constexpr std::uint32_t kPrintReportTypeWord = 0x050000CBu;

// The title doubles as the object name unless the caller sets another. The parent is the
// connection's context, so the action cannot run after the window is gone.
QPushButton* button(const char* title, QWidget* parent, std::function<void()> action) {
    auto* b = new QPushButton(QString::fromUtf8(title), parent);
    b->setObjectName(QString::fromUtf8(title));
    QObject::connect(b, &QPushButton::clicked, parent, [action = std::move(action)] { action(); });
    return b;
}

}  // namespace

Report& Report::shared() {
    if (!sharedSlot()) sharedSlot() = std::make_unique<Report>();
    return *sharedSlot();
}

// Null when no panel has been made; unlike shared(), it does not make one.
Report* Report::existing() { return sharedSlot().get(); }

void Report::releaseShared() { sharedSlot().reset(); }

Report& Report::openPanelFrom(WorkbookMgr& mgr, Sheet* sheet, PanelCommandSender send) {
    Report& panel = shared();
    panel.openPanel(mgr, sheet, std::move(send));
    return panel;
}

Report::Report() {
    // A copy of the shared print settings, so the orientation menu changes only the panel's own.
    curInfo_ = PrintInfo::shared();
    // Must come first: the details window's options redraw the page made here, and updateButtons()
    // needs the buttons made here.
    buildWindow();
    buildDetailsWindow();
    buildGridPanel();
    observeWorkbook();
    updateButtons();
}

Report::~Report() {
    // Before the windows go, so that no notification can reach widgets already deleted.
    NotificationCenter::defaultCenter().removeObserver(this);
    // The report and details windows are made without a parent, so nothing else would delete them.
    delete gridPanel_;
    delete detailsWindow_;
    delete window_;
}

void Report::buildWindow() {
    auto* window = new PanelWindow;
    window_ = window;
    window->setObjectName(QStringLiteral("Report"));
    window->setWindowTitle(QStringLiteral("Report"));
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    // With the details window still showing, an edit may be in progress and needs its workbook, so
    // the panel forgets only when that window is hidden too.
    window->shouldClose = [this] {
        if (!detailsWindow_ || !detailsWindow_->isVisible()) forget();
        return true;
    };

    scroller_ = new QListWidget(window);
    scroller_->setObjectName(QStringLiteral("ReportList"));
    // Changes made by code raise this signal as well, which is why the methods that refill the
    // list block its signals: otherwise each refill could ask to save and load a report.
    connect(scroller_, &QListWidget::itemSelectionChanged, this, [this] { selectedACell(); });
    connect(scroller_, &QListWidget::itemDoubleClicked, this, [this] { editReport(); });

    addButton_ = button("Add", window, [this] { add(); });
    changeButton_ = button("Save", window, [this] { change(); });
    removeButton_ = button("Remove", window, [this] { remove(); });
    auto* duplicateButton = button("Duplicate", window, [this] { duplicate(); });
    auto* editButton = button("Edit...", window, [this] { editReport(); });
    // A command button, so it holds its command as every run button does;
    // a click still goes to the panel's own workbook.
    auto* printButton = new VornCommandButton(window);
    printButton->setType(kPrintReportTypeWord, "doPrintReport:");
    // Cuts only the connections whose receiver is the button itself; the one to print() has the
    // panel as its receiver.
    QObject::disconnect(printButton, &QPushButton::clicked, printButton, nullptr);
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    printButton->setText(QStringLiteral("Print"));
    printButton->setObjectName(QStringLiteral("PrintButton"));
    printButton_ = printButton;
    // The selected report's pages in a preview, through the same workbook.
    previewButton_ = button("Preview", window, [this] { preview(); });
    previewButton_->setObjectName(QStringLiteral("PreviewButton"));

    thePage_ = new TbPaperView;
    thePage_->setObjectName(QStringLiteral("ReportPage"));
    thePage_->figureScale(PrintInfo::shared().paperWidth, PrintInfo::shared().paperHeight, 1.0);
    // A change on the page of a loaded or new report is an unsaved edit,
    // so choosing another report offers to save it.
    thePage_->setOwner([this] {
        // With neither a new report nor a loaded one there is nothing to save, so changes on the
        // empty page are not marked.
        if (newReport_ || !loadedName_.empty()) editingReport_ = true;
    });
    // The page shows the report being edited as it prints, under its tags.
    thePage_->setSheetPageSource([this](PrintJob& job) {
        // Answers false, leaving the job as it was, while there is no workbook, sheet or print
        // range to lay out.
        Sheet* sheet = theSheet();
        if (!theMgr_ || !sheet || rangeList_.empty()) return false;
        // Kept in a member, so the report lives on after this call returns, until the next call
        // replaces it.
        pageReport_ = std::make_unique<ReportFormat>();
        suckOff(*pageReport_);
        job = reportFormatJob(*theMgr_, *sheet, *pageReport_);
        return true;
    });
    pageScrollView_ = new PaperViewer(window);
    // The page is made without a parent; the scroll area takes ownership here.
    pageScrollView_->setWidget(thePage_);
    scaleMenu_ = new QComboBox;
    scaleMenu_->setObjectName(QStringLiteral("ZoomMenu"));
    for (const char* title : {"25%", "50%", "75%", "100%", "125%", "150%", "200%", "400%"})
        scaleMenu_->addItem(QString::fromLatin1(title));
    // Set before the connection below, so the first value does not run setScale().
    scaleMenu_->setCurrentText(QStringLiteral("100%"));
    connect(scaleMenu_, &QComboBox::currentTextChanged, this, [this] { setScale(); });
    pageScrollView_->addScale(scaleMenu_);
    thePage_->setScaler(scaleMenu_);

    auto* gridButton = new QPushButton(QStringLiteral("Show Grid"), window);
    gridButton->setObjectName(QStringLiteral("GridSwitch"));
    connect(gridButton, &QPushButton::clicked, this, [this, gridButton] { thePage_->switchGrid(gridButton); });

    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(scroller_);
    for (QPushButton* b : {addButton_, changeButton_, removeButton_, duplicateButton, editButton,
                           static_cast<QPushButton*>(printButton_), previewButton_})
        listColumn->addWidget(b);

    auto* orientation = new QComboBox(window);
    orientation->setObjectName(QStringLiteral("Orientation"));
    orientation->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
    // activated comes only from the user's own choice, not from code that sets the menu.
    connect(orientation, &QComboBox::activated, this, [this](int landscape) {
        thePage_->takeOrientation(landscape);
        const PageLayout& page = thePage_->layout();
        // Read back from the page after it has turned, so the print settings follow what the page
        // holds: 792 by 612 gives orientation 1, while a square page gives 0.
        curInfo_.paperWidth = static_cast<float>(page.pageWid);
        curInfo_.paperHeight = static_cast<float>(page.pageHi);
        curInfo_.orientation = page.pageWid > page.pageHi ? 1 : 0;
    });

    auto* tools = new QHBoxLayout;
    tools->addWidget(orientation);
    tools->addWidget(button("100%", window, [this] { thePage_->set100(); }));
    tools->addWidget(gridButton);
    tools->addWidget(button("Grid...", window, [this] { openGridPanel(); }));
    tools->addWidget(button("Align to Grid", window, [this] { thePage_->alignToGrid(); }));
    tools->addWidget(button("Make Row", window, [this] { thePage_->makeRow(); }));
    tools->addWidget(button("Make Column", window, [this] { thePage_->makeColumn(); }));
    tools->addWidget(button("Bring to Front", window, [this] { thePage_->bringToFront(); }));
    tools->addWidget(button("Send to Back", window, [this] { thePage_->sendToBack(); }));
    tools->addWidget(button("Delete", window, [this] { clear(); }));
    tools->addWidget(button("Page Setup...", window, [this] { runPageLayout(); }));

    auto* pageColumn = new QVBoxLayout;
    pageColumn->addWidget(pageScrollView_, 1);
    pageColumn->addLayout(tools);

    auto* layout = new QHBoxLayout(window);
    layout->addLayout(listColumn);
    layout->addLayout(pageColumn, 1);
    window->resize(900, 640);
}

void Report::buildDetailsWindow() {
    auto* window = new PanelWindow;
    detailsWindow_ = window;
    window->setObjectName(QStringLiteral("ReportDetails"));
    window->setWindowTitle(QStringLiteral("Report Format"));
    window->shouldClose = [this] { return detailsShouldClose(); };

    name_ = new QLineEdit(window);
    name_->setObjectName(QStringLiteral("ReportName"));
    connect(name_, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    showGrid_ = new QCheckBox(QStringLiteral("Show Grid"), window);
    showTitles_ = new QCheckBox(QStringLiteral("Show Titles"), window);
    printAcross_ = new QCheckBox(QStringLiteral("Print Across"), window);
    ignorePage_ = new QCheckBox(QStringLiteral("Ignore Page Breaks"), window);
    for (QCheckBox* option : {showGrid_, showTitles_, printAcross_, ignorePage_})
        connect(option, &QCheckBox::toggled, this, [this] { thePage_->update(); });

    rangeModel_ = new QStandardItemModel(this);
    // Items the model creates by itself are cloned from this one, so they are of the same kind as
    // those added by hand.
    rangeModel_->setItemPrototype(new RyBrowserCell);
    rangeBrowser_ = new QListView(window);
    rangeBrowser_->setObjectName(QStringLiteral("RangeList"));
    rangeBrowser_->setModel(rangeModel_);
    rangeBrowser_->setItemDelegate(new RyBrowserCellDelegate(rangeBrowser_));
    rangeBrowser_->setEditTriggers(QAbstractItemView::DoubleClicked);
    // The view gets its selection model from setModel(), so this connection has to come after it.
    connect(rangeBrowser_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { selectRange(); });

    sizing_ = new QComboBox(window);
    sizing_->setObjectName(QStringLiteral("Sizing"));
    for (const char* title : {"Default Scale", "Fit to Width", "Fit to Page"}) sizing_->addItem(QString::fromLatin1(title));
    // Stays off until selectedACell() has run without the save prompt being refused.
    sizing_->setEnabled(false);
    connect(sizing_, &QComboBox::activated, this, [this] { setSizingTag(); });

    // Two rows, so that the window need not be wide for every caption to
    // show whole.
    auto* paletteContent = new QWidget;
    auto* paletteLayout = new QGridLayout(paletteContent);
    for (int type = kTagCellContents; type <= kTagTime; ++type) {
        auto* tag = new PaletteTag(type, paletteContent);
        palette_.push_back(tag);
        // Four tags to a row: type 5 goes to row 1, column 1.
        paletteLayout->addWidget(tag, type / 4, type % 4);
    }
    tagBox_ = new TransBox(window);
    tagBox_->setTitle(QStringLiteral("Tags"));
    tagBox_->setContentView(paletteContent);
    tagBox_->setMinimumHeight(paletteContent->sizeHint().height() + 24);

    auto* form = new QVBoxLayout(window);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Name:"), window));
    nameRow->addWidget(name_, 1);
    form->addLayout(nameRow);
    auto* switches = new QHBoxLayout;
    for (QCheckBox* s : {showGrid_, showTitles_, printAcross_, ignorePage_}) switches->addWidget(s);
    form->addLayout(switches);
    form->addWidget(new QLabel(QStringLiteral("Print Ranges"), window));
    form->addWidget(rangeBrowser_, 1);
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(button("New Range", window, [this] { newRange(); }));
    rangeRow->addWidget(button("Remove Range", window, [this] { removeRange(); }));
    rangeRow->addWidget(sizing_);
    form->addLayout(rangeRow);
    form->addWidget(tagBox_);
    auto* endRow = new QHBoxLayout;
    endRow->addStretch(1);
    endRow->addWidget(button("Cancel", window, [this] { cancelReport(); }));
    // Runs the same change() as the main window's Save button.
    QPushButton* save = button("OK", window, [this] { change(); });
    save->setDefault(true);
    endRow->addWidget(save);
    form->addLayout(endRow);
}

// Null when the palette has no tag of this type.
PaletteTag* Report::paletteTag(int type) const {
    for (PaletteTag* tag : palette_)
        if (tag->getType() == type) return tag;
    return nullptr;
}

void Report::observeWorkbook() {
    NotificationCenter& centre = NotificationCenter::defaultCenter();
    // Workbooks other than the panel's own can announce themselves too, so each callback compares
    // the sender with theMgr_ before it acts.
    centre.addObserver(this, "VornWorkbookWillClose", nullptr, [this](const Notification& note) {
        if (theMgr_ && note.sender == theMgr_) hidePanel();
    });
    // A removed sheet is announced by the change of sheet that follows it.
    for (const char* name : {"VornDidChangeSheet", "VornDidChangeWorkbook"})
        centre.addObserver(this, name, nullptr, [this](const Notification& note) {
            // The sheet is looked up afresh by its key; when it is no longer found, the panel has
            // nothing to show and hides.
            if (theMgr_ && note.sender == theMgr_ && !theSheet()) hidePanel();
        });
}

void Report::openPanel(WorkbookMgr& mgr, Sheet* sheet, PanelCommandSender send) {
    // An empty sender keeps the one given earlier.
    if (send) send_ = std::move(send);
    // Compared before theMgr_ is overwritten, or a change of workbook would go unnoticed.
    const bool otherBook = theMgr_ != &mgr;
    theMgr_ = &mgr;
    thePage_->setUndoManager(&mgr.undoMgr());
    const std::optional<std::uint16_t> key = sheet ? std::optional<std::uint16_t>(sheet->sheetKey) : std::nullopt;
    // The same workbook and sheet need no reload, so an edit in progress survives a second
    // opening. After forget() theMgr_ is null, so the next opening does reload.
    if (otherBook || key != sheetKey_) {
        sheetKey_ = key;
        reload();
    }
    // Where the user left it stays; a first showing fits on the screen.
    if (!window_->isVisible()) keepOnScreen(*window_);
    window_->show();
    window_->raise();
    thePage_->setFocus();
    isOpen_ = true;
}

void Report::setSheet(WorkbookMgr& mgr, Sheet* sheet) {
    // A closed panel follows nothing; openPanel() sets the workbook and sheet when it is next
    // shown.
    if (!isOpen_) return;
    const bool otherBook = theMgr_ != &mgr;
    theMgr_ = &mgr;
    thePage_->setUndoManager(&mgr.undoMgr());
    const std::optional<std::uint16_t> key = sheet ? std::optional<std::uint16_t>(sheet->sheetKey) : std::nullopt;
    if (otherBook || key != sheetKey_) {
        sheetKey_ = key;
        reload();
    }
}

// Found by key on each call instead of kept as a pointer, so a removed sheet cannot leave the
// panel holding a dead one.
Sheet* Report::theSheet() const {
    if (!theMgr_ || !sheetKey_) return nullptr;
    return theMgr_->getSheetForKey(*sheetKey_);
}

void Report::forget() {
    isOpen_ = false;
    theMgr_ = nullptr;
    sheetKey_.reset();
    // The undo manager belongs to the workbook, so the page must let go of it together with
    // theMgr_.
    thePage_->setUndoManager(nullptr);
    // What was shown belongs to a workbook the panel no longer knows.
    scroller_->blockSignals(true);
    // Unblocked, clearing a selected row would run selectedACell() and its save prompt while the
    // panel is closing.
    scroller_->clear();
    scroller_->blockSignals(false);
    editingReport_ = false;
    newReport_ = false;
    // Runs after the list is empty, so print and preview lose their report name and are switched
    // off.
    updateButtons();
}

// Hides instead of closing, so no save question is asked: the workbook is going away or its sheet
// is gone. As hiding skips shouldClose, forget() is called here.
void Report::hidePanel() {
    if (detailsWindow_) detailsWindow_->hide();
    if (gridPanel_) gridPanel_->hide();
    if (window_) window_->hide();
    forget();
}

void Report::close() {
    // The details window goes first and may refuse. If it closes, the main window sees it hidden
    // and forgets the workbook; if it stays, the workbook is kept for it.
    if (detailsWindow_) detailsWindow_->close();
    if (window_) window_->close();
}

std::optional<std::string> Report::selectedName() const {
    const QList<QListWidgetItem*> selected = scroller_->selectedItems();
    if (selected.isEmpty()) return std::nullopt;
    return selected.front()->text().toStdString();
}

// Rebuilds the list from the workbook's reports and empties the page, name, options and ranges. No
// report is selected or loaded afterwards, so callers that want one pick it themselves.
void Report::reload() {
    scroller_->blockSignals(true);
    scroller_->clear();
    if (theMgr_)
        for (int i = 0; i < numReports(theMgr_->document()); ++i)
            scroller_->addItem(QString::fromStdString(getReportNumber(theMgr_->document(), i)));
    scroller_->blockSignals(false);
    thePage_->cleanSelf();
    thePage_->resetMargins();
    for (QCheckBox* s : {showGrid_, showTitles_, printAcross_, ignorePage_}) s->setChecked(false);
    name_->clear();
    loadedName_.clear();
    updateButtons();
    rangeList_.clear();
    reloadRanges();
    // Cleared last, so that a mark set by the page's owner callback during the steps above does
    // not outlast the reload. Callers that start an edit must set it after this call.
    editingReport_ = false;
}

void Report::updateButtons() {
    const std::optional<std::string> selected = selectedName();
    addButton_->setEnabled(true);
    changeButton_->setEnabled(selected.has_value());
    removeButton_->setEnabled(selected.has_value());
    // The name goes to the button twice: print() tests the property, and setSendArg() gives it to
    // the command itself. A report named Sales shows as "Print:Sales".
    if (selected) {
        printButton_->setText(QStringLiteral("Print:") + QString::fromStdString(*selected));
        printButton_->setProperty("sendArg", QString::fromStdString(*selected));
        printButton_->setSendArg(*selected);
        printButton_->setEnabled(true);
        previewButton_->setProperty("sendArg", QString::fromStdString(*selected));
        previewButton_->setEnabled(true);
    } else {
        printButton_->setText(QStringLiteral("Print"));
        printButton_->setProperty("sendArg", QVariant());
        printButton_->setSendArg(std::nullopt);
        printButton_->setEnabled(false);
        previewButton_->setProperty("sendArg", QVariant());
        previewButton_->setEnabled(false);
    }
}

bool Report::isKey() const {
    return (window_ && window_->isActiveWindow()) || (detailsWindow_ && detailsWindow_->isActiveWindow());
}

// True means the command was dealt with here, even if only by a beep; false means the name is not
// one the panel handles. Undo and redo also answer false when there is no workbook.
bool Report::performCommand(const std::string& name, QObject*) {
    if (name == "clear:") thePage_->clear();
    else if (name == "cut:" || name == "copy:" || name == "paste:") Environment::shared().beep();
    else if (name == "bringToFront:") thePage_->bringToFront();
    else if (name == "sendToBack:") thePage_->sendToBack();
    else if ((name == "undo:" || name == "redo:") && theMgr_) {
        if (name == "undo:") theMgr_->undoMgr().undo();
        else theMgr_->undoMgr().redo();
    } else return false;
    return true;
}

void Report::print() {
    const QString name = printButton_->property("sendArg").toString();
    // Without an argument the button sends nothing.
    if (name.isEmpty() || !send_) return;
    // Nothing is printed here: the receiver gets the button, which carries the report's name.
    send_("doPrintReport:", printButton_);
}

void Report::preview() {
    if (previewButton_->property("sendArg").toString().isEmpty() || !send_) return;
    send_("doPreviewReport:", previewButton_);
}

// Changes only the list's choice. With the signals blocked selectedACell() does not run, so
// callers load the report themselves; a name that is not found leaves nothing selected.
void Report::selectReportNamed(const std::string& name) {
    const QList<QListWidgetItem*> found = scroller_->findItems(QString::fromStdString(name), Qt::MatchExactly);
    scroller_->blockSignals(true);
    scroller_->clearSelection();
    if (!found.isEmpty()) {
        scroller_->setCurrentItem(found.front());
        found.front()->setSelected(true);
    }
    scroller_->blockSignals(false);
}

void Report::selectedACell() {
    // Read before the prompt, since saving may rebuild the list and lose the choice.
    const std::optional<std::string> selected = selectedName();
    // False means the user did not let the current edit go, so the new choice is undone and
    // nothing is loaded.
    if (!savePrompt()) {
        // The edit stays; so does the list's former choice.
        selectReportNamed(loadedName_);
        return;
    }
    editingReport_ = false;
    newReport_ = false;
    if (theMgr_ && selected) {
        // The prompt may have saved into the table: reload the list first.
        scroller_->blockSignals(true);
        scroller_->clear();
        for (int i = 0; i < numReports(theMgr_->document()); ++i)
            scroller_->addItem(QString::fromStdString(getReportNumber(theMgr_->document(), i)));
        scroller_->blockSignals(false);
        selectReportNamed(*selected);
        // Looked up only now, after the prompt, because a save may have changed the table the
        // pointer leads into.
        if (const ReportFormat* report = findReport(theMgr_->document(), *selected)) blastOn(*report);
    }
    sizing_->setEnabled(true);
    updateButtons();
}

void Report::editReport() {
    newReport_ = false;
    // Opening the details counts as an edit at once, before anything is changed.
    editingReport_ = true;
    detailsWindow_->show();
    detailsWindow_->raise();
    // With the whole name selected, typing replaces it.
    name_->selectAll();
    name_->setFocus();
}

void Report::add() {
    // Refusing the prompt leaves the current edit and the list untouched.
    if (!savePrompt()) return;
    newReport_ = true;
    thePage_->cleanSelf();
    detailsWindow_->show();
    detailsWindow_->raise();
    scroller_->blockSignals(true);
    scroller_->clearSelection();
    scroller_->blockSignals(false);
    reload();
    // Has to follow reload(), which clears the mark; newReport_ is not touched there and may be
    // set earlier.
    editingReport_ = true;
    name_->setFocus();
    scaleMenu_->blockSignals(true);
    scaleMenu_->setCurrentText(QStringLiteral("100%"));
    scaleMenu_->blockSignals(false);
}

void Report::remove() {
    if (const std::optional<std::string> selected = selectedName(); selected && theMgr_)
        deleteReport(*theMgr_, *selected);
    // Runs even if nothing was selected or deleted, so the page and details are emptied in either
    // case.
    reload();
}

void Report::duplicate() {
    if (const std::optional<std::string> selected = selectedName(); selected && theMgr_) {
        const std::string copy = duplicateReport(*theMgr_, *selected);
        reload();
        // The copy's row exists only after the reload, and selecting it raises no signal, so the
        // copy is then loaded by hand.
        selectReportNamed(copy);
        if (const ReportFormat* report = findReport(theMgr_->document(), copy)) blastOn(*report);
    }
    updateButtons();
}

void Report::cancelReport() {
    editingReport_ = false;
    reload();
    // Hidden, not closed, so detailsShouldClose() is not asked about an edit that was just
    // dropped.
    detailsWindow_->hide();
}

}  // namespace vorn
