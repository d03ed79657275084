// The Extract and Scenario Inspectors in the shared inspector window, over
// a document window: the fields they propose, range picking on the sheet,
// the button states, the Run buttons through the front workbook, and a
// workbook closed under them.
#include "WindowTestSupport.h"

#include "datatools/DataTools.h"
#include "datatools/WorkbookMgrDoesExtracts.h"
#include "datatools/WorkbookMgrWorkbookScenarios.h"
#include "datatools/ui/DataToolInspectors.h"
#include "datatools/ui/ExtractInspector.h"
#include "datatools/ui/RangePicking.h"
#include "datatools/ui/ScenarioInspector.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "panels/FrontWorkbookCommand.h"
#include "panels/InspectorController.h"
#include "panels/InspectorMatrix.h"
#include "tests/common/LayerGuard.h"
#include "view/SheetView.h"
#include "workbook/WorkbookMgr.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace vorn {

namespace {

// Turns a text such as "B2" into its address. A text that does not parse is reported as a failure,
// but the test goes on.
CellAddress cell(const char* text) {
    CellAddress address = CellAddress::none();
    EXPECT_GT(isCellNum(text, address, 0), 0) << text;
    return address;
}

// The inspectors are shared objects that would carry fields and workbooks from one test into the
// next, so the controller is destroyed on both sides of each test and the panels after it.
class DataToolInspectorsTest : public WindowTest {
    // As a member it exists before the constructor body runs and goes after the destructor body,
    // so the panels are destroyed while it is still there.
    LayerGuard<installDatatools, uninstallDatatools> datatools_;

protected:
    DataToolInspectorsTest() {
        InspectorController::destroyShared();
    }
    ~DataToolInspectorsTest() override {
        destroyDataToolPanels();
        InspectorController::destroyShared();
        // The route captures the fixture and a window, so it must not stay behind.
        setFrontWorkbookCommandRoute(nullptr);
    }

    // A window whose sheet has the name and the range selected.
    WorkbookWindow* windowOn(const char* sheetName, const char* first, const char* last) {
        WorkbookWindow* window = newWindow();
        WorkbookMgr& book = window->mgr();
        // The name matters because the proposed references carry it in quotes, as in "Data"!B2.
        EXPECT_TRUE(book.nameChangedAt(book.sheetIndex(), sheetName));
        book.theSheet()->setRange(cell(first), cell(last));
        return window;
    }
    void routeTo(WorkbookWindow* window) {
        setFrontWorkbookCommandRoute([window, this](const std::string& name, QObject* sender) {
            // The inspector buttons name the entry to run in the "argument" property. The record
            // reads "extract: x", the command and then the name.
            sent.push_back(name + " " + sender->property("argument").toString().toStdString());
            return window->performSelector(name, sender);
        });
    }
    void dragOnSheet(WorkbookWindow* window, const char* from, const char* to) {
        QWidget* view = window->sheetView();
        const CellAddress a = cell(from), b = cell(to);
        QTest::mousePress(view, Qt::LeftButton, {}, onCell(window, rowOfAddress(a), colOfAddress(a)));
        QTest::mouseMove(view, onCell(window, rowOfAddress(b), colOfAddress(b)));
        QTest::mouseRelease(view, Qt::LeftButton, {}, onCell(window, rowOfAddress(b), colOfAddress(b)));
    }
    static void beginEditing(QLineEdit* field) {
        // Sent by hand, so that the field counts as being edited whether or not the window system
        // gives it the focus.
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(field, &in);
    }
    static void resignKey() {
        // Stands for the user leaving the inspector for the sheet. This is the moment at which a
        // selected reference arms the picker.
        QEvent out(QEvent::WindowDeactivate);
        QApplication::sendEvent(InspectorController::inspectorWindow(), &out);
    }

    std::vector<std::string> sent;
};

std::string text(const QLineEdit* field) { return field->text().toStdString(); }

}  // namespace

TEST_F(DataToolInspectorsTest, TheExtractInspectorOpensWithTheSelectionInItsThreeRangeFields) {
    WorkbookWindow* window = windowOn("Data", "B2", "D20");
    // Opening the inspector must clear a name left from earlier use, which the check below
    // confirms.
    ExtractInspector::shared().nib().name->setText("left over");
    ASSERT_TRUE(performDataToolInspectorCommand("extractInspector:", &window->mgr()));
    const ExtractNib& nib = ExtractInspector::shared().nib();
    EXPECT_EQ(text(nib.dataRange), "\"Data\"!B2:D20");
    EXPECT_EQ(text(nib.criteriaRange), "\"Data\"!B2:D20");
    EXPECT_EQ(text(nib.destRange), "\"Data\"!B2:D20");
    EXPECT_EQ(text(nib.name), "");
    EXPECT_EQ(InspectorController::inspectorWindow()->windowTitle(), QStringLiteral("Extract Inspector"));
    EXPECT_EQ(InspectorController::inspectorMatrix()->selectedTag(), 0x010000A1u);
    EXPECT_TRUE(InspectorController::inspectorMatrix()->buttonWithTag(0x010000A1u)->isEnabled());
}

TEST_F(DataToolInspectorsTest, PickingReplacesTheFieldWithTheRangeSelectedOnTheSheet) {
    WorkbookWindow* window = windowOn("Data", "B2", "D20");
    performDataToolInspectorCommand("extractInspector:", &window->mgr());
    ExtractInspector& panel = ExtractInspector::shared();
    QLineEdit* dest = panel.nib().destRange;
    dest->setText("\"Data\"!A1:B2");

    // Nothing selected, or a selection that is no reference, arms nothing.
    beginEditing(dest);
    dest->deselect();
    resignKey();
    EXPECT_FALSE(panel.picker().armed());
    // Characters 1 to 4 are the sheet name without its quotes, which does not read as a reference.
    dest->setSelection(1, 4);  // Data
    resignKey();
    EXPECT_FALSE(panel.picker().armed());
    // Neither does a reference longer than any reference may be.
    dest->setText(QString(900, QLatin1Char('A')) + QStringLiteral("1"));
    // The text is 901 characters long and all of it is selected, so only its length can be the
    // reason for the refusal.
    dest->selectAll();
    resignKey();
    EXPECT_FALSE(panel.picker().armed());

    dest->setText("\"Data\"!A1:B2");
    // The quoted name and the exclamation mark take positions 0 to 6, so this selects exactly
    // "A1:B2".
    dest->setSelection(7, 5);  // A1:B2
    resignKey();
    ASSERT_TRUE(panel.picker().armed());
    // Arming takes the selection out of the field.
    EXPECT_EQ(dest->selectedText(), QString());
    dragOnSheet(window, "E5", "G9");
    EXPECT_EQ(text(dest), "\"Data\"!E5:G9");
    EXPECT_FALSE(panel.picker().armed());
    // The other fields stay, and a later selection changes nothing.
    EXPECT_EQ(text(panel.nib().dataRange), "\"Data\"!B2:D20");
    // One arming serves one pick; the first drag has used it up.
    dragOnSheet(window, "A1", "A2");
    EXPECT_EQ(text(dest), "\"Data\"!E5:G9");
}

TEST_F(DataToolInspectorsTest, ExtractButtonsFollowTheFormAndTheSelection) {
    WorkbookWindow* window = windowOn("Data", "A1", "A3");
    performDataToolInspectorCommand("extractInspector:", &window->mgr());
    ExtractInspector& panel = ExtractInspector::shared();
    const ExtractNib& nib = panel.nib();
    struct Case {
        const char* name;
        const char* dest;
        const char* runTitle;
        bool add;
    };
    // Run appears only when both a name and a destination are given. Adding needs the name but not
    // the destination. The extract button stays disabled in all three rows, since the list holds
    // no entry to run yet.
    const Case cases[] = {
        {"", "\"Data\"!A1:A3", "Extract:", false},
        {"x", "", "Extract:", true},
        {"x", "\"Data\"!C1:C3", "Run", true},
    };
    for (const Case& c : cases) {
        nib.name->setText(c.name);
        nib.destRange->setText(c.dest);
        EXPECT_EQ(nib.extractButton->text().toStdString(), c.runTitle) << c.name << c.dest;
        EXPECT_FALSE(nib.extractButton->isEnabled());
        EXPECT_EQ(nib.extractButton->property("tag").toUInt(), 0u);
        EXPECT_EQ(nib.addButton->isEnabled(), c.add) << c.name << c.dest;
        EXPECT_FALSE(nib.updateButton->isEnabled());
        EXPECT_FALSE(nib.deleteButton->isEnabled());
    }

    Sheet& sheet = *window->mgr().theSheet();
    // Column A is the data, a heading with Ann and Bob below it, and B1:B2 is the criterion that
    // Name is Bob. The destination C1:C3 is still in its field from the last case.
    sheet.setCellString("Name", cell("A1"), 0, nullptr, nullptr, 0, 0);
    sheet.setCellString("Ann", cell("A2"), 0, nullptr, nullptr, 0, 0);
    sheet.setCellString("Bob", cell("A3"), 0, nullptr, nullptr, 0, 0);
    sheet.setCellString("Name", cell("B1"), 0, nullptr, nullptr, 0, 0);
    sheet.setCellString("Bob", cell("B2"), 0, nullptr, nullptr, 0, 0);
    nib.criteriaRange->setText("\"Data\"!B1:B2");
    // Adding also selects the new entry, which is what enables the buttons checked below.
    nib.addButton->click();
    ASSERT_EQ(nib.scroller->count(), 1);
    EXPECT_EQ(panel.selectedName(), "x");
    EXPECT_TRUE(nib.extractButton->isEnabled());
    EXPECT_EQ(nib.extractButton->text(), QStringLiteral("Run"));
    EXPECT_EQ(nib.extractButton->property("tag").toUInt(), 0x05000078u);
    EXPECT_TRUE(nib.updateButton->isEnabled());
    EXPECT_TRUE(nib.deleteButton->isEnabled());

    // Set only now, since nothing before this point sends a command through the front workbook.
    routeTo(window);
    nib.extractButton->click();
    EXPECT_EQ(sent, std::vector<std::string>{"extract: x"});
    // Row 0, column 2 is C1. The one match lands there without the heading, and C2 stays empty.
    EXPECT_EQ(shown(window, 0, 2) + "|" + shown(window, 1, 2), "Bob|");
    EXPECT_EQ(window->mgr().undoMgr().undoName(), "Undo Extract");

    // Update renames: the new name is the one selected.
    nib.name->setText("y");
    nib.updateButton->click();
    // The entry was replaced: a count of 2 would mean that the old name had been left in the list.
    ASSERT_EQ(nib.scroller->count(), 1);
    EXPECT_EQ(panel.selectedName(), "y");
    nib.deleteButton->click();
    EXPECT_EQ(nib.scroller->count(), 0);
    // Checks the workbook as well as the list, since the two could disagree.
    EXPECT_EQ(numberOfExtracts(window->mgr()), 0);
    EXPECT_EQ(text(nib.name), "");
}

TEST_F(DataToolInspectorsTest, TheScenarioInspectorProposesTheTableAndItsCorners) {
    struct Case {
        const char* first;
        const char* last;
        const char* table;
        const char* input1;
        const char* input2;
    };
    // The inputs are proposed as the first and the last cell of the table. A single cell is
    // written as C3, not C3:C3, and serves for all three fields.
    const Case cases[] = {
        {"D4", "G10", "\"Model\"!D4:G10", "\"Model\"!D4", "\"Model\"!G10"},
        {"C3", "C3", "\"Model\"!C3", "\"Model\"!C3", "\"Model\"!C3"},
    };
    for (const Case& c : cases) {
        WorkbookWindow* window = windowOn("Model", c.first, c.last);
        // The panel is shared by both rounds while each has a new window, so the command must
        // refresh every field.
        ScenarioInspector::shared().nib().name->setText("left over");
        performDataToolInspectorCommand("scenarioInspector:", &window->mgr());
        const ScenarioNib& nib = ScenarioInspector::shared().nib();
        EXPECT_EQ(text(nib.table), c.table);
        EXPECT_EQ(text(nib.input1), c.input1);
        EXPECT_EQ(text(nib.input2), c.input2);
        EXPECT_EQ(text(nib.name), "");
        EXPECT_EQ(InspectorController::inspectorWindow()->windowTitle(), QStringLiteral("Scenario Inspector"));
    }
}

TEST_F(DataToolInspectorsTest, ScenariosAreAddedChangedRunAndRemoved) {
    WorkbookWindow* window = windowOn("Model", "D1", "E3");
    Sheet& sheet = *window->mgr().theSheet();
    // A table with one input. E1 multiplies B1 by 10, and D2 and D3 hold the values 1 and 2 to be
    // tried in B1.
    sheet.setCellString("5", cell("B1"), 0, nullptr, nullptr, 0, 0);
    sheet.setCellString("=B1*10", cell("E1"), 0, nullptr, nullptr, 0, 0);
    sheet.setCellString("1", cell("D2"), 0, nullptr, nullptr, 0, 0);
    sheet.setCellString("2", cell("D3"), 0, nullptr, nullptr, 0, 0);
    performDataToolInspectorCommand("scenarioInspector:", &window->mgr());
    ScenarioInspector& panel = ScenarioInspector::shared();
    const ScenarioNib& nib = panel.nib();
    EXPECT_FALSE(nib.addButton->isEnabled());
    nib.name->setText("t");
    nib.input1->setText("\"Model\"!B1");
    // The inspector proposed E3, the last corner of the selection, as second input. This table has
    // just one, so the field is emptied.
    nib.input2->clear();
    EXPECT_TRUE(nib.addButton->isEnabled());
    EXPECT_FALSE(nib.changeButton->isEnabled());
    EXPECT_FALSE(nib.removeButton->isEnabled());
    nib.addButton->click();
    ASSERT_EQ(nib.scroller->count(), 1);
    // After adding, the form is blank again, unlike in the Extract Inspector, so the entry has to
    // be selected before it can be run.
    EXPECT_EQ(text(nib.name), "");

    nib.scroller->item(0)->setSelected(true);
    // Selecting fills the form from the stored scenario, with the table that was proposed when the
    // inspector opened.
    EXPECT_EQ(text(nib.name), "t");
    EXPECT_EQ(text(nib.input1), "\"Model\"!B1");
    EXPECT_EQ(text(nib.table), "\"Model\"!D1:E3");
    EXPECT_TRUE(nib.changeButton->isEnabled());
    EXPECT_TRUE(nib.removeButton->isEnabled());
    ASSERT_TRUE(nib.dragButton->isEnabled());
    EXPECT_EQ(nib.dragButton->property("tag").toUInt(), 0x0500007Cu);

    routeTo(window);
    nib.dragButton->click();
    EXPECT_EQ(sent, std::vector<std::string>{"runScenario: t"});
    // Row 1 and row 2 of column 4 are E2 and E3: 1 * 10 and 2 * 10, the formula's result for each
    // value beside them.
    EXPECT_EQ(shown(window, 1, 4) + "|" + shown(window, 2, 4), "10|20");
    EXPECT_EQ(window->mgr().undoMgr().undoName(), "Undo Scenario");

    // Renaming through Change leaves the new name alone in the list.
    nib.name->setText("u");
    nib.changeButton->click();
    ASSERT_EQ(nib.scroller->count(), 1);
    EXPECT_EQ(nib.scroller->item(0)->text(), QStringLiteral("u"));
    // The entry is selected again before it is removed, since Remove works on the selected one.
    nib.scroller->item(0)->setSelected(true);
    nib.removeButton->click();
    EXPECT_EQ(nib.scroller->count(), 0);
    EXPECT_EQ(numScenarios(window->mgr()), 0);
}

TEST_F(DataToolInspectorsTest, ClosingTheWorkbookUnderTheInspectorsLeavesThemWithNone) {
    WorkbookWindow* window = windowOn("Data", "A1", "B2");
    WorkbookMgr& book = window->mgr();
    // Gives the list an entry, so that the empty list after closing proves something.
    addExtractNamed(book, "x", "A1:A2", "B1:B2", "C1:C2", 1);
    performDataToolInspectorCommand("scenarioInspector:", &book);
    // Both inspectors now refer to the workbook, and the Extract Inspector, opened last, is the
    // one whose picker is armed below.
    performDataToolInspectorCommand("extractInspector:", &book);
    ExtractInspector& extract = ExtractInspector::shared();
    ScenarioInspector& scenario = ScenarioInspector::shared();
    QLineEdit* dest = extract.nib().destRange;
    beginEditing(dest);
    dest->setSelection(7, 5);
    resignKey();
    ASSERT_TRUE(extract.picker().armed());

    // Closes the workbook with its window. The variables window and book must not be used after
    // this line.
    windows.clear();
    EXPECT_EQ(extract.mgr(), nullptr);
    EXPECT_EQ(extract.sheet(), nullptr);
    EXPECT_EQ(scenario.mgr(), nullptr);
    // A picker left armed would wait for a selection on a sheet that no longer exists.
    EXPECT_FALSE(extract.picker().armed());
    EXPECT_EQ(extract.nib().scroller->count(), 0);
    // Their buttons now reach no workbook.
    extract.nib().name->setText("y");
    extract.nib().addButton->click();
    // Called directly, because a click on a disabled button would never reach these methods. Each
    // has to cope with having no workbook.
    extract.update();
    extract.selected();
    extract.extract();
    scenario.nib().name->setText("s");
    scenario.nib().addButton->click();
    scenario.select();
    scenario.doIt();
    EXPECT_EQ(extract.nib().scroller->count(), 0);
    EXPECT_EQ(scenario.nib().scroller->count(), 0);
}

}  // namespace vorn
