/*
 * Checks that a mouse pick made while a formula is being typed writes a reference into that
 * formula, whichever window the mouse is in. Each test starts a formula in one window, clicks or
 * sweeps cells in the same or another window, and reads the text back from the entry field of the
 * window that is editing. The form of the reference depends on how far the picked sheet is from
 * the edited one: the range alone, the quoted sheet name before it, or the workbook's path in
 * brackets before both. The windows share the editing state, so a second window reports
 * otherEditing until the formula ends.
 */
#include "WindowTestSupport.h"

#include "engine/Sheet.h"
#include "view/InspectorView.h"
#include "view/SheetView.h"
#include "view/TbEditView.h"
#include "workbook/WorkbookMgr.h"

#include <QApplication>
#include <QTest>

namespace vorn {

namespace {

// Picking references with the mouse while a formula is typed, in the
// window that types it and in others.
class FormulaPickTest : public WindowTest {
protected:
    // Starts a formula in the window's entry field.
    void startFormula(WorkbookWindow* window, const char* text = "=") {
        // The sheet view needs the focus before typing, as the formula is begun from the sheet and
        // not from the entry field. A failed ASSERT leaves this helper but not the test that
        // called it.
        activate(window);
        window->sheetView()->setFocus();
        type(text);
        ASSERT_EQ(window->formulaEditState(), WorkbookWindow::FormulaEditState::editing);
    }
    static void click(WorkbookWindow* window, std::uint32_t row, std::uint32_t column) {
        // Rows and columns count from 0, so row 1, column 1 is B2.
        QTest::mouseClick(window->sheetView(), Qt::LeftButton, {}, onCell(window, row, column));
    }
    static void sweep(WorkbookWindow* window, std::uint32_t r1, std::uint32_t c1, std::uint32_t r2, std::uint32_t c2) {
        SheetView* view = window->sheetView();
        QTest::mousePress(view, Qt::LeftButton, {}, onCell(window, r1, c1));
        QTest::mouseMove(view, onCell(window, r2, c2));
        QTest::mouseRelease(view, Qt::LeftButton, {}, onCell(window, r2, c2));
    }
    static std::string field(WorkbookWindow* window) { return window->editView()->text().toStdString(); }
    // A workbook of "Sheet 1" and "Costs", showing Sheet 1.
    WorkbookWindow* bookWithCosts() {
        WorkbookWindow* window = newWindow("Book");
        window->mgr().addSheet();
        window->mgr().nameChangedAt(1, "Costs");
        // Makes the first sheet the current one, so that a formula begins on Sheet 1 and "Costs"
        // counts as another sheet.
        window->mgr().selectSheet(0);
        return window;
    }
};

TEST_F(FormulaPickTest, PicksInTheOwnWindowGiveTheRangeAloneOrWithTheSheetsName) {
    WorkbookWindow* window = bookWithCosts();
    // Kept before the tab is switched, because theSheet() follows the shown tab.
    Sheet* first = window->theSheet();
    startFormula(window);
    click(window, 1, 1);
    EXPECT_EQ(field(window), "=B2");

    type("+");
    QTest::mouseClick(window->tabView(), Qt::LeftButton, {}, onTab(window, 1));
    Sheet* costs = window->theSheet();
    ASSERT_EQ(costs->name.value_or(""), "Costs");
    // Rows 1 to 3 and columns 1 to 2 give B2:C4.
    sweep(window, 1, 1, 3, 2);
    EXPECT_EQ(field(window), "=B2+\"Costs\"!B2:C4");

    EXPECT_EQ(QApplication::focusWidget(), window->editView()) << "the formula keeps the keyboard";
    key(Qt::Key_Return);
    EXPECT_EQ(window->theSheet(), first) << "back on the sheet the formula was begun on";
    EXPECT_EQ(window->formulaEditState(), WorkbookWindow::FormulaEditState::idle);
    EXPECT_EQ(first->getCellString(makeAddress(0, 0)), "=B2+\"Costs\"!B2:C4");
    EXPECT_EQ(costs->getCellString(makeAddress(1, 1)), "") << "nothing entered where the range was picked";
    // The formula went into A1, and Return then moved the selection one row down, to A2.
    EXPECT_EQ(window->sheetView()->theCellAddress(), makeAddress(1, 0));
}

TEST_F(FormulaPickTest, PicksInAnyWindowOfTheSameWorkbookUseTheSheetForm) {
    WorkbookWindow* first = bookWithCosts();
    WorkbookWindow* second = keep(first->anotherWindow());
    startFormula(first);
    EXPECT_EQ(second->formulaEditState(), WorkbookWindow::FormulaEditState::otherEditing);

    // The second window shows the sheet being edited: the range alone.
    click(second, 2, 2);
    EXPECT_EQ(field(first), "=C3");
    type("+");
    // The sheet is chosen for the second window alone; the formula stays with the sheet the first
    // window began it on. Row 0, column 3 then gives D1 with the sheet's name.
    second->mgr().selectSheet(1);
    click(second, 0, 3);
    EXPECT_EQ(field(first), "=C3+\"Costs\"!D1");

    key(Qt::Key_Escape);
    first->editView()->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(second->formulaEditState(), WorkbookWindow::FormulaEditState::idle);
    EXPECT_EQ(first->formulaEditState(), WorkbookWindow::FormulaEditState::idle);
}

TEST_F(FormulaPickTest, APickInTheFirstWindowWhileTheSecondEditsIsInTheSameWorkbook) {
    WorkbookWindow* first = bookWithCosts();
    WorkbookWindow* second = keep(first->anotherWindow());
    // The second window still shows Sheet 1, which is why the pick below needs the name "Costs".
    first->mgr().selectSheet(1);
    startFormula(second);
    EXPECT_EQ(first->formulaEditState(), WorkbookWindow::FormulaEditState::otherEditing);
    click(first, 4, 0);
    // Never the other-workbook form ("[path]..."): these are the same sheets.
    EXPECT_EQ(field(second), "=\"Costs\"!A5");
}

TEST_F(FormulaPickTest, APickInAnotherWorkbookNamesItsPath) {
    WorkbookWindow* editing = newWindow("Book");
    WorkbookWindow* other = newWindow("Other");
    // The path is set without saving a file; it is the text that appears between the brackets.
    other->mgr().setPathName("/data/other.vorn");
    startFormula(editing);
    EXPECT_EQ(other->formulaEditState(), WorkbookWindow::FormulaEditState::otherEditing);
    sweep(other, 1, 1, 2, 3);
    EXPECT_EQ(field(editing), "=[/data/other.vorn]\"Sheet 1\"!B2:D3");
}

}  // namespace

}  // namespace vorn
