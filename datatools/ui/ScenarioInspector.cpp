/*
 * Edits the scenarios of the held workbook through a form. add and change copy the fields into a
 * fresh AScenario and pass it on, while select copies a stored one back into the fields. The base
 * class owns the list, the run button and the sheet key, and nib_ only names the same widgets. A
 * new workbook and an added or removed scenario lead to update, which proposes ranges, clears the
 * name and refills the list.
 */
#include "datatools/ui/ScenarioInspector.h"

#include "datatools/AScenario.h"
#include "datatools/WorkbookMgrWorkbookScenarios.h"
#include "datatools/ui/RangePicking.h"
#include "engine/Sheet.h"
#include "panels/InspectorController.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace vorn {

namespace {

ListFormNib buildScenarioForm() {
    return buildListFormNib({"Name:", "Table:", "Input 1:", "Input 2:"}, {"Add", "Change", "Remove", "Run"});
}

// The indexes follow the order of the titles in buildScenarioForm, so the two must change
// together. The run button has to stay at index 3, where the base class connects it.
ScenarioNib scenarioNibOf(const ListFormNib& parts) {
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

}  // namespace

ScenarioNib buildScenarioNib() { return scenarioNibOf(buildScenarioForm()); }

// The base class is built before the members, so form() already holds the widgets when nib_ is
// filled from it.
ScenarioInspector::ScenarioInspector()
    : RangeListInspector(buildScenarioForm(), {numScenarios, nameOfScenario, runScenario}),
      nib_(scenarioNibOf(form())) {
    QObject::connect(nib_.addButton, &QPushButton::clicked, [this] { add(); });
    QObject::connect(nib_.changeButton, &QPushButton::clicked, [this] { change(); });
    QObject::connect(nib_.removeButton, &QPushButton::clicked, [this] { remove(); });
    QObject::connect(nib_.scroller, &QListWidget::itemSelectionChanged, [this] { select(); });
    // The base constructor cannot reach this override, so the buttons get their first state here.
    updateButtons();
}

void ScenarioInspector::setSheet(Sheet* sheet, WorkbookMgr* mgr) {
    // Another sheet of the same workbook only changes the held key; the fields and the list stay
    // as they are.
    if (holdSheet(sheet, mgr)) update();
}

void ScenarioInspector::openPanel() {
    // This sets windowOpen_, without which update returns at once, so it has to come first. The
    // lambda captures nothing and so converts to the plain function pointer that is asked for.
    showInInspector("Scenario Inspector", "vornScenarioWatcher", []() -> RangeListInspector* { return existing(); });
    update();
}

void ScenarioInspector::update() {
    if (!windowOpen_) return;
    if (const Sheet* s = sheet()) {
        CellAddress first = CellAddress::none();
        CellAddress last = CellAddress::none();
        s->getCurrentRange(&first, &last);
        // The whole selection is proposed as the table and its two corners as the inputs: B2:D20
        // gives B2 for input 1 and D20 for input 2. Without a sheet the three fields keep their
        // text.
        nib_.table->setText(QString::fromStdString(sheetRangeText(*s, first, last)));
        nib_.input1->setText(QString::fromStdString(sheetRangeText(*s, first, first)));
        nib_.input2->setText(QString::fromStdString(sheetRangeText(*s, last, last)));
    }
    nib_.name->clear();
    refreshList({});
}

void ScenarioInspector::hidePanel() {
    if (windowOpen_) InspectorController::close();
    windowOpen_ = false;
    // Forgetting the workbook makes the next setSheet with one count as a change, even if it is
    // the same workbook.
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
    // The scenario is changed too: select passes the stored one, which is tied to the held sheet
    // before its ranges are read as text.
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
    // Input 2 may be empty, by the same rule as in updateButtons.
    if (!mgr_ || !sheet() || old.empty() || nib_.name->text().isEmpty() || nib_.input1->text().isEmpty() ||
        nib_.table->text().isEmpty())
        return;
    AScenario scenario;
    suckScenarioOff(scenario);
    updateScenario(*mgr_, old, scenario);
    // Under an unchanged name the list is still right, so the selection and the fields stay for
    // further edits. A new name needs a refilled list, which also resets the form.
    if (scenario.name != old) update();
}

void ScenarioInspector::remove() {
    const std::string name = selectedName();
    if (!mgr_ || name.empty()) return;
    deleteScenario(*mgr_, name);
    // update returns early while the panel is not open, so the name is cleared here as well.
    nib_.name->clear();
    update();
}

// refreshList blocks the list's signals, so a refill does not come here and replace the proposed
// ranges. When nothing is selected the fields keep their text and only the buttons change.
void ScenarioInspector::select() {
    const std::string name = selectedName();
    if (!name.empty() && mgr_ && sheet())
        if (AScenario* found = findScenario(*mgr_, name)) {
            for (QLineEdit* field : {nib_.table, nib_.input1, nib_.input2}) field->clear();
            blastScenarioOn(*found);
        }
    updateButtons();
}

void ScenarioInspector::doIt() { runSelected(); }

void ScenarioInspector::updateButtons() {
    // With a name, a table and input 1 but no selected entry, Add is enabled while Change and
    // Remove are not. Remove needs only a selection, whatever the fields hold.
    const bool complete =
        !nib_.name->text().isEmpty() && !nib_.table->text().isEmpty() && !nib_.input1->text().isEmpty();
    const bool selected = updateRunAndAdd(complete, kRunTypeWord, "runScenario:", "Run");
    nib_.changeButton->setEnabled(complete && selected);
    nib_.removeButton->setEnabled(selected);
}

}  // namespace vorn
