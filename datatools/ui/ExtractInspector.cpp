#include "datatools/ui/ExtractInspector.h"

#include "datatools/WorkbookMgrDoesExtracts.h"
#include "datatools/ui/InspectorPanelSupport.h"
#include "datatools/ui/RangePicking.h"
#include "panels/InspectorController.h"
#include "platform/foundation/NotificationCenter.h"
#include "workbook/WorkbookMgr.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace vorn {

namespace {

std::unique_ptr<ExtractInspector>& sharedSlot() {
    static std::unique_ptr<ExtractInspector> instance;
    return instance;
}

std::string textOf(const QLineEdit* field) { return field->text().toStdString(); }

}  // namespace

ExtractNib buildExtractNib() {
    const ListFormNib parts = buildListFormNib({"Name:", "Data:", "Criteria:", "Destination:"},
                                               {"Add", "Update", "Delete", "Extract:"});
    ExtractNib nib;
    nib.box = parts.box;
    nib.scroller = parts.scroller;
    nib.name = parts.fields[0];
    nib.dataRange = parts.fields[1];
    nib.criteriaRange = parts.fields[2];
    nib.destRange = parts.fields[3];
    nib.addButton = parts.buttons[0];
    nib.updateButton = parts.buttons[1];
    nib.deleteButton = parts.buttons[2];
    nib.extractButton = parts.buttons[3];
    return nib;
}

ExtractInspector& ExtractInspector::shared() {
    if (!sharedSlot()) sharedSlot().reset(new ExtractInspector);
    return *sharedSlot();
}

ExtractInspector* ExtractInspector::existing() { return sharedSlot().get(); }

void ExtractInspector::destroyShared() { sharedSlot().reset(); }

ExtractInspector::ExtractInspector() : nib_(buildExtractNib()) {
    picker_ = std::make_unique<RangePicker>(std::vector<QLineEdit*>{nib_.dataRange, nib_.criteriaRange, nib_.destRange});
    QObject::connect(nib_.addButton, &QPushButton::clicked, [this] { add(); });
    QObject::connect(nib_.updateButton, &QPushButton::clicked, [this] { update(); });
    QObject::connect(nib_.deleteButton, &QPushButton::clicked, [this] { remove(); });
    QObject::connect(nib_.extractButton, &QPushButton::clicked, [this] { sendRunCommand(nib_.extractButton); });
    QObject::connect(nib_.scroller, &QListWidget::itemSelectionChanged, [this] { selected(); });
    QObject::connect(nib_.scroller, &QListWidget::itemDoubleClicked, [this] { extract(); });
    for (QLineEdit* field : {nib_.name, nib_.dataRange, nib_.criteriaRange, nib_.destRange})
        QObject::connect(field, &QLineEdit::textChanged, [this] { updateButtons(); });
    NotificationCenter::defaultCenter().addObserver(this, "VornWorkbookWillClose", nullptr,
                                                    [this](const Notification& note) { workbookWillClose(note.sender); });
    updateButtons();
}

ExtractInspector::~ExtractInspector() {
    NotificationCenter::defaultCenter().removeObserver(this);
    picker_.reset();
    delete nib_.box;
}

Sheet* ExtractInspector::sheet() const { return mgr_ && sheetKey_ ? mgr_->getSheetForKey(*sheetKey_) : nullptr; }

std::string ExtractInspector::selectedName() const { return selectedListText(nib_.scroller); }

void ExtractInspector::setSheet(Sheet* sheet, WorkbookMgr* mgr) {
    sheetKey_.reset();
    if (sheet && mgr) sheetKey_ = sheet->sheetKey;
    if (mgr != mgr_) {
        mgr_ = mgr;
        updateStuff();
    }
    picker_->disarm();
}

void ExtractInspector::showPanel() {
    InspectorController& controller = InspectorController::shared();
    nib_.name->clear();
    const QString range = QString::fromStdString(currentRangeText(sheet()));
    for (QLineEdit* field : {nib_.dataRange, nib_.criteriaRange, nib_.destRange}) field->setText(range);
    controller.showPage(nib_.box, this, "Extract Inspector");
    watchInspectorResign("vornExtractWatcher", [] {
        if (ExtractInspector* panel = existing(); panel && InspectorController::shared().owner() == panel)
            panel->windowDidResignKey();
    });
    windowOpen_ = true;
    updateButtons();
}

void ExtractInspector::add() {
    if (!mgr_) return;
    addExtractNamed(*mgr_, textOf(nib_.name), textOf(nib_.dataRange), textOf(nib_.criteriaRange),
                    textOf(nib_.destRange), 1);
    isEditable_ = true;
    updateStuff();
}

void ExtractInspector::update() {
    const std::string old = selectedName();
    if (!mgr_ || old.empty()) return;
    updateExtractNamed(*mgr_, old, textOf(nib_.name), textOf(nib_.dataRange), textOf(nib_.criteriaRange),
                       textOf(nib_.destRange), 1);
    updateStuff();
}

void ExtractInspector::selected() {
    for (QLineEdit* field : {nib_.dataRange, nib_.criteriaRange, nib_.destRange}) field->clear();
    const std::string name = selectedName();
    std::optional<std::string> data, crit, dest;
    int type = 1;
    if (!name.empty() && mgr_ && sheet() && findExtractNamed(*mgr_, name, data, crit, dest, type)) {
        nib_.name->setText(QString::fromStdString(name));
        nib_.dataRange->setText(QString::fromStdString(data.value_or("")));
        nib_.criteriaRange->setText(QString::fromStdString(crit.value_or("")));
        nib_.destRange->setText(QString::fromStdString(dest.value_or("")));
    } else {
        nib_.name->clear();
    }
    updateButtons();
}

void ExtractInspector::remove() {
    const std::string name = selectedName();
    if (!mgr_ || name.empty()) return;
    deleteExtract(*mgr_, name);
    for (QLineEdit* field : {nib_.name, nib_.dataRange, nib_.criteriaRange, nib_.destRange}) field->clear();
    updateStuff();
}

void ExtractInspector::extract() {
    const std::string name = selectedName();
    if (!mgr_ || !sheet() || name.empty() || !nib_.extractButton->isEnabled()) return;
    doExtract(*mgr_, name);
}

void ExtractInspector::updateButtons() {
    const bool complete = !nib_.name->text().isEmpty() && !nib_.dataRange->text().isEmpty() &&
                          !nib_.criteriaRange->text().isEmpty() && !nib_.destRange->text().isEmpty();
    const std::string name = selectedName();
    const bool selected = !name.empty();
    if (complete && selected) setRunCommand(nib_.extractButton, kRunTypeWord, "extract:", name);
    else clearRunCommand(nib_.extractButton, complete ? "Run" : "Extract:");
    nib_.addButton->setEnabled(complete || !nib_.name->text().isEmpty());
    nib_.updateButton->setEnabled(complete && selected);
    nib_.deleteButton->setEnabled(complete && selected);
}

void ExtractInspector::updateStuff() {
    const QSignalBlocker quiet(nib_.scroller);
    nib_.scroller->clear();
    if (mgr_)
        for (int i = 0, n = numberOfExtracts(*mgr_); i < n; ++i)
            if (const std::string* name = getExtractNumber(*mgr_, i)) nib_.scroller->addItem(QString::fromStdString(*name));
    if (!nib_.name->text().isEmpty()) selectListText(nib_.scroller, textOf(nib_.name));
    updateButtons();
}

void ExtractInspector::windowDidResignKey() { picker_->windowDidResignKey(mgr_, sheet()); }

void ExtractInspector::windowShouldClose() {
    windowOpen_ = false;
    sheetKey_.reset();
}

void ExtractInspector::workbookWillClose(const void* book) {
    if (book != mgr_) return;
    picker_->disarm();
    mgr_ = nullptr;
    sheetKey_.reset();
    updateStuff();
}

}  // namespace vorn
