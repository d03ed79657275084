#include "datatools/ui/ScenarioInspector.h"

#include "datatools/AScenario.h"
#include "datatools/WorkbookMgrWorkbookScenarios.h"
#include "datatools/ui/InspectorPanelSupport.h"
#include "datatools/ui/RangePicking.h"
#include "engine/Sheet.h"
#include "panels/InspectorController.h"
#include "platform/foundation/NotificationCenter.h"
#include "workbook/WorkbookMgr.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace vorn {

namespace {

std::unique_ptr<ScenarioInspector>& sharedSlot() {
    static std::unique_ptr<ScenarioInspector> instance;
    return instance;
}

std::string textOf(const QLineEdit* field) { return field->text().toStdString(); }

}  // namespace

ScenarioNib buildScenarioNib() {
    const ListFormNib parts = buildListFormNib({"Name:", "Table:", "Input 1:", "Input 2:"},
                                               {"Add", "Change", "Remove", "Run"});
    ScenarioNib nib;
    nib.box = parts.box;
    nib.scroller = parts.scroller;
    nib.name = parts.fields[0];
    nib.table = parts.fields[1];
    nib.input1 = parts.fields[2];
    nib.input2 = parts.fields[3];
    nib.addButton = parts.buttons[0];
    nib.changeButton = parts.buttons[1];
    nib.removeButton = parts.buttons[2];
    nib.dragButton = parts.buttons[3];
    return nib;
}

ScenarioInspector& ScenarioInspector::shared() {
    if (!sharedSlot()) sharedSlot().reset(new ScenarioInspector);
    return *sharedSlot();
}

ScenarioInspector* ScenarioInspector::existing() { return sharedSlot().get(); }

void ScenarioInspector::destroyShared() { sharedSlot().reset(); }

ScenarioInspector::ScenarioInspector() : nib_(buildScenarioNib()) {
    picker_ = std::make_unique<RangePicker>(std::vector<QLineEdit*>{nib_.table, nib_.input1, nib_.input2});
    QObject::connect(nib_.addButton, &QPushButton::clicked, [this] { add(); });
    QObject::connect(nib_.changeButton, &QPushButton::clicked, [this] { change(); });
    QObject::connect(nib_.removeButton, &QPushButton::clicked, [this] { remove(); });
    QObject::connect(nib_.dragButton, &QPushButton::clicked, [this] { sendRunCommand(nib_.dragButton); });
    QObject::connect(nib_.scroller, &QListWidget::itemSelectionChanged, [this] { select(); });
    QObject::connect(nib_.scroller, &QListWidget::itemDoubleClicked, [this] { doIt(); });
    for (QLineEdit* field : {nib_.name, nib_.table, nib_.input1, nib_.input2})
        QObject::connect(field, &QLineEdit::textChanged, [this] { updateButtons(); });
    NotificationCenter::defaultCenter().addObserver(this, "VornWorkbookWillClose", nullptr,
                                                    [this](const Notification& note) { workbookWillClose(note.sender); });
    updateButtons();
}

ScenarioInspector::~ScenarioInspector() {
    NotificationCenter::defaultCenter().removeObserver(this);
    picker_.reset();
    delete nib_.box;
}

Sheet* ScenarioInspector::sheet() const { return mgr_ && sheetKey_ ? mgr_->getSheetForKey(*sheetKey_) : nullptr; }

std::string ScenarioInspector::selectedName() const { return selectedListText(nib_.scroller); }

void ScenarioInspector::setSheet(Sheet* sheet, WorkbookMgr* mgr) {
    sheetKey_.reset();
    if (sheet && mgr) sheetKey_ = sheet->sheetKey;
    if (mgr != mgr_) {
        mgr_ = mgr;
        update();
    }
}

void ScenarioInspector::openPanel() {
    InspectorController::shared().showPage(nib_.box, this, "Scenario Inspector");
    watchInspectorResign("vornScenarioWatcher", [] {
        if (ScenarioInspector* panel = existing(); panel && InspectorController::shared().owner() == panel)
            panel->windowDidResignKey();
    });
    windowOpen_ = true;
    update();
}

void ScenarioInspector::update() {
    if (!windowOpen_) return;
    if (const Sheet* s = sheet()) {
        CellAddress first = CellAddress::none();
        CellAddress last = CellAddress::none();
        s->getCurrentRange(&first, &last);
        nib_.table->setText(QString::fromStdString(sheetRangeText(*s, first, last)));
        nib_.input1->setText(QString::fromStdString(sheetRangeText(*s, first, first)));
        nib_.input2->setText(QString::fromStdString(sheetRangeText(*s, last, last)));
    }
    nib_.name->clear();
    const QSignalBlocker quiet(nib_.scroller);
    nib_.scroller->clear();
    if (mgr_)
        for (int i = 0, n = numScenarios(*mgr_); i < n; ++i)
            if (const std::string* name = nameOfScenario(*mgr_, i)) nib_.scroller->addItem(QString::fromStdString(*name));
    updateButtons();
}

void ScenarioInspector::hidePanel() {
    if (windowOpen_) InspectorController::close();
    windowOpen_ = false;
    mgr_ = nullptr;
    sheetKey_.reset();
    picker_->disarm();
}

void ScenarioInspector::suckScenarioOff(AScenario& scenario) const {
    scenario.theSheet = sheet();
    scenario.setName(textOf(nib_.name));
    scenario.setInput1(textOf(nib_.input1));
    scenario.setInput2(textOf(nib_.input2));
    scenario.setTable(textOf(nib_.table));
}

void ScenarioInspector::blastScenarioOn(AScenario& scenario) {
    scenario.theSheet = sheet();
    nib_.name->setText(QString::fromStdString(scenario.name));
    nib_.input1->setText(QString::fromStdString(scenario.getInput1()));
    nib_.input2->setText(QString::fromStdString(scenario.getInput2()));
    nib_.table->setText(QString::fromStdString(scenario.getTable()));
}

void ScenarioInspector::add() {
    if (!mgr_ || !sheet()) return;
    AScenario scenario;
    suckScenarioOff(scenario);
    addScenario(*mgr_, scenario);
    update();
}

void ScenarioInspector::change() {
    const std::string old = selectedName();
    if (!mgr_ || !sheet() || old.empty() || nib_.name->text().isEmpty() || nib_.input1->text().isEmpty() ||
        nib_.table->text().isEmpty())
        return;
    AScenario scenario;
    suckScenarioOff(scenario);
    updateScenario(*mgr_, old, scenario);
    if (scenario.name != old) update();
}

void ScenarioInspector::remove() {
    const std::string name = selectedName();
    if (!mgr_ || name.empty()) return;
    deleteScenario(*mgr_, name);
    nib_.name->clear();
    update();
}

void ScenarioInspector::select() {
    const std::string name = selectedName();
    if (!name.empty() && mgr_ && sheet())
        if (AScenario* found = findScenario(*mgr_, name)) {
            for (QLineEdit* field : {nib_.table, nib_.input1, nib_.input2}) field->clear();
            blastScenarioOn(*found);
        }
    updateButtons();
}

void ScenarioInspector::doIt() {
    const std::string name = selectedName();
    if (!mgr_ || !sheet() || name.empty() || !nib_.dragButton->isEnabled()) return;
    runScenario(*mgr_, name);
}

void ScenarioInspector::updateButtons() {
    const bool complete =
        !nib_.name->text().isEmpty() && !nib_.table->text().isEmpty() && !nib_.input1->text().isEmpty();
    const std::string name = selectedName();
    const bool selected = !name.empty();
    if (complete && selected) setRunCommand(nib_.dragButton, kRunTypeWord, "runScenario:", name);
    else clearRunCommand(nib_.dragButton, "Run");
    nib_.addButton->setEnabled(complete || !nib_.name->text().isEmpty());
    nib_.changeButton->setEnabled(complete && selected);
    nib_.removeButton->setEnabled(selected);
}

void ScenarioInspector::windowDidResignKey() { picker_->windowDidResignKey(mgr_, sheet()); }

void ScenarioInspector::workbookWillClose(const void* book) {
    if (book != mgr_) return;
    picker_->disarm();
    mgr_ = nullptr;
    sheetKey_.reset();
    const QSignalBlocker quiet(nib_.scroller);
    nib_.scroller->clear();
    updateButtons();
}

}  // namespace vorn
