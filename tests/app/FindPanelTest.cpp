// The Find panel as Edit > Find... opens it and its buttons reach the front
// workbook's search.

#include "panels/Find.h"
#include "engine/CellAddress.h"
#include "engine/Sheet.h"
#include "platform/foundation/Environment.h"
#include "tests/app/AppTestSupport.h"
#include "window/WorkbookWindow.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace vorn {

namespace {

// Counts beeps and gives each test a new Find panel, destroying the shared one both before and
// after. Settings left by one test therefore cannot reach the next.
class FindPanelTest : public AppFixture {
protected:
    FindPanelTest() {
        Environment::shared().setBeepHandler([this] { ++beeps; });
        Find::destroyShared();
    }
    ~FindPanelTest() override {
        Find::destroyShared();
        // The handler captures this, so it is removed before the fixture and its counter are gone.
        Environment::shared().setBeepHandler({});
    }

    // Puts "pear" in B2 and "Apple pie" in C3. The window is made the front workbook explicitly,
    // so the searches do not depend on which window the desktop has made active.
    WorkbookWindow* bookWithApples() {
        WorkbookWindow* window = newWorkbook();
        Sheet* sheet = window->theSheet();
        sheet->enterCellString("pear", makeAddress(1, 1), 0, nullptr, nullptr);
        sheet->enterCellString("Apple pie", makeAddress(2, 2), 0, nullptr, nullptr);
        window->show();
        delegate->setTopManager(window);
        return window;
    }

    static QAction* editItem(WorkbookWindow* window, const QString& title) {
        return menuItem(window, QStringLiteral("&Edit"), title);
    }

    int beeps = 0;
};

TEST_F(FindPanelTest, MenuOpensThePanelAndItsButtonsMoveToTheMatch) {
    WorkbookWindow* window = bookWithApples();
    QAction* open = editItem(window, QStringLiteral("&Find..."));
    ASSERT_NE(open, nullptr);
    ASSERT_NE(editItem(window, QStringLiteral("Find &Next")), nullptr);
    ASSERT_NE(editItem(window, QStringLiteral("Find Pre&vious")), nullptr);
    open->trigger();
    settle();
    Find* panel = Find::existing();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());

    panel->findField()->setText(QStringLiteral("apple"));
    panel->nextButton()->click();
    settle();
    // "apple" finds "Apple pie": with a new panel's settings, case is ignored and part of the text
    // is enough.
    EXPECT_EQ(window->theSheet()->currentCell, makeAddress(2, 2));
    EXPECT_EQ(panel->findField()->selectedText(), QStringLiteral("apple"));
    EXPECT_EQ(beeps, 0);

    // The menu's Find Next, back in the workbook window, reads the same
    // settings.
    panel->findField()->setText(QStringLiteral("pea"));
    delegate->setTopManager(window);
    editItem(window, QStringLiteral("Find &Next"))->trigger();
    settle();
    // The search starts from C3 and the match, "pear", is in B2, before it, so going forward has
    // to wrap round to the start of the sheet.
    EXPECT_EQ(window->theSheet()->currentCell, makeAddress(1, 1));
    panel->previousButton()->click();
    settle();
    EXPECT_EQ(window->theSheet()->currentCell, makeAddress(1, 1));
    EXPECT_EQ(beeps, 1);  // only the current cell matches
}

TEST_F(FindPanelTest, EmptyTextDoesNothingAndNoSwitchBeeps) {
    WorkbookWindow* window = bookWithApples();
    Find& panel = Find::openFind();
    const CellAddress before = window->theSheet()->currentCell;
    // A new panel's field is empty, and searching for nothing is silent. The same button beeps
    // below, once there is text but no match.
    panel.nextButton()->click();
    settle();
    EXPECT_EQ(window->theSheet()->currentCell, before);
    EXPECT_EQ(beeps, 0);

    panel.findField()->setText(QStringLiteral("apple"));
    // With the contents and value switches both off, the search has nothing to look in, so even a
    // word that is on the sheet fails.
    for (QCheckBox* on : {panel.ignoreCaseSwitch(), panel.contentsSwitch(), panel.valueSwitch(),
                          panel.numberMatchSwitch()})
        on->setChecked(false);
    panel.nextButton()->click();
    settle();
    EXPECT_EQ(window->theSheet()->currentCell, before);
    EXPECT_EQ(beeps, 1);
}

TEST_F(FindPanelTest, SecondOpeningKeepsTheSettings) {
    Find& first = Find::openFind();
    first.findField()->setText(QStringLiteral("x"));
    first.numberMatchSwitch()->setChecked(true);
    first.ignoreCaseSwitch()->setChecked(false);
    // Button 1 of the order group comes back as order 1 below, and button 1 of the range group as
    // scope 1.
    first.searchOrder()->button(1)->setChecked(true);
    first.searchRange()->button(1)->setChecked(true);
    first.hide();
    Find& second = Find::openFind();
    EXPECT_EQ(&second, &first);
    const Find::SearchInfo info = second.getSearchInfoScope();
    EXPECT_EQ(info.find, "x");
    EXPECT_EQ(info.numberMatch, 1);
    EXPECT_EQ(info.ignoreCase, 0);
    // The value and contents switches were not touched, so 1 and 0 are what a new panel starts
    // with.
    EXPECT_EQ(info.value, 1);
    EXPECT_EQ(info.contents, 0);
    EXPECT_EQ(info.scope, 1);
    EXPECT_EQ(info.order, 1);
    EXPECT_EQ(second.findField()->selectedText(), QStringLiteral("x"));
}

TEST_F(FindPanelTest, ThePanelOpensWhereTheUserLeftIt) {
    Find& first = Find::openFind();
    first.setGeometry(QRect(120, 140, 400, 260));
    settle();
    // Destroying the panel makes the next opening build a new one, so the position and size must
    // have been kept outside the panel object.
    Find::destroyShared();
    const Find& again = Find::openFind();
    EXPECT_EQ(again.geometry().topLeft(), QPoint(120, 140));
    EXPECT_EQ(again.geometry().size(), QSize(400, 260));
}

// No workbook is created here, so the buttons have nothing to search. They stay silent, unlike a
// failed search, and still leave the text selected for the next entry.
TEST_F(FindPanelTest, WithNoWorkbookNothingHappens) {
    Find& panel = Find::openFind();
    panel.findField()->setText(QStringLiteral("apple"));
    panel.nextButton()->click();
    panel.previousButton()->click();
    settle();
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(panel.findField()->selectedText(), QStringLiteral("apple"));
}

}  // namespace

}  // namespace vorn
