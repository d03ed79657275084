/*
 * Lists a workbook's labels and lets the user add, change, delete and go to them. The fields are
 * refilled when the workbook changes or a label is chosen, and each edit runs updateButtons, whose
 * enabled states addName and updateName check before acting. readAddress turns the range text into
 * sorted, bounds-checked addresses for these actions. A range can also be picked in a sheet: when
 * the inspector window loses activation with a valid reference selected in the range field, the
 * panel observes selection changes, takes the next one into the field and stops observing.
 */
#include "panels/LabelPanel.h"

#include "engine/AddressMoves.h"
#include "engine/FormulaTextScan.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "engine/SheetReference.h"
#include "panels/InspectorController.h"
#include "panels/WorkbookViews.h"
#include "platform/kit/AlertPanel.h"
#include "view/SheetView.h"
#include "workbook/Label.h"
#include "workbook/WorkbookListener.h"
#include "workbook/WorkbookMgr.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

std::unique_ptr<LabelPanel>& sharedPanel() {
    static std::unique_ptr<LabelPanel> panel;
    return panel;
}

}  // namespace

// Writes one address when second is none or equals first, otherwise a range. With the sheet name
// Costs, the result is "Costs"! followed by that text, quotes included; a null sheetName leaves
// the prefix out.
std::string labelReferenceText(const std::string* sheetName, CellAddress first, CellAddress second) {
    std::string range;
    if (second.isNone() || first == second)
        adToStr(first, range);
    else
        rangeToStr(first, second, range);
    if (!sheetName) return range;
    return "\"" + *sheetName + "\"!" + range;
}

LabelPanel& LabelPanel::openPanel() {
    std::unique_ptr<LabelPanel>& panel = sharedPanel();
    if (!panel) panel.reset(new LabelPanel());
    panel->showInInspector();
    return *panel;
}

// Gives the panel its sheet without showing it, while openPanel shows it without touching the
// sheet. Either may come first, since both make the panel when there is none.
LabelPanel& LabelPanel::setSheetAndMgr(Sheet* sheet, WorkbookMgr* mgr) {
    std::unique_ptr<LabelPanel>& panel = sharedPanel();
    if (!panel) panel.reset(new LabelPanel());
    panel->setSheet(sheet, mgr);
    return *panel;
}

LabelPanel* LabelPanel::existing() { return sharedPanel().get(); }

void LabelPanel::reloadShared() {
    if (LabelPanel* panel = existing()) panel->reload();
}

void LabelPanel::hidePanel() {
    if (LabelPanel* panel = existing()) panel->close();
}

void LabelPanel::destroyShared() { sharedPanel().reset(); }

LabelPanel::LabelPanel() {
    setObjectName(QStringLiteral("LabelPanel"));
    auto* column = new QVBoxLayout(this);
    scroller_ = new QListWidget(this);
    scroller_->setSelectionMode(QAbstractItemView::SingleSelection);
    column->addWidget(scroller_, 1);
    auto* fields = new QFormLayout();
    nameField_ = new QLineEdit(this);
    addressField_ = new QLineEdit(this);
    fields->addRow(QStringLiteral("Name:"), nameField_);
    fields->addRow(QStringLiteral("Range:"), addressField_);
    column->addLayout(fields);
    growSwitch_ = new QCheckBox(QStringLiteral("Grow"), this);
    column->addWidget(growSwitch_);
    auto* buttons = new QGridLayout();
    addButton_ = new QPushButton(QStringLiteral("Add"), this);
    updateButton_ = new QPushButton(QStringLiteral("Update"), this);
    deleteButton_ = new QPushButton(QStringLiteral("Delete"), this);
    gotoButton_ = new QPushButton(QStringLiteral("Go To"), this);
    buttons->addWidget(addButton_, 0, 0);
    buttons->addWidget(updateButton_, 0, 1);
    buttons->addWidget(deleteButton_, 1, 0);
    buttons->addWidget(gotoButton_, 1, 1);
    column->addLayout(buttons);

    QObject::connect(addButton_, &QPushButton::clicked, this, [this] { addName(); });
    QObject::connect(updateButton_, &QPushButton::clicked, this, [this] { updateName(); });
    QObject::connect(deleteButton_, &QPushButton::clicked, this, [this] { deleteName(); });
    QObject::connect(gotoButton_, &QPushButton::clicked, this, [this] { gotoRange(); });
    QObject::connect(scroller_, &QListWidget::itemClicked, this, [this] { selectedACell(); });
    QObject::connect(scroller_, &QListWidget::itemDoubleClicked, this, [this] { doubleGoto(); });
    // textChanged also fires when the code itself sets the text, so loading a field refreshes the
    // buttons too. It stays silent if the text is unchanged, which is why the methods that change
    // the list or its selection call updateButtons themselves.
    QObject::connect(nameField_, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    QObject::connect(addressField_, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    // Editing the address field makes it the field a picked range goes to.
    addressField_->installEventFilter(this);
    updateButtons();
}

LabelPanel::~LabelPanel() {
    // The observer's lambda holds this, so it must be removed before the panel goes; a later
    // selection change would otherwise call into a destroyed panel.
    stopPicking();
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
}

void LabelPanel::showInInspector() {
    InspectorController& controller = InspectorController::shared();
    QWidget* window = InspectorController::inspectorWindow();
    // The window is a different one if the controller was dropped and made again. The filter moves
    // along with it, and showing the page repeatedly does not install it anew.
    if (watchedWindow_ != window) {
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = window;
        window->installEventFilter(this);
    }
    windowOpen_ = true;
    controller.showPage(this, this, "Label Inspector");
}

// Serves two watched objects. Focus entering the address field marks it as the target for a picked
// range. Deactivation of the inspector window counts only while this panel is the page in the box,
// because other pages share that window. The events are passed on, not consumed.
bool LabelPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == addressField_ && event->type() == QEvent::FocusIn) rememberedField_ = addressField_;
    if (watched == watchedWindow_ && event->type() == QEvent::WindowDeactivate &&
        InspectorController::existing() && InspectorController::existing()->contentView() == this)
        windowDidResignKey();
    return QWidget::eventFilter(watched, event);
}

void LabelPanel::close() {
    if (windowOpen_) InspectorController::close();
    windowOpen_ = false;
    stopPicking();
    setSheet(nullptr, nullptr);
}

void LabelPanel::sheetChanged() {
    // Switching sheets within a workbook only changes the sheet; another
    // workbook (or none, once it closed) resets the fields.
    if (mgr() == shownBook_ && mgr()) return;
    // Reached for a different workbook, and also with no workbook even if shownBook_ was already
    // null, so a closed workbook still ends picking and empties the fields.
    shownBook_ = mgr();
    if (!mgr()) stopPicking();
    resetFields();
}

void LabelPanel::reload() { resetFields(); }

std::string LabelPanel::sheetNameOf(std::uint16_t key) const {
    const char* name = mgr() ? mgr()->getNameForKey(key) : nullptr;
    return name ? std::string(name) : std::string();
}

// Puts the panel into its state for a new label: no name, the current sheet's range, grow off.
// Reloading the list drops its selection, so updateButtons has to come last to turn Update and
// Delete off.
void LabelPanel::resetFields() {
    nameField_->clear();
    Sheet* current = sheet();
    if (current) {
        CellAddress start, end;
        current->getCurrentRange(&start, &end);
        const std::string name = sheetNameOf(current->sheetKey);
        addressField_->setText(QString::fromStdString(labelReferenceText(&name, start, end)));
    } else {
        addressField_->clear();
    }
    growSwitch_->setChecked(false);
    reloadList();
    updateButtons();
}

void LabelPanel::reloadList() {
    scroller_->clear();
    if (!mgr()) return;
    QStringList names;
    const std::vector<std::string> all = mgr()->getLabels().labelNames();
    names.reserve(static_cast<qsizetype>(all.size()));
    for (const std::string& name : all) names.push_back(QString::fromStdString(name));
    scroller_->addItems(names);
}

std::string LabelPanel::selectedLabel() const {
    const QListWidgetItem* item = scroller_->currentItem();
    // A list widget can have a current item that is not selected, so both are tested. Callers take
    // the empty string to mean that no label is chosen.
    if (!item || !item->isSelected()) return {};
    return item->text().toStdString();
}

// Yields nothing without a sheet, for text that does not resolve, or for a range outside its
// sheet. The key comes from the parsed text, so the range may lie on a sheet other than the
// current one. alert is false where the check must stay silent, as in updateButtons, which runs on
// every edit.
std::optional<LabelPanel::Reference> LabelPanel::readAddress(bool alert) const {
    Sheet* current = sheet();
    if (!current) return std::nullopt;
    Reference reference;
    const std::string text = addressField_->text().toStdString();
    if (isValidAddress(text, reference.first, reference.second, reference.key, current) != kReferenceResolved) {
        if (alert) runAlert("Label Error", "Invalid address given");
        return std::nullopt;
    }
    if (reference.second.isNone()) reference.second = reference.first;
    // The bounds test below looks only at second, so it relies on the larger row and column being
    // there after sorting.
    sortRange(reference.first, reference.second);
    // A corner past the sheet's last row or column names cells the sheet
    // does not have ("ZZZZZ1" on a sheet of a few columns).
    const Sheet* target = mgr()->getSheetForKey(reference.key);
    const GlobalFormat* extent = target ? const_cast<Sheet*>(target)->getGlobalFormat() : nullptr;
    // Whole rows and columns reach maxCoord and are kept.
    const auto outside = [](std::uint32_t coordinate, int count) {
        // Coordinates count from 0: with 100 rows, 99 is the last one accepted and 100 is outside.
        // maxCoord is exempt although it is far beyond the count.
        return coordinate != static_cast<std::uint32_t>(maxCoord) && coordinate >= static_cast<std::uint32_t>(count);
    };
    if (!extent || outside(rowOfAddress(reference.second), extent->numRows) ||
        outside(colOfAddress(reference.second), extent->numCols)) {
        if (alert) runAlert("Label Error", "Invalid address given");
        return std::nullopt;
    }
    return reference;
}

// Add needs a valid label name and a sheet; Update needs a chosen label as well. Delete depends
// only on the choice and the workbook, and Go To only on the address, so a range can be visited
// without naming it.
void LabelPanel::updateButtons() {
    const std::string name = nameField_->text().toStdString();
    const bool nameOk = !name.empty() && isLabel(name.c_str()) > 0;
    const bool selected = !selectedLabel().empty();
    addButton_->setEnabled(nameOk && sheet());
    updateButton_->setEnabled(nameOk && selected && sheet());
    deleteButton_->setEnabled(selected && mgr());
    gotoButton_->setEnabled(readAddress(false).has_value());
}

// Leaves the fields untouched when the workbook has no label of that name.
void LabelPanel::loadLabel(const std::string& name) {
    CellAddress first, last;
    std::uint16_t key = 0;
    int grow = 0;
    if (!mgr() || !mgr()->findLabelNamed(name, first, last, key, grow)) return;
    nameField_->setText(QString::fromStdString(name));
    // A label whose sheet is gone shows its range alone.
    const bool hasSheet = mgr()->getSheetForKey(key) != nullptr;
    const std::string sheetName = sheetNameOf(key);
    addressField_->setText(
        QString::fromStdString(labelReferenceText(hasSheet ? &sheetName : nullptr, first, last)));
    growSwitch_->setChecked(grow != 0);
    updateButtons();
}

void LabelPanel::selectedACell() {
    const std::string name = selectedLabel();
    if (!name.empty()) loadLabel(name);
}

void LabelPanel::addName() {
    // The button's state stands for the preconditions, a valid name and a sheet, so a direct call
    // is held to them as well.
    if (!addButton_->isEnabled()) return;
    const std::optional<Reference> reference = readAddress(true);
    if (!reference) return;
    mgr()->addLabel(nameField_->text().toStdString(), reference->first, reference->second, reference->key,
                    growSwitch_->isChecked() ? 1 : 0);
    nameField_->clear();
    CellAddress start, end;
    WorkbookListener* view = mgr()->listener();
    // Refills the range for the next label from the view's live selection. The sheet's own current
    // range is used when there is no listener or it reports no selection.
    if (!view || !view->currentSelection(start, end)) sheet()->getCurrentRange(&start, &end);
    const std::string name = sheetNameOf(sheet()->sheetKey);
    addressField_->setText(QString::fromStdString(labelReferenceText(&name, start, end)));
    growSwitch_->setChecked(false);
    reloadList();
    updateButtons();
}

void LabelPanel::updateName() {
    if (!updateButton_->isEnabled()) return;
    const std::string old = selectedLabel();
    if (old.empty()) return;
    const std::string name = nameField_->text().toStdString();
    const int grow = growSwitch_->isChecked() ? 1 : 0;
    // The address is read before anything is deleted, so an invalid one leaves the old label in
    // place.
    const std::optional<Reference> reference = readAddress(true);
    if (!reference) return;
    // Renaming is a delete followed by an add: with Tax chosen and Vat typed, Tax is deleted and
    // Vat added. If the name is still Tax, the delete is skipped and addLabel is called with the
    // same name.
    if (name != old) mgr()->deleteLabel(old);
    if (isLabel(name.c_str()) > 0)
        mgr()->addLabel(name, reference->first, reference->second, reference->key, grow);
    resetFields();
}

void LabelPanel::deleteName() {
    const std::string name = selectedLabel();
    if (name.empty() || !mgr()) return;
    mgr()->deleteLabel(name);
    resetFields();
}

void LabelPanel::gotoRange() {
    const std::optional<Reference> reference = readAddress(false);
    if (!reference) return;
    WorkbookMgr* book = mgr();
    book->setRange(reference->first, reference->second, reference->key);
    if (SheetView* view = sheetViewOf(book)) view->window()->activateWindow();
}

// Goes to the range stored with the label, not the text in the address field, so an unsaved edit
// there has no effect on where it lands.
void LabelPanel::doubleGoto() {
    const std::string name = selectedLabel();
    if (name.empty() || !mgr()) return;
    nameField_->setText(QString::fromStdString(name));
    CellAddress first, last;
    std::uint16_t key = 0;
    if (!mgr()->findLabelNamed(name, first, last, key)) return;
    WorkbookMgr* book = mgr();
    book->setRange(first, last, key);
    if (SheetView* view = sheetViewOf(book)) view->window()->activateWindow();
}

void LabelPanel::sheetNameChanged(const Notification& note) {
    if (!mgr() || note.sender != mgr()) {
        // Another window on the same workbook renamed it: the names are the
        // document's, so the fields follow all the same.
        if (!mgr() || !WorkbookMgr::isOpen(note.sender) ||
            &static_cast<const WorkbookMgr*>(note.sender)->document() != &mgr()->document())
            return;
    }
    // A chosen label is reloaded from the workbook, since its range may lie on another sheet than
    // the current one. Only without a choice is the current range written again under the new
    // name.
    const std::string name = selectedLabel();
    if (!name.empty()) {
        loadLabel(name);
        return;
    }
    if (Sheet* current = sheet()) {
        CellAddress start, end;
        current->getCurrentRange(&start, &end);
        const std::string sheetName = sheetNameOf(current->sheetKey);
        addressField_->setText(QString::fromStdString(labelReferenceText(&sheetName, start, end)));
    }
}

void LabelPanel::windowDidResignKey() {
    // hasNote_ keeps a second deactivation from adding another observer while a pick is pending.
    if (!rememberedField_ || !sheet() || hasNote_) return;
    const std::string picked = rememberedField_->selectedText().toStdString();
    CellAddress first, second;
    std::uint16_t key = 0;
    // The selected part of the text must be a valid reference by itself. With nothing selected, or
    // only a fragment that does not resolve, leaving the window starts no pick.
    if (picked.empty() || isValidAddress(picked, first, second, key, sheet()) != kReferenceResolved) return;
    SheetView* view = sheetViewOf(mgr());
    if (!view) return;
    rememberedField_->setSelection(0, 0);
    rememberedField_->setCursorPosition(0);
    view->setPostSelection(true);
    pickingView_ = view;
    hasNote_ = true;
    // The null sender accepts a selection from whichever sheet view posts next, so the range may
    // come from another sheet; newSelection takes the name from the view that sent it.
    NotificationCenter::defaultCenter().addObserver(this, "VornSelectionDidChange", nullptr,
                                                    [this](const Notification& note) { newSelection(note); });
}

// Takes one selection only. Picking ends even if the note lacks a known view or a range, in which
// case the field keeps its text. rememberedField_ is cleared too, so the address field must gain
// focus again before another pick can start.
void LabelPanel::newSelection(const Notification& note) {
    SheetView* view = knownSheetView(note.sender);
    const std::string* range = note.info<std::string>("NewSelection");
    if (view && range && view->sheet() && view->theMgr() && rememberedField_) {
        const char* name = view->theMgr()->getNameForKey(view->sheet()->sheetKey);
        const std::string sheetName = name ? name : "";
        rememberedField_->setText(QString::fromStdString("\"" + sheetName + "\"!" + *range));
    }
    stopPicking();
    rememberedField_.clear();
}

// Does nothing unless a pick is pending, so the destructor, close and sheetChanged can call it
// freely. hasNote_ is cleared before the view is told, so a nested call would return at once.
void LabelPanel::stopPicking() {
    if (!hasNote_) return;
    NotificationCenter::defaultCenter().removeObserver(this, "VornSelectionDidChange");
    hasNote_ = false;
    if (pickingView_) pickingView_->setPostSelection(false);
    pickingView_.clear();
}

}  // namespace vorn
