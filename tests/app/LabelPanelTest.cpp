// The Label Inspector on a real workbook window: adding, renaming and
// deleting labels, bad addresses and names, picking a range on the sheet,
// sheet renames and a workbook that closes under the panel.

#include "panels/InspectorController.h"
#include "panels/LabelPanel.h"
#include "engine/CellAddress.h"
#include "engine/Sheet.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/app/AppTestSupport.h"
#include "view/SheetView.h"
#include "window/WorkbookWindow.h"
#include "workbook/WorkbookMgr.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace vorn {

namespace {

// Each test starts with a new label panel and one shown workbook window set as the top manager.
// The panel is shared by the process, so it is destroyed both before and after a test.
class LabelPanelTest : public AppFixture {
protected:
    LabelPanelTest() {
        LabelPanel::destroyShared();
        window = newWorkbook();
        window->show();
        delegate->setTopManager(window);
    }
    ~LabelPanelTest() override {
        LabelPanel::destroyShared();
        InspectorController::destroyShared();
    }

    // Opens the panel by the window's own command, as the program does. The checks are EXPECT
    // because a gtest ASSERT returns void and can't stand in a function that returns a reference.
    LabelPanel& openOnWindow() {
        EXPECT_TRUE(window->performSelector("labelInspector:", nullptr));
        settle();
        LabelPanel* panel = LabelPanel::existing();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }

    // Setting the current item from code sends no click, so selectedACell is called by hand to
    // fill the fields. The name must match exactly one row, which also catches a label listed
    // twice.
    static void select(LabelPanel& panel, const QString& name) {
        const QList<QListWidgetItem*> found = panel.scroller()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        panel.scroller()->setCurrentItem(found.front());
        panel.selectedACell();
    }

    // Goes through the button, not addName, so with the button disabled the call adds nothing.
    static void add(LabelPanel& panel, const char* name, const char* address, bool grow = false) {
        panel.nameField()->setText(QString::fromUtf8(name));
        panel.addressField()->setText(QString::fromUtf8(address));
        panel.growSwitch()->setChecked(grow);
        panel.addButton()->click();
    }

    // The user clicks into the field to edit it.
    static void focusIn(QWidget* field) {
        // Sent straight to the field, the event arrives even when the test window isn't the active
        // one.
        QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(field, &event);
    }

    // Read from the sheet, so the expected addresses don't rely on what a new sheet is called.
    std::string sheetName() const { return *window->theSheet()->name; }

    WorkbookWindow* window = nullptr;
};

TEST_F(LabelPanelTest, AddReplacesASameNamedLabelAndUpdateRenames) {
    LabelPanel& panel = openOnWindow();
    const std::string quoted = "\"" + sheetName() + "\"!";
    // The panel opens with an address already filled in, prefixed by the quoted sheet name.
    EXPECT_EQ(panel.addressField()->text().toStdString(), quoted + "A1");

    add(panel, "costs", "B2:C4");
    add(panel, "costs", "D1", true);  // same name: replaced
    WorkbookMgr& mgr = window->mgr();
    ASSERT_EQ(mgr.numberOfLabels(), 1);
    CellAddress first, last;
    std::uint16_t key = 0;
    int grow = 0;
    ASSERT_TRUE(mgr.findLabelNamed("costs", first, last, key, grow));
    // makeAddress takes row then column, both from 0, so D1 is (0, 3). A single cell is stored as
    // a range whose two corners are equal.
    EXPECT_EQ(first, makeAddress(0, 3));
    EXPECT_EQ(last, makeAddress(0, 3));
    EXPECT_EQ(key, window->theSheet()->sheetKey);
    EXPECT_EQ(grow, 1);
    // A successful add clears the name and the grow switch, ready for the next label; the failed
    // adds in the next test keep the name.
    EXPECT_TRUE(panel.nameField()->text().isEmpty());
    EXPECT_FALSE(panel.growSwitch()->isChecked());

    // A reference written backwards is stored with its corners in order.
    add(panel, "rates", "C4:B2");
    ASSERT_EQ(panel.scroller()->count(), 2);
    select(panel, QStringLiteral("rates"));
    EXPECT_EQ(panel.addressField()->text().toStdString(), quoted + "B2:C4");
    EXPECT_TRUE(panel.updateButton()->isEnabled());

    // Only the name is edited, so the renamed label must keep the range B2:C4, that is (1, 1) to
    // (3, 2), and the old name must be gone.
    panel.nameField()->setText(QStringLiteral("prices"));
    panel.updateButton()->click();
    EXPECT_FALSE(mgr.findLabelNamed("rates", first, last, key));
    ASSERT_TRUE(mgr.findLabelNamed("prices", first, last, key, grow));
    EXPECT_EQ(first, makeAddress(1, 1));
    EXPECT_EQ(last, makeAddress(3, 2));

    select(panel, QStringLiteral("prices"));
    panel.deleteButton()->click();
    EXPECT_EQ(mgr.numberOfLabels(), 1);
    EXPECT_EQ(panel.scroller()->count(), 1);
}

TEST_F(LabelPanelTest, BadAddressesAlertAndChangeNothing) {
    LabelPanel& panel = openOnWindow();
    // Rows count from 1, so A0 names no cell. The others are a column out of range, a sheet the
    // workbook doesn't have, and no text.
    for (const char* address : {"A0", "ZZZZZ1", "\"Nosheet\"!A1", ""}) {
        SCOPED_TRACE(address);
        alerts.clear();
        add(panel, "total", address);
        ASSERT_EQ(alerts.alerts().size(), 1u);
        EXPECT_EQ(alerts.alerts()[0].title, "Label Error");
        EXPECT_EQ(alerts.alerts()[0].message, "Invalid address given");
        EXPECT_EQ(window->mgr().numberOfLabels(), 0);
        // The typed name stays, so only the address has to be corrected.
        EXPECT_EQ(panel.nameField()->text(), QStringLiteral("total"));
        EXPECT_FALSE(panel.gotoButton()->isEnabled());
    }
}

TEST_F(LabelPanelTest, NamesThatAreNoLabelKeepAddDisabled) {
    LabelPanel& panel = openOnWindow();
    // Set once for all the cases: the address is valid throughout, so the name alone decides
    // whether the button is enabled.
    panel.addressField()->setText(QStringLiteral("A1"));
    struct Case {
        const char* name;
        bool enabled;
    };
    // PI and TRUE are made of plain letters but are still refused as labels.
    for (const Case& c : {Case{"1st", false}, Case{"", false}, Case{"PI", false}, Case{"TRUE", false},
                          Case{"net_1", true}}) {
        SCOPED_TRACE(c.name);
        panel.nameField()->setText(QString::fromUtf8(c.name));
        EXPECT_EQ(panel.addButton()->isEnabled(), c.enabled);
        // A click on a disabled button does nothing, so of the five clicks only the one for net_1
        // adds a label, hence the count of 1.
        panel.addButton()->click();
    }
    EXPECT_EQ(window->mgr().numberOfLabels(), 1);
}

TEST_F(LabelPanelTest, PickingARangeWritesTheQuotedSheetAndRange) {
    LabelPanel& panel = openOnWindow();
    panel.addressField()->setText(QStringLiteral("A1:B3"));
    focusIn(panel.addressField());
    panel.addressField()->selectAll();
    // Picking starts when the panel's window loses key status while the address field was entered
    // last and its selected text reads as a reference. The sheet view then posts its selections.
    panel.windowDidResignKey();
    ASSERT_TRUE(panel.isPicking());
    SheetView* view = window->sheetView();
    EXPECT_TRUE(view->postsSelection());

    // The notification carries the bare range and the panel adds the quoted sheet. One selection
    // ends the pick and switches the view's posting off again.
    NotificationCenter::defaultCenter().post("VornSelectionDidChange", view,
                                             {{"NewSelection", std::string("C5:D6")}});
    EXPECT_EQ(panel.addressField()->text().toStdString(), "\"" + sheetName() + "\"!C5:D6");
    EXPECT_FALSE(panel.isPicking());
    EXPECT_FALSE(view->postsSelection());

    // A selected text that is no reference starts nothing.
    panel.addressField()->setText(QStringLiteral("hello"));
    focusIn(panel.addressField());
    panel.addressField()->selectAll();
    panel.windowDidResignKey();
    EXPECT_FALSE(panel.isPicking());
}

TEST_F(LabelPanelTest, RenamingTheSheetUpdatesTheSelectedLabel) {
    LabelPanel& panel = openOnWindow();
    add(panel, "costs", "B2:C4");
    select(panel, QStringLiteral("costs"));
    // Nothing is selected again and no events are run before the check, so the rename itself must
    // refresh the address field.
    ASSERT_TRUE(window->mgr().nameChangedAt(window->mgr().sheetIndex(), "Sales"));
    EXPECT_EQ(panel.addressField()->text(), QStringLiteral("\"Sales\"!B2:C4"));
}

TEST_F(LabelPanelTest, ALabelOnARemovedSheetShowsItsRangeAlone) {
    LabelPanel& panel = openOnWindow();
    WorkbookMgr& mgr = window->mgr();
    mgr.addSheet();
    settle();
    // The added sheet is the current one. Its key is kept because the label refers to its sheet by
    // key and the sheet is about to go.
    const std::uint16_t gone = mgr.theSheet()->sheetKey;
    mgr.addLabel("old", makeAddress(1, 1), makeAddress(2, 2), gone, 0);
    // Set before the removal, so an alert raised by removeSheet finds its answer ready.
    alerts.setAnswer(AlertDefaultReturn);
    mgr.removeSheet();
    settle();
    ASSERT_EQ(mgr.getSheetForKey(gone), nullptr);
    // The label went straight into the workbook, not through the panel, so the list is reloaded
    // before select looks for it.
    panel.reload();
    select(panel, QStringLiteral("old"));
    // The key finds no sheet any more, so there is no name to put in front: (1, 1) to (2, 2) reads
    // as B2:C3 alone.
    EXPECT_EQ(panel.addressField()->text(), QStringLiteral("B2:C3"));
}

TEST_F(LabelPanelTest, TheSameWorkbookKeepsTheFieldsAnotherResetsThem) {
    LabelPanel& panel = openOnWindow();
    add(panel, "costs", "B2:C4");
    panel.nameField()->setText(QStringLiteral("typed"));
    // Labels belong to the workbook, so a change of sheet within it moves the panel to the new
    // sheet but keeps what was being typed.
    window->mgr().addSheet();  // another sheet of the same workbook
    settle();
    EXPECT_EQ(panel.nameField()->text(), QStringLiteral("typed"));
    EXPECT_EQ(panel.sheet(), window->theSheet());

    WorkbookWindow* other = newWorkbook();
    ASSERT_NE(other, window);
    LabelPanel::setSheetAndMgr(other->theSheet(), &other->mgr());
    EXPECT_TRUE(panel.nameField()->text().isEmpty());
    // The label "costs" is in the first workbook, so the list for the other one is empty.
    EXPECT_EQ(panel.scroller()->count(), 0);
}

TEST_F(LabelPanelTest, AClosedWorkbookLeavesThePanelWithNothingToActOn) {
    LabelPanel& panel = openOnWindow();
    add(panel, "costs", "B2:C4");
    select(panel, QStringLiteral("costs"));
    window->close();
    settle();
    EXPECT_EQ(panel.mgr(), nullptr);
    EXPECT_EQ(panel.scroller()->count(), 0);
    // Both fields hold valid text, so the buttons can be disabled only for want of a workbook.
    panel.nameField()->setText(QStringLiteral("x"));
    panel.addressField()->setText(QStringLiteral("A1"));
    for (QPushButton* button : {panel.addButton(), panel.updateButton(), panel.deleteButton(), panel.gotoButton()})
        EXPECT_FALSE(button->isEnabled());
    // The methods are called directly because disabled buttons swallow clicks. Each must return
    // quietly with no workbook behind the panel.
    panel.addName();
    panel.updateName();
    panel.deleteName();
    panel.gotoRange();
    panel.doubleGoto();
    panel.windowDidResignKey();
    EXPECT_FALSE(panel.isPicking());
}

}  // namespace

}  // namespace vorn
