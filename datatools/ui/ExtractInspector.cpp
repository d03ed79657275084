/*
 * Connects the shared list form to the extract functions of the workbook layer. A row selection
 * loads the stored extract into the four fields, and the buttons read those fields back to add,
 * change or delete an entry. After each such change updateStuff refreshes the list with the text
 * in the name field, so that field must already hold the wanted name. The selected row, not the
 * name field, says which extract is changed or deleted.
 */
#include "datatools/ui/ExtractInspector.h"

#include "datatools/WorkbookMgrDoesExtracts.h"
#include "datatools/ui/RangePicking.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace vorn {

namespace {

ListFormNib buildExtractForm() {
    // The order of labels and titles matters: extractNibOf picks the controls by index, so a label
    // moved here must move there too.
    return buildListFormNib({"Name:", "Data:", "Criteria:", "Destination:"}, {"Add", "Update", "Delete", "Extract:"});
}

ExtractNib extractNibOf(const ListFormNib& parts) {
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

}  // namespace

ExtractNib buildExtractNib() { return extractNibOf(buildExtractForm()); }

// The base class is constructed first, so form() already holds the widgets when nib_ is filled.
// nib_ only points at them and no second form is made.
ExtractInspector::ExtractInspector()
    : RangeListInspector(buildExtractForm(), {numberOfExtracts, getExtractNumber, doExtract}),
      nib_(extractNibOf(form())) {
    QObject::connect(nib_.addButton, &QPushButton::clicked, [this] { add(); });
    QObject::connect(nib_.updateButton, &QPushButton::clicked, [this] { update(); });
    QObject::connect(nib_.deleteButton, &QPushButton::clicked, [this] { remove(); });
    QObject::connect(nib_.scroller, &QListWidget::itemSelectionChanged, [this] { selected(); });
    // The virtual call belongs here, after nib_ is set; made from the base constructor it would
    // not reach this class's override.
    updateButtons();
}

void ExtractInspector::setSheet(Sheet* sheet, WorkbookMgr* mgr) {
    // The list is refreshed only when holdSheet returns true, while the picker is disarmed in
    // either case.
    if (holdSheet(sheet, mgr)) updateStuff();
    picker_->disarm();
}

void ExtractInspector::showPanel() {
    // The three ranges start with the same text and the name is empty, so updateButtons finds the
    // form incomplete until a name is entered.
    nib_.name->clear();
    const QString range = QString::fromStdString(currentRangeText(sheet()));
    for (QLineEdit* field : {nib_.dataRange, nib_.criteriaRange, nib_.destRange}) field->setText(range);
    showInInspector("Extract Inspector", "vornExtractWatcher", []() -> RangeListInspector* { return existing(); });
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
    // The old name comes from the list and the new one from the field, which allows renaming: with
    // "A" selected and "B" typed, "A" is looked up and "B" is passed as its name.
    const std::string old = selectedName();
    if (!mgr_ || old.empty()) return;
    updateExtractNamed(*mgr_, old, textOf(nib_.name), textOf(nib_.dataRange), textOf(nib_.criteriaRange),
                       textOf(nib_.destRange), 1);
    updateStuff();
}

void ExtractInspector::selected() {
    for (QLineEdit* field : {nib_.dataRange, nib_.criteriaRange, nib_.destRange}) field->clear();
    const std::string name = selectedName();
    // A range left unset is shown as empty text, and updateButtons then counts the form as
    // incomplete.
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
    // Cleared before the refresh, so updateStuff does not pass on the deleted name.
    for (QLineEdit* field : {nib_.name, nib_.dataRange, nib_.criteriaRange, nib_.destRange}) field->clear();
    updateStuff();
}

void ExtractInspector::extract() { runSelected(); }

void ExtractInspector::updateButtons() {
    // Only emptiness is tested here, not whether the texts are valid ranges.
    const bool complete = !nib_.name->text().isEmpty() && !nib_.dataRange->text().isEmpty() &&
                          !nib_.criteriaRange->text().isEmpty() && !nib_.destRange->text().isEmpty();
    const bool selected = updateRunAndAdd(complete, kRunTypeWord, "extract:", complete ? "Run" : "Extract:");
    nib_.updateButton->setEnabled(complete && selected);
    nib_.deleteButton->setEnabled(complete && selected);
}

void ExtractInspector::updateStuff() { refreshList(textOf(nib_.name)); }

void ExtractInspector::windowShouldClose() {
    windowOpen_ = false;
    sheetKey_.reset();
}

}  // namespace vorn
