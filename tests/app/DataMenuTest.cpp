// The Data menu's series fill, sort, conversions, transpose and blank cell,
// the Sheet menu's Go to Cell panel and the Format menu's colour panel, in a
// real window reached through its menu bar.
#include "AppTestSupport.h"

#include "engine/Graph.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "panels/NextNib.h"
#include "panels/TbColorWell.h"
#include "platform/foundation/Environment.h"
#include "tests/common/CellRef.h"
#include "view/SheetView.h"
#include "window/WorkbookWindow.h"
#include "workbook/SortPanel.h"
#include "workbook/WorkbookMgr.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <optional>
#include <string>

namespace vorn {

namespace {

using DataMenuTest = AppFixture;

// Installs itself as the sort panel when built and takes itself out when destroyed, so sortRange:
// gets its answer from this object and no dialog has to be driven. The destructor must clear the
// pointer, or a later sort would call a dead object.
struct AscendingSort : SortPanel {
    AscendingSort() { setSortPanel(this); }
    ~AscendingSort() override { setSortPanel(nullptr); }
    // The sheet and the two corners are ignored. The default request is enough here: it turns
    // B1:B3 from 3, 1, 2 into 1, 2, 3 in the test below.
    std::optional<SortRequest> sortPanel(Sheet&, CellAddress, CellAddress) override { return SortRequest{}; }
};

// Answers the step panel that the next command opens: the amount, then OK.
void answerStepPanel(const char* amount, bool* answered) {
    // Call this before triggering the command. The command's modal panel runs its own event loop
    // inside trigger(), and the queued zero timer fires there. With no modal dialog or no text
    // field when it fires, *answered stays false and the caller's check fails. The pointer is used
    // later, so the flag must outlive the timer.
    QTimer::singleShot(0, [amount, answered] {
        auto* panel = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!panel) return;
        auto* field = panel->findChild<QLineEdit*>();
        if (!field) return;
        field->setText(QString::fromUtf8(amount));
        // The button is found by its shown text with any mnemonic mark dropped, so "OK" and "&OK"
        // both match. text() returns a copy, so remove() leaves the button's own label alone.
        for (QAbstractButton* button : panel->findChildren<QAbstractButton*>())
            if (button->text().remove(QLatin1Char('&')) == QStringLiteral("OK")) button->click();
        *answered = true;
    });
}

// The item under the menu bar's menu and, when given, its submenu, by the
// titles as shown.
QAction* barItem(WorkbookWindow* window, const char* menu, const char* submenu, const char* title) {
    // Titles are compared whole, ampersands and dots included, so "&Data" matches and "Data" does
    // not. Entries without a menu of their own are passed over at this level.
    for (QAction* top : window->menuBar()->actions()) {
        if (top->text() != QString::fromUtf8(menu) || !top->menu()) continue;
        QMenu* in = top->menu();
        if (submenu) {
            in = nullptr;
            // With a submenu given, the search moves down into it. If no entry carries that title,
            // the result is null at once, and the title is not looked for in the outer menu
            // instead.
            for (QAction* entry : top->menu()->actions())
                if (entry->menu() && entry->text() == QString::fromUtf8(submenu)) in = entry->menu();
            if (!in) return nullptr;
        }
        for (QAction* entry : in->actions())
            if (entry->text() == QString::fromUtf8(title)) return entry;
    }
    // Callers check for null with ASSERT_NE, so a renamed item fails there and not in a later call
    // through a null action.
    return nullptr;
}

// Counts beeps through the handler of the shared Environment. The handler captures this, so the
// destructor has to remove it before the counter goes away, or the next beep would write to a dead
// object.
struct BeepCounter {
    int beeps = 0;
    BeepCounter() { Environment::shared().setBeepHandler([this] { ++beeps; }); }
    ~BeepCounter() { Environment::shared().setBeepHandler(nullptr); }
};

}  // namespace

TEST_F(DataMenuTest, FillSeriesDownAndSortAreUndoneThroughTheMenu) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    Sheet& sheet = *window->theSheet();
    // Reads back what was entered in a cell, not its result: a filled cell gives its formula text,
    // such as "=NEXT(A1, 0, 2.000000)".
    const auto input = [&](const char* at) { return sheet.getCellString(ref(at)); };
    sheet.setCellString("1", ref("A1"), 0, nullptr, nullptr, 0, 1);
    sheet.setCellString("3", ref("B1"), 0, nullptr, nullptr, 0, 1);
    sheet.setCellString("1", ref("B2"), 0, nullptr, nullptr, 0, 1);
    sheet.setCellString("2", ref("B3"), 0, nullptr, nullptr, 0, 1);

    // A1 holds the starting 1 and A2 to A4 are still without cells, so the fill has three cells to
    // create.
    window->sheetView()->setRange(ref("A1"), ref("A4"), ref("A1"), 0);
    // Several menu items share the fillSmart: command, so the tag is needed to pick the right one.
    QAction* fillDown = delegate->mainMenu().itemFor("fillSmart:", 1);
    ASSERT_NE(fillDown, nullptr);
    bool answered = false;
    answerStepPanel("2", &answered);
    fillDown->trigger();
    settle();
    EXPECT_TRUE(answered);
    // The panel took the front while it ran; the window comes back to it.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The typed "2" reaches the formula as a number with six decimals. Each filled cell builds on
    // the one above it: A2 refers to A1, and A4 to A3.
    EXPECT_EQ(input("A2"), "=NEXT(A1, 0, 2.000000)");
    EXPECT_EQ(input("A4"), "=NEXT(A3, 0, 2.000000)");

    // Built after the fill and kept to the end of the test, so it is in place when sortRange: asks
    // for its settings.
    AscendingSort panel;
    window->sheetView()->setRange(ref("B1"), ref("B3"), ref("B1"), 0);
    ASSERT_TRUE(window->performSelector("sortRange:", nullptr));
    settle();
    // The three cells are joined from top to bottom, so one string shows their order: 3, 1, 2
    // reads "312" before the sort and "123" after it.
    EXPECT_EQ(input("B1") + input("B2") + input("B3"), "123");

    QAction* undo = delegate->mainMenu().itemFor("undo:");
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->text(), "Undo Sort Range");
    EXPECT_TRUE(undo->isEnabled());
    // The sort and the fill belong to this window's workbook, so it has to be the front one before
    // the menu's undo is used.
    EXPECT_EQ(delegate->topManager(), window);
    undo->trigger();
    settle();
    EXPECT_EQ(input("B1") + input("B2") + input("B3"), "312");
    // With the sort undone, the item names the command before it. The second trigger therefore
    // takes back the fill.
    EXPECT_EQ(undo->text(), "Undo Fill Smart");
    undo->trigger();
    settle();
    EXPECT_EQ(input("A1"), "1");
    // A null result means that the cells themselves are gone, not just emptied. The fill created
    // them, so its undo removes them, while A1, entered beforehand, keeps its 1.
    for (const char* at : {"A2", "A3", "A4"}) EXPECT_EQ(sheet.cells.findCell(ref(at)), nullptr) << at;
}

TEST_F(DataMenuTest, TheDataItemsCarryTheirModes) {
    const struct {
        const char* command;
        int tag;
    } items[] = {{"fillSmart:", 0},           {"fillSmart:", 1 << 16}, {"fillSmart:", 2 << 16},
                 {"fillWithCell:", 0},        {"autosum:", 0},         {"insertLabelTable:", 0},
                 {"createLabelRange:", 0}};
    // An item has to match in both command and tag. The three fillSmart: entries differ in the tag
    // alone: 0, 65536 (1 << 16) and 131072 (2 << 16).
    for (const auto& item : items) EXPECT_NE(delegate->mainMenu().itemFor(item.command, item.tag), nullptr) << item.command;
}

// Three conversions and a transpose run on the same cells, A1:A3, each leaving one undo step. The
// order matters, since each conversion starts from what the one before left, and the final undos
// walk back through all four.
TEST_F(DataMenuTest, ConversionsAndTransposeAreUndoneThroughTheMenu) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    Sheet& sheet = *window->theSheet();
    const auto input = [&](const char* at) { return sheet.getCellString(ref(at)); };
    // Use this just for cells that exist, as the result of findCell is dereferenced directly.
    const auto type = [&](const char* at) { return sheet.cells.findCell(ref(at))->getValueType(); };
    sheet.setCellString("=2+3", ref("A1"), 0, nullptr, nullptr, 0, 1);
    sheet.setCellString("4", ref("A2"), 0, nullptr, nullptr, 0, 1);
    sheet.setCellString("x12", ref("A3"), 0, nullptr, nullptr, 0, 1);
    window->sheetView()->setRange(ref("A1"), ref("A3"), ref("A1"), 0);
    QAction* undo = delegate->mainMenu().itemFor("undo:");

    const struct {
        const char* title;
        const char* undoTitle;
    } steps[] = {{"Formulas to &Values", "Undo Convert Formula"},
                 {"&Numbers to Strings", "Undo Convert Num To Str"},
                 {"&Strings to Numbers", "Undo Convert Str To Num"}};
    // The selection is not set again between steps, so each command works on A1:A3 as selected
    // above. The undo title is read after every step to show that the step was recorded under its
    // own name.
    for (const auto& step : steps) {
        QAction* item = barItem(window, "&Data", "Con&vert", step.title);
        ASSERT_NE(item, nullptr) << step.title;
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        settle();
        EXPECT_EQ(undo->text().toStdString(), step.undoTitle);
    }
    // The formula's value stays as a number, turns into its text and back,
    // and the text with a number in it gives that number.
    EXPECT_EQ(input("A1"), "5");
    // getCellString would give "5" for a formula cell turned to text as well as for a plain
    // number, so the loss of the formula is checked on the cell itself.
    EXPECT_FALSE(sheet.cells.findCell(ref("A1"))->hasFormula());
    EXPECT_EQ(type("A2"), kValueNumber);
    EXPECT_EQ(type("A3"), kValueNumber);
    EXPECT_EQ(sheet.cells.findCell(ref("A3"))->value().number, 12);

    QAction* transpose = barItem(window, "&Data", nullptr, "&Transpose");
    ASSERT_NE(transpose, nullptr);
    transpose->trigger();
    settle();
    EXPECT_EQ(undo->text(), "Undo Transpose");
    // A1 is the top left corner of the range, so turning the column into a row leaves its content
    // in place.
    EXPECT_EQ(input("A1"), "5");

    // Four undos match the transpose and the three conversions. One fewer would leave the formula
    // conversion in effect, and A1 would still read "5".
    for (int i = 0; i < 4; ++i) {
        undo->trigger();
        settle();
    }
    EXPECT_EQ(input("A1"), "=2+3");
    EXPECT_EQ(type("A2"), kValueNumber);
    EXPECT_EQ(input("A3"), "x12");
    EXPECT_EQ(type("A3"), kValueString);
    // The conversion of formulas was done first and so undone last, which makes it the next one to
    // redo.
    EXPECT_EQ(delegate->mainMenu().itemFor("redo:")->text(), "Redo Convert Formula");
}

TEST_F(DataMenuTest, NumbersBecomeTheirShownText) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    Sheet& sheet = *window->theSheet();
    sheet.setCellString("4.5", ref("B2"), 0, nullptr, nullptr, 0, 1);
    window->sheetView()->setRange(ref("B2"), ref("B2"), ref("B2"), 0);
    delegate->mainMenu().itemFor("convertNumStr:", 0)->trigger();
    settle();
    // Looked up after the command has run, so the type and text read below are those of the
    // converted cell.
    const ACell* cell = sheet.cells.findCell(ref("B2"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getValueType(), kValueString);
    EXPECT_STREQ(cell->getValueString(), "4.5");
}

TEST_F(DataMenuTest, BlankCellClearsTheCurrentCellForGood) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    Sheet& sheet = *window->theSheet();
    sheet.setCellString("7", ref("A1"), 0, nullptr, nullptr, 0, 1);
    sheet.setCellString("8", ref("A2"), 0, nullptr, nullptr, 0, 1);
    sheet.setCellString("=A1+1", ref("B1"), 0, nullptr, nullptr, 0, 1);
    // The current cell alone, whatever the range around it.
    window->sheetView()->setRange(ref("A1"), ref("A2"), ref("A1"), 0);
    // The undo item's title and state are recorded before the command and compared afterwards.
    // Both must be unchanged, because blanking a cell adds no undo step.
    QAction* undo = delegate->mainMenu().itemFor("undo:");
    const QString before = undo->text();
    const bool couldUndo = undo->isEnabled();

    QAction* blank = barItem(window, "&Data", nullptr, "&Blank Cell");
    ASSERT_NE(blank, nullptr);
    blank->trigger();
    settle();
    EXPECT_EQ(sheet.cells.findCell(ref("A1")), nullptr);
    EXPECT_NE(sheet.cells.findCell(ref("A2")), nullptr);
    // With A1 gone, =A1+1 counts it as 0 and gives 1. While A1 held 7 the result was 8, so a stale
    // value would show.
    EXPECT_EQ(sheet.cells.findCell(ref("B1"))->value().number, 1);  // recalculated
    EXPECT_EQ(undo->text(), before);
    EXPECT_EQ(undo->isEnabled(), couldUndo);

    // The move action is known and does nothing.
    EXPECT_TRUE(window->performSelector("move:", nullptr));
    EXPECT_EQ(undo->text(), before);
}

// Each search runs through the real panel, and the shared beep count separates found from not
// found. The steps build on each other: the sheet shown and the selection left by one search are
// the starting point of the next.
TEST_F(DataMenuTest, GoToCellFindsReferencesLabelsAndChartsAndBeepsOtherwise) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    WorkbookMgr& book = window->mgr();
    book.addSheet();  // "Sheet 2", shown
    settle();
    // The label needs the sheet's key, not its position, so the key is read while the new sheet is
    // the one shown. selectSheet and sheetIndex work with positions, where this sheet is 1.
    const std::uint16_t second = book.theSheet()->sheetKey;
    book.selectSheet(0);
    settle();
    book.addLabel("Totals", ref("E5"), ref("F9"), second, 0);
    BeepCounter beeper;

    QAction* gotoItem = barItem(window, "&Sheet", nullptr, "&Go to Cell...");
    ASSERT_NE(gotoItem, nullptr);
    // Opens the panel, types the text and presses its button. The dialog is looked up by title
    // after the trigger, since it need not exist earlier. A failed ASSERT in here leaves just this
    // lambda, and the test carries on with the next check.
    const auto go = [&](const char* text) {
        gotoItem->trigger();
        settle();
        QDialog* panel = nullptr;
        for (QDialog* dialog : window->findChildren<QDialog*>())
            if (dialog->windowTitle() == QStringLiteral("Go to Cell")) panel = dialog;
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isVisible());
        auto* field = panel->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        field->setText(QString::fromUtf8(text));
        QPushButton* button = panel->findChild<QPushButton*>();
        ASSERT_NE(button, nullptr);
        button->click();
        settle();
    };
    // Gives false both for a hidden panel and for one that was never created.
    const auto panelShown = [&] {
        for (QDialog* dialog : window->findChildren<QDialog*>())
            if (dialog->windowTitle() == QStringLiteral("Go to Cell")) return dialog->isVisible();
        return false;
    };
    SheetView* view = window->sheetView();
    CellAddress start, end;

    // The first sheet is shown at this point, so the quoted sheet name has to switch sheets as
    // well as select C4:D6.
    go("\"Sheet 2\"!C4:D6");
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(book.sheetIndex(), 1);
    EXPECT_EQ(view->sheet(), book.theSheet());
    view->getCurrentRange(start, end);
    EXPECT_EQ(start, ref("C4"));
    EXPECT_EQ(end, ref("D6"));

    // Back to the first sheet, so that finding the label, which lies on the second, has to switch
    // sheets again.
    book.selectSheet(0);
    settle();
    go("Totals");
    EXPECT_EQ(book.sheetIndex(), 1);
    view->getCurrentRange(start, end);
    EXPECT_EQ(start, ref("E5"));
    EXPECT_EQ(end, ref("F9"));

    // A reference without a sheet name stays on the sheet shown, here the second one, and selects
    // a single cell.
    go("B3");
    EXPECT_EQ(book.sheetIndex(), 1);
    view->getCurrentRange(start, end);
    EXPECT_EQ(start, ref("B3"));
    EXPECT_EQ(beeper.beeps, 0);

    // Charts of the shown sheet by name: one far down, behind the shading
    // (layer 1), is scrolled to but not selected; one in front is selected.
    Sheet& sheet = *book.theSheet();
    // Row index 150 is row 151 as shown. The sheet is made 200 rows long first, so that the row
    // exists when its rectangle is asked for.
    sheet.setMaxNumberOfRows(200);
    VRect below;
    sheet.getRectForCell(&below, makeAddress(150, 1));
    const VRect farFrame{below.x, below.y, 200, 150};
    Graph* far = sheet.createGraphWithRect(farFrame, kGraphPie, ref("A1"), ref("B4"), 1);
    ASSERT_NE(far, nullptr);
    far->name = "Far";
    far->layer = 1;
    const int farNumber = far->graphNumber;
    Graph* near = sheet.createGraphWithRect(VRect{40, 40, 120, 90}, kGraphPie, ref("A1"), ref("B4"), 1);
    ASSERT_NE(near, nullptr);
    near->name = "Near";
    const int nearNumber = near->graphNumber;
    // Done after both charts are created, so that a chart found selected later was selected by the
    // search and not by its creation.
    view->selectGraphNumber(-1);
    go("Far");
    EXPECT_FALSE(panelShown());
    const VRect shown = view->visibleRect();
    // The whole height of the chart must be in view: its top not above the visible area and its
    // bottom not below it.
    EXPECT_LE(shown.y, farFrame.y);
    EXPECT_GE(shown.y + shown.height, farFrame.y + farFrame.height);
    EXPECT_NE(view->selectedGraphNumber(), farNumber);
    go("Near");
    EXPECT_EQ(view->selectedGraphNumber(), nearNumber);
    EXPECT_EQ(beeper.beeps, 0);

    // Neither: a beep, and the panel comes back for another try.
    go("no such thing");
    // The count stood at 0 through all the searches that found something, so this one beep comes
    // from the failed search.
    EXPECT_EQ(beeper.beeps, 1);
    EXPECT_TRUE(panelShown());
}

TEST_F(DataMenuTest, TheColourPanelComesToTheFront) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    QAction* colours = barItem(window, "F&ormat", nullptr, "Color Panel...");
    ASSERT_NE(colours, nullptr);
    colours->trigger();
    settle();
    EXPECT_TRUE(TbColorWell::sharedColorDialog().isVisible());
    // The colour dialog is shared, so it is hidden again here and does not stay open into the
    // tests that follow.
    TbColorWell::sharedColorDialog().hide();
}

}  // namespace vorn
