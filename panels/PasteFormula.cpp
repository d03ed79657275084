/*
 * Assembles a formula in a text box from listed names, operator buttons and ranges selected in
 * sheets, then enters its first line through the workbook's sheet view. Choosing a category
 * refills the name list, and choosing a name shows its description. The text box drives the rest:
 * whenever its text counts as a builder formula, the workbook's entry field is told that the
 * builder is editing, and toldEditing_ remembers this so it can be told again when editing ends.
 * The workbook pointer is dropped when its closing is announced.
 */
#include "panels/PasteFormula.h"

#include "engine/Sheet.h"
#include "panels/FormulaBuilderNames.h"
#include "panels/PanelFrame.h"
#include "panels/WorkbookViews.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/AlertPanel.h"
#include "platform/kit/ResourceLocator.h"
#include "support/ResourceStrings.h"
#include "view/SheetView.h"
#include "view/TbEditView.h"
#include "workbook/WorkbookMgr.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vorn {

namespace {

std::unique_ptr<PasteFormula>& sharedPanel() {
    static std::unique_ptr<PasteFormula> panel;
    return panel;
}

// The button row: an odd tag inserts the title as it reads, an even tag a
// placeholder the user replaces.
struct BuilderButton {
    const char* title;
    int tag;
};

// The order here is the order on screen, seven to a row, so the second row begins with the comma.
constexpr BuilderButton kButtons[] = {
    {"+", 1},      {"-", 3},     {"*", 5},    {"/", 7},     {"^", 9},    {"(", 11},     {")", 13},
    {",", 15},     {":", 17},    {"=", 19},   {"number", 2}, {"range", 4}, {"text", 6}, {"value", 8},
};

}  // namespace

PasteFormula& PasteFormula::openPanel() {
    std::unique_ptr<PasteFormula>& panel = sharedPanel();
    if (!panel) panel.reset(new PasteFormula());
    if (!panel->hasOpened_) panel->firstOpening();
    panel->show();
    panel->raise();
    panel->activateWindow();
    return *panel;
}

PasteFormula* PasteFormula::existing() { return sharedPanel().get(); }

// Does nothing before the panel exists, so a workbook passed earlier is not remembered.
void PasteFormula::setSheetInBook(Sheet* sheet, WorkbookMgr* book) {
    if (PasteFormula* panel = existing()) panel->setSheet(sheet, book);
}

void PasteFormula::destroyShared() { sharedPanel().reset(); }

PasteFormula::PasteFormula() : QWidget(nullptr, Qt::Tool) {
    setObjectName(QStringLiteral("VornPasteFormula"));
    setWindowTitle(QStringLiteral("Formula Builder"));
    auto* column = new QVBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    column->addWidget(splitter, 1);

    auto* top = new QWidget(splitter);
    auto* topLayout = new QVBoxLayout(top);
    typeMenu_ = new QComboBox(top);
    typeMenu_->addItems({QStringLiteral("Names"), QStringLiteral("@Names")});
    // Index 1 is the row lotusOrExcel tests for. Setting it in code does not fire activated, so
    // the lists stay empty until firstOpening fills them.
    typeMenu_->setCurrentIndex(1);
    topLayout->addWidget(typeMenu_);
    auto* lists = new QHBoxLayout();
    functionTypes_ = new QListWidget(top);
    list_ = new QListWidget(top);
    lists->addWidget(functionTypes_, 1);
    lists->addWidget(list_, 2);
    topLayout->addLayout(lists, 1);
    exampleView_ = new QTextEdit(top);
    exampleView_->setReadOnly(true);
    exampleView_->setMaximumHeight(60);
    topLayout->addWidget(exampleView_);
    splitter->addWidget(top);

    auto* bottom = new QWidget(splitter);
    auto* bottomLayout = new QVBoxLayout(bottom);
    auto* row = new QGridLayout();
    int index = 0;
    for (const BuilderButton& entry : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(entry.title), bottom);
        button->setProperty("tag", entry.tag);
        button->setAutoDefault(false);
        row->addWidget(button, index / 7, index % 7);
        ++index;
        buttons_.push_back(button);
        QObject::connect(button, &QPushButton::clicked, this, [this, button] { addToFormula(button); });
    }
    bottomLayout->addLayout(row);
    formulaText_ = new QPlainTextEdit(bottom);
    bottomLayout->addWidget(formulaText_, 1);
    auto* actions = new QHBoxLayout();
    actions->addStretch(1);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), bottom);
    useButton_ = new QPushButton(QStringLiteral("Use"), bottom);
    actions->addWidget(cancelButton_);
    actions->addWidget(useButton_);
    bottomLayout->addLayout(actions);
    splitter->addWidget(bottom);

    QObject::connect(typeMenu_, &QComboBox::activated, this, [this] { lotusOrExcel(); });
    QObject::connect(functionTypes_, &QListWidget::currentRowChanged, this, [this] { changeList(); });
    QObject::connect(list_, &QListWidget::currentRowChanged, this, [this] { selectedItem(); });
    QObject::connect(list_, &QListWidget::itemDoubleClicked, this, [this] { pasteItem(); });
    QObject::connect(useButton_, &QPushButton::clicked, this, [this] { useFormula(); });
    QObject::connect(cancelButton_, &QPushButton::clicked, this, [this] { cancel(); });
    // The check is also what tells the entry field, so typing by hand has the same effect as using
    // the buttons.
    QObject::connect(formulaText_, &QPlainTextEdit::textChanged, this, [this] {
        if (editingAFormula()) isEditing_ = true;
    });

    keepPanelFrame(this, "VornPasteFormula");

    NotificationCenter& centre = NotificationCenter::defaultCenter();
    centre.addObserver(this, "VornSelectionDidChange", nullptr, [this](const Notification& note) {
        if (const std::string* range = note.info<std::string>("NewSelection")) newSelection(note.sender, *range);
    });
    centre.addObserver(this, "VornWorkbookWillClose", nullptr,
                       [this](const Notification& note) { workbookWillClose(note.sender); });
}

// The observers capture this, so they must be gone before the panel is.
PasteFormula::~PasteFormula() { NotificationCenter::defaultCenter().removeObserver(this); }

void PasteFormula::firstOpening() {
    const auto directory = resourceDirectory();
    nameStrings_ = readStringTable(directory, "FormulaNames");
    aboutStrings_ = readStringTable(directory, "FormulaDescriptions");
    isLotus_ = true;
    type_ = 0;
    tellEntryField(false);
    hasOpened_ = true;
    lotusOrExcel();
}

// The old workbook's entry field is told first, because tellEntryField finds the field through
// wrkbookMgr_; after the switch it would reach the new workbook and leave the old field in builder
// mode.
void PasteFormula::setSheet(Sheet*, WorkbookMgr* book) {
    if (book != wrkbookMgr_ && toldEditing_) tellEntryField(false);
    wrkbookMgr_ = book && WorkbookMgr::isOpen(book) ? book : nullptr;
}

// The sender is compared as an address only. The flag is cleared directly, without reaching for
// the entry field of a closing workbook.
void PasteFormula::workbookWillClose(const void* book) {
    if (book != wrkbookMgr_) return;
    wrkbookMgr_ = nullptr;
    toldEditing_ = false;
}

TbEditView* PasteFormula::entryField() const {
    SheetView* view = sheetViewOf(wrkbookMgr_);
    return view ? view->theEditField() : nullptr;
}

// The flag becomes true only if there was a field to tell, so with no view open a later
// editingAFormula tries again.
void PasteFormula::tellEntryField(bool editing) {
    if (TbEditView* field = entryField()) field->setFormulaBuilderIsEditing(editing);
    toldEditing_ = editing && entryField();
}

void PasteFormula::lotusOrExcel() {
    isLotus_ = typeMenu_->currentIndex() == 1;
    // Clearing and selecting would each fire changeList on a half-built list; with signals blocked
    // it runs once, at the end.
    functionTypes_->blockSignals(true);
    functionTypes_->clear();
    for (const std::string& title : formulaBuilderRows(isLotus_))
        functionTypes_->addItem(QString::fromStdString(title));
    functionTypes_->setCurrentRow(0);
    functionTypes_->blockSignals(false);
    changeList();
}

void PasteFormula::changeList() {
    const QListWidgetItem* chosen = functionTypes_->currentItem();
    const int category = chosen ? formulaBuilderCategory(chosen->text().toStdString()) : -1;
    // With nothing chosen or an unknown title the previous category stays, and its names are
    // loaded again.
    if (category >= 0) type_ = category;
    reloadNames();
}

void PasteFormula::reloadNames() {
    names_ = formulaBuilderNames(type_);
    exampleView_->clear();
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(names_.size()));
    for (const std::string& name : names_) {
        const auto found = nameStrings_.find(name);
        // A name missing from the string table is shown as it is.
        shown.push_back(QString::fromStdString(found != nameStrings_.end() ? found->second : name));
    }
    list_->blockSignals(true);
    list_->clear();
    list_->addItems(shown);
    // The first row becomes current with signals blocked, so no description appears until the
    // current row changes.
    if (!shown.isEmpty()) list_->setCurrentRow(0);
    list_->blockSignals(false);
    exampleView_->clear();
}

void PasteFormula::selectedItem() {
    const QListWidgetItem* item = list_->currentItem();
    if (!item) {
        exampleView_->clear();
        return;
    }
    const std::string text = item->text().toStdString();
    // The description is looked up by the shown text up to its first parenthesis, so "NAME(x)"
    // looks up "NAME"; without a parenthesis the whole text is the key.
    const std::string key = text.substr(0, text.find('('));
    const auto found = aboutStrings_.find(key);
    exampleView_->setPlainText(found != aboutStrings_.end() ? QString::fromStdString(found->second) : QString());
}

void PasteFormula::pasteItem() {
    const QListWidgetItem* item = list_->currentItem();
    if (!item) {
        Environment::shared().beep();
        return;
    }
    // Goes in at the cursor and replaces any selected text, which is how a marked placeholder gets
    // filled.
    formulaText_->insertPlainText(item->text());
}

void PasteFormula::addToFormula(QPushButton* button) {
    const QString title = button->text();
    const int tag = button->property("tag").toInt();
    // Tag 1 inserts "+" as it is; tag 4 inserts " #range# ", spaces included.
    formulaText_->insertPlainText(tag % 2 != 0 ? title : QStringLiteral(" #%1# ").arg(title));
    if (!isEditing_) {
        isEditing_ = true;
        editingAFormula();
    }
}

// More than a test: the first time the text qualifies, it also tells the entry field. Callers
// should expect that side effect.
bool PasteFormula::editingAFormula() {
    if (!isBuilderFormula(formulaText_->toPlainText().toStdString())) return false;
    if (!toldEditing_) tellEntryField(true);
    return true;
}

void PasteFormula::insertInFormula(const std::string& text) {
    if (editingAFormula()) formulaText_->insertPlainText(QString::fromStdString(text));
}

// The sender is used only once knownSheetView has matched it to a view. editingAFormula comes last
// so that its side effect is skipped for other senders. For a path /tmp/a, sheet S and range A1:B3
// the text is [/tmp/a]"S"!A1:B3; a sheet without a name leaves the quotes empty.
void PasteFormula::newSelection(const void* sender, const std::string& range) {
    SheetView* view = knownSheetView(sender);
    if (!view || !view->theMgr() || !view->sheet() || !editingAFormula()) return;
    const char* sheetName = view->theMgr()->getNameForKey(view->sheet()->sheetKey);
    insertInFormula("[" + view->theMgr()->pathName() + "]\"" + (sheetName ? sheetName : "") + "\"!" + range);
}

// Both failures return before anything is changed, so the typed text is kept.
void PasteFormula::useFormula() {
    if (!editingAFormula()) {
        runAlert("Formula Error", "Invalid Formula");
        return;
    }
    SheetView* view = sheetViewOf(wrkbookMgr_);
    if (!view) {
        Environment::shared().beep();
        return;
    }
    const std::string whole = formulaText_->toPlainText().toStdString();
    // Only the first line is entered: "=1+2", a line break and "+3" enters "=1+2". Without a break
    // the whole text is used.
    const std::string line = whole.substr(0, whole.find_first_of("\r\n"));
    // Builder mode ends before the line is entered, so the entry field is not still marked as
    // being edited from here.
    tellEntryField(false);
    view->forceEnter(line.c_str());
    formulaText_->clear();
    // Reset after the clear, because clearing fires textChanged and its handler can set this flag.
    isEditing_ = false;
    toldEditing_ = false;
}

// Hides the panel without destroying it, so the next opening keeps the loaded tables and the
// chosen category.
void PasteFormula::cancel() {
    isEditing_ = false;
    tellEntryField(false);
    formulaText_->clear();
    hide();
}

}  // namespace vorn
