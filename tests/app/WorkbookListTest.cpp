/*
 * Drives the running application through its delegate: opens, saves and closes workbook windows,
 * types a formula and triggers menu items. Results are read back from the delegate's window list,
 * each window's workbook manager, its sheet and the main menu. Closing a window or triggering a
 * menu item is followed by settle() before the outcome is checked. Where a check depends on the
 * front workbook, the test first waits until the window is active.
 */
#include "AppTestSupport.h"

#include "engine/ACell.h"
#include "engine/CellAddress.h"
#include "engine/DateSettings.h"
#include "engine/NumberSettings.h"
#include "engine/Sheet.h"
#include "platform/kit/CommandTable.h"
#include "view/SheetView.h"
#include "workbook/WorkbookMgr.h"
#include "window/WorkbookWindow.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTest>

#include <string>
#include <vector>

namespace vorn {

namespace {

using WorkbookListTest = AppFixture;

// The names keep the order of the list, so comparing the result also checks the order in which the
// windows are held.
std::vector<std::string> titlesOf(const std::vector<WorkbookWindow*>& windows) {
    std::vector<std::string> titles;
    for (const WorkbookWindow* window : windows) titles.push_back(window->mgr().name());
    return titles;
}

TEST_F(WorkbookListTest, FileNewShowsAWorkbookWindowInWhichAFormulaShowsItsValue) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(delegate->openSheets().size(), 1u);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->mgr().name(), "Untitled");
    EXPECT_NE(window->menuBar(), nullptr);
    // Activation comes from the window system through events, so the test waits for it before it
    // reads topManager() and sends keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(delegate->topManager(), window);

    const CellAddress a1 = makeAddress(0, 0);
    window->sheetView()->setCellAd(a1);
    window->sheetView()->setFocus();
    // The focus widget is looked up again for each key, so the typing follows the focus if an
    // earlier key moved it. With no focus widget the sheet view gets the key.
    for (const char c : std::string("=1+2")) {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : window->sheetView(), c);
    }
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : window->sheetView(), Qt::Key_Return);
    settle();

    Sheet* sheet = window->theSheet();
    EXPECT_EQ(sheet->getCellString(a1), "=1+2");
    ACell* cell = sheet->cells.findCell(a1);
    ASSERT_NE(cell, nullptr);
    double value = 0;
    int error = 0;
    cell->getNumber(value, error, &sheet->cells);
    EXPECT_EQ(error, 0);
    EXPECT_DOUBLE_EQ(value, 3.0);
    // repaint() paints at once instead of queueing a paint event, so the display string is read
    // after the cell has been drawn.
    window->sheetView()->repaint();
    ASSERT_NE(cell->displayString(), nullptr);
    EXPECT_STREQ(cell->displayString(), "3");
}

// The first name bears no number and counting starts at 1, so three new workbooks end in
// "Untitled2". uniqueBookName() only proposes a name: asking twice without opening a workbook
// gives the same answer.
TEST_F(WorkbookListTest, ANewWorkbookTakesTheLowestUntitledNameNoOpenWorkbookBears) {
    for (int i = 0; i < 3; ++i) ASSERT_NE(newWorkbook(), nullptr);
    EXPECT_EQ(titlesOf(delegate->openSheets()), (std::vector<std::string>{"Untitled", "Untitled1", "Untitled2"}));

    // "Untitled1" closed, "Untitled2" still open: a count of the open
    // untitled workbooks would give "Untitled2" a second time.
    delegate->openSheets()[1]->close();
    settle();
    EXPECT_EQ(titlesOf(delegate->openSheets()), (std::vector<std::string>{"Untitled", "Untitled2"}));
    EXPECT_EQ(delegate->uniqueBookName(), "Untitled1");

    delegate->openSheets()[0]->close();
    settle();
    // Only "Untitled2" is open here, yet the proposal is "Untitled1" and not the bare "Untitled".
    // The bare name is expected again below, once the list is empty.
    EXPECT_EQ(delegate->uniqueBookName(), "Untitled1");
    ASSERT_NE(newWorkbook(), nullptr);
    // The new workbook took "Untitled1" and "Untitled2" is still open, so the next free number is
    // 3.
    EXPECT_EQ(delegate->uniqueBookName(), "Untitled3");

    // The loop runs over a copy, because closed windows leave openSheets() and a removal during
    // the loop would invalidate its iterators.
    for (WorkbookWindow* window : std::vector<WorkbookWindow*>(delegate->openSheets())) window->close();
    settle();
    EXPECT_EQ(delegate->uniqueBookName(), "Untitled");
}

// getSheet() answers in two ways: the reference argument receives the sheet, and the return value
// holds the workbook's path when the workbook was given by its name.
TEST_F(WorkbookListTest, ASheetOfAnotherWorkbookIsFoundByItsNameOrItsPath) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    const std::string path = pathIn("Prices.Vorn3");
    ASSERT_TRUE(window->saveAs(path));
    ASSERT_EQ(window->mgr().name(), "Prices");

    Sheet* sheet = nullptr;
    EXPECT_EQ(delegate->getSheet(sheet, "Sheet 1", "Prices"), std::optional<std::string>(path));
    EXPECT_EQ(sheet, window->theSheet());

    sheet = nullptr;
    // A lookup by path finds the sheet but returns no path, so an empty return value alone does
    // not mean failure. Callers must look at the sheet pointer.
    EXPECT_EQ(delegate->getSheet(sheet, "Sheet 1", path), std::nullopt);
    EXPECT_EQ(sheet, window->theSheet());

    // The pointer starts out set, so the null expected below proves that getSheet() clears it when
    // the sheet is not found.
    sheet = window->theSheet();
    // The workbook is known and only the sheet is not: the path still comes back, beside a null
    // sheet.
    EXPECT_EQ(delegate->getSheet(sheet, "Sheet 9", "Prices"), std::optional<std::string>(path));
    EXPECT_EQ(sheet, nullptr);

    sheet = window->theSheet();
    EXPECT_EQ(delegate->getSheet(sheet, "Sheet 1", "Elsewhere"), std::nullopt);
    EXPECT_EQ(sheet, nullptr);
}

TEST_F(WorkbookListTest, ChangedPatternsGoIntoOpenWorkbooksButNotIntoLaterOnes) {
    WorkbookWindow* open = newWorkbook();
    ASSERT_NE(open, nullptr);
    // The launch patterns are copied before the globals change, because the later workbook is
    // compared with them.
    const std::string launchCurrency = currencyFormatString;
    const std::string launchDate = dateFormatString;
    currencyFormatString = "#,##0.00 EUR";
    dateFormatString = "%d.%m.%Y";
    // Assigning the globals does not by itself state anything about open workbooks; this call is
    // the step after which their tables are checked.
    delegate->updateFormats();

    const DisplayFormatTable& table = open->mgr().document().displayFormats;
    EXPECT_STREQ(table.patternAtIndex(31), "#,##0.00 EUR");
    EXPECT_STREQ(table.patternAtIndex(15), "%d.%m.%Y");
    // The time pattern was not changed, so its entry must still equal the global one after the
    // update.
    EXPECT_STREQ(table.patternAtIndex(20), timeFormatString.c_str());

    WorkbookWindow* later = newWorkbook();
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->mgr().document().displayFormats.patternAtIndex(31), launchCurrency);
    EXPECT_EQ(later->mgr().document().displayFormats.patternAtIndex(15), launchDate);
}

TEST_F(WorkbookListTest, MenuItemsSendCommandsOfTheCommandTableAndWorkOnlyWithAFrontWorkbook) {
    MainMenu& menu = delegate->mainMenu();
    // Each item carries its command name in the dynamic property "command". A name the command
    // table does not know fails here, with the item's text in the trace.
    for (QAction* item : menu.items()) {
        SCOPED_TRACE(item->text().toStdString());
        EXPECT_TRUE(isCommandName(item->property("command").toString().toStdString()));
    }
    for (const char* command : {"newDocument:", "open:", "save:", "saveAs:", "revertToSaved:", "close:", "terminate:",
                                "undo:", "redo:", "cut:", "copy:", "paste:", "clear:", "selectAll:"})
        EXPECT_NE(menu.itemFor(command), nullptr) << command;
    EXPECT_EQ(menu.itemFor("save:")->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(menu.itemFor("terminate:")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));

    // No workbook is open yet, so commands that need one are disabled while New stays enabled.
    EXPECT_FALSE(menu.itemFor("save:")->isEnabled());
    EXPECT_FALSE(menu.itemFor("undo:")->isEnabled());
    EXPECT_TRUE(menu.itemFor("newDocument:")->isEnabled());

    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_TRUE(menu.itemFor("save:")->isEnabled());

    // An undoable change titles the Edit menu's Undo item through the
    // front workbook's undo manager.
    menu.itemFor("addSheet:")->trigger();
    settle();
    // The sheet count goes from 1 to 2 with the added sheet and back to 1 with Undo, after which
    // Redo becomes available.
    EXPECT_EQ(window->mgr().document().count(), 2);
    EXPECT_TRUE(menu.itemFor("undo:")->isEnabled());
    menu.itemFor("undo:")->trigger();
    settle();
    EXPECT_EQ(window->mgr().document().count(), 1);
    EXPECT_TRUE(menu.itemFor("redo:")->isEnabled());

    // The sheet added and taken away again left the workbook edited, as its
    // title shows: Close asks.
    EXPECT_TRUE(window->isWindowModified());
    // The answer must be set before Close is triggered, as the alert is raised and answered while
    // the command is being handled.
    alerts.setAnswer(AlertOtherReturn);  // "Close Anyway"
    menu.itemFor("close:")->trigger();
    settle();
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].message, "There are unsaved Sheets");
    EXPECT_TRUE(delegate->openSheets().empty());
    EXPECT_FALSE(menu.itemFor("save:")->isEnabled());
}

}  // namespace

}  // namespace vorn
