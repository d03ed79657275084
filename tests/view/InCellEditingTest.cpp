/*
 * Drives the sheet view and its entry field with simulated keys and clicks, then reads back the
 * cell text, the cursor, the field and the undo lists. In mode 0 the field lies over the current
 * cell, in mode 1 it stays above the sheet. Typing changes only the field; Return or a mode switch
 * then tries to commit the text to the sheet. An entry committed with Return leaves one undo step
 * in the workbook's undo manager, while forced entries leave none.
 */
#include "view/SheetView.h"

#include "engine/Format.h"
#include "engine/Sheet.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/common/SettingsGlobalsGuard.h"
#include "view/MotionSettings.h"
#include "view/TbEditView.h"
#include "view/ViewSettingsSnapshot.h"
#include "workbook/MiscUndoManager.h"
#include "workbook/WorkbookMgr.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vorn {

namespace {

constexpr CellAddress cellAt(std::uint32_t row, std::uint32_t column) { return makeAddress(row, column); }
constexpr CellAddress A1 = cellAt(0, 0);
constexpr CellAddress B2 = cellAt(1, 1);
constexpr CellAddress B3 = cellAt(2, 1);
constexpr CellAddress C4 = cellAt(3, 2);

// A workbook window reduced to what in-cell editing needs: the sheet view
// and the entry field, wired as the workbook controller wires them.
class InCellEditingTest : public SettingsGlobalsTest<ViewSettingsSnapshot> {
protected:
    InCellEditingTest() : book(WorkbookMgr::initNew("Book")) {
        // These settings are globals, so they are set for every test, also after one that has
        // cleared escToAbandon.
        whatReturnDoes = 0;  // Return moves down
        escToAbandon = 1;
        sheet = book->theSheet();
        field = new TbEditView(&window);
        field->setGeometry(0, 0, 300, 22);
        modeField = new QLabel(&window);
        view = new SheetView(&window);
        view->setGeometry(0, 30, 600, 400);
        view->setCellNum(nullptr, book.get(), field, sheet, modeField);
        window.resize(620, 440);
        window.show();
        // Qt has a focus widget only while one of its windows is active, and type() and key() send
        // to that widget. If the wait fails, focused() falls back to the view.
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
    }

    void start(int inputMode, CellAddress cell) {
        // The mode goes first, so that the move to the cell already happens in the mode under
        // test.
        view->setViewMode(inputMode);
        view->setCellAd(cell);
    }
    // Keys go where a user's keys would: to whatever holds the focus.
    void type(const char* text) {
        // The focus is looked up again for each character, because the first one typed on the
        // sheet can move it to the field.
        for (const char* c = text; *c; ++c) QTest::keyClick(focused(), *c);
    }
    void key(Qt::Key k) { QTest::keyClick(focused(), k); }
    QWidget* focused() {
        QWidget* widget = QApplication::focusWidget();
        return widget ? widget : view;
    }
    std::string cellText(CellAddress cell) { return sheet->getCellString(cell); }
    MiscUndoManager& undo() { return book->undoMgr(); }

    std::unique_ptr<WorkbookMgr> book;
    Sheet* sheet = nullptr;
    // Parent of field, modeField and view, which it deletes. It is declared after book and so
    // destroyed before it, which means the widgets go before the workbook they work on.
    QWidget window;
    TbEditView* field = nullptr;
    QLabel* modeField = nullptr;
    SheetView* view = nullptr;
};

TEST_F(InCellEditingTest, ReturnEntersTheTextWithOneUndoStepThatUndoAndRedoAlternate) {
    // Entering text directly on the sheet records no undo step, so the single step counted below
    // comes from Return.
    sheet->enterCellString("old", B2, 0, nullptr, nullptr);
    start(0, B2);
    type("12");
    key(Qt::Key_Return);

    EXPECT_EQ(cellText(B2), "12");
    EXPECT_EQ(view->theCellAddress(), B3);
    ASSERT_EQ(undo().numberOfUndos(), 1u);
    EXPECT_EQ(undo().undoName(), "Undo Cell Edit");

    undo().undo();
    EXPECT_EQ(cellText(B2), "old");
    // Undo also brings the cursor back from B3 to the edited cell and reloads the field.
    EXPECT_EQ(view->theCellAddress(), B2);
    EXPECT_EQ(field->stringValue(), "old");
    EXPECT_EQ(undo().numberOfUndos(), 0u);
    ASSERT_EQ(undo().numberOfRedos(), 1u);
    EXPECT_EQ(undo().redoName(), "Redo Cell Edit");

    undo().redo();
    EXPECT_EQ(cellText(B2), "12");
    EXPECT_EQ(undo().numberOfUndos(), 1u);
    EXPECT_EQ(undo().numberOfRedos(), 0u);

    // A second round shows that undo and redo keep leaving the opposite step behind, not just the
    // first time.
    undo().undo();
    EXPECT_EQ(cellText(B2), "old");
    undo().redo();
    EXPECT_EQ(cellText(B2), "12");
}

TEST_F(InCellEditingTest, UndoingAnEntryIntoAnEmptyCellEmptiesItAgain) {
    start(1, C4);
    type("7");
    key(Qt::Key_Return);
    ASSERT_EQ(cellText(C4), "7");
    // There is no earlier text to restore, so undo has to clear the cell rather than skip the
    // step.
    undo().undo();
    EXPECT_EQ(cellText(C4), "");
}

TEST_F(InCellEditingTest, AnUndoStepOutlivingItsViewDoesNothing) {
    start(0, B2);
    type("4");
    key(Qt::Key_Return);
    ASSERT_EQ(undo().numberOfUndos(), 1u);
    // Deleting a child widget also removes it from its parent, so the window does not delete it
    // again. The undo step stays in the workbook and must cope with its view being gone, which
    // leaves the 4 in place.
    delete view;
    view = nullptr;
    undo().undo();
    EXPECT_EQ(cellText(B2), "4");
}

TEST_F(InCellEditingTest, UndoPutsTheTextBackOnTheSheetItWasTypedOn) {
    WorkbookDocument& document = book->document();
    document.insertSheet(1, document.makeSheet("Sheet 2"));
    Sheet* second = document.sheetAt(1);
    ASSERT_NE(second, nullptr);
    start(0, B2);
    type("8");
    key(Qt::Key_Return);
    second->enterCellString("other", B2, 0, nullptr, nullptr);
    // The same view now shows the second sheet. Undo has to go by the sheet of the entry, since
    // going by the view's present sheet would overwrite "other".
    view->setCellNum(nullptr, book.get(), field, second, modeField);
    view->setCellAd(A1);

    undo().undo();
    EXPECT_EQ(sheet->getCellString(B2), "");
    EXPECT_EQ(second->getCellString(B2), "other");
    undo().redo();
    EXPECT_EQ(sheet->getCellString(B2), "8");
    EXPECT_EQ(second->getCellString(B2), "other");
}

TEST_F(InCellEditingTest, MovingWithoutTypingCommitsNothing) {
    sheet->enterCellString("5", B2, 0, nullptr, nullptr);
    start(0, B2);
    // Leaving a cell whose text was not edited must not write it back, or undo would gain a step
    // that changes nothing.
    view->setCellAd(C4);
    EXPECT_EQ(undo().numberOfUndos(), 0u);
    EXPECT_EQ(cellText(B2), "5");
}

TEST_F(InCellEditingTest, ARefusedEntryKeepsTheCellAndTheRedoListAndRecordsNothing) {
    // Something to redo, which a refused entry must not throw away.
    start(0, B2);
    type("1");
    key(Qt::Key_Return);
    undo().undo();
    ASSERT_EQ(undo().numberOfRedos(), 1u);

    sheet->enterCellString("old", A1, 0, nullptr, nullptr);
    // Protection makes the sheet refuse the entry. The cursor then stays on A1 instead of moving
    // down, the field goes back to the cell's own text, and the redo step made above survives.
    sheet->setProtected(1);
    view->setCellAd(A1);
    type("new");
    key(Qt::Key_Return);

    EXPECT_EQ(cellText(A1), "old");
    EXPECT_EQ(view->theCellAddress(), A1);
    EXPECT_EQ(field->stringValue(), "old");
    EXPECT_EQ(undo().numberOfUndos(), 0u);
    EXPECT_EQ(undo().numberOfRedos(), 1u);
}

TEST_F(InCellEditingTest, AFormulaThatFailsToCompileStaysAsTypedAndCanBeUndone) {
    sheet->enterCellString("3", B2, 0, nullptr, nullptr);
    start(0, B2);
    // Two operators in a row do not compile. Unlike a refused entry, this one still leaves an undo
    // step, and the cursor stays on B2 with the typed text in the field, ready to be corrected.
    type("=1+*2");
    key(Qt::Key_Return);
    EXPECT_EQ(view->theCellAddress(), B2);
    EXPECT_EQ(field->stringValue(), "=1+*2");
    ASSERT_EQ(undo().numberOfUndos(), 1u);
    undo().undo();
    EXPECT_EQ(cellText(B2), "3");
}

TEST_F(InCellEditingTest, PlusEntersFormulaModeOnceAndAPickedCellIsInserted) {
    int inMode = 0;
    const NotificationObserver watch = NotificationCenter::defaultCenter().observe(
        "EditorInFormulaMode", field, [&](const Notification&) { ++inMode; });
    start(0, B2);
    type("+");
    EXPECT_EQ(inMode, 1);
    // While a formula is typed the view declines the focus, so a click on the sheet leaves the
    // field active.
    EXPECT_TRUE(view->acceptsFirstResponder() == false);
    // The hand-over of a pick: the reference goes to the caret, and moving
    // the cursor meanwhile leaves the formula alone.
    field->insertInFormula("C4");
    EXPECT_EQ(field->stringValue(), "+C4");
    EXPECT_EQ(undo().numberOfUndos(), 0u);
    type("*2");
    // Still 1, because a further operator does not announce formula mode again.
    EXPECT_EQ(inMode, 1);
    key(Qt::Key_Return);
    EXPECT_EQ(cellText(B2), "+C4*2");
    EXPECT_EQ(undo().numberOfUndos(), 1u);
}

TEST_F(InCellEditingTest, AClickOnACellWhileAFormulaIsTypedInsertsItsReference) {
    start(0, B2);
    type("+");
    ASSERT_EQ(QApplication::focusWidget(), field);
    VRect rect;
    sheet->getRectForCell(&rect, C4);
    // The rectangle is in the view's coordinates, so its centre can be clicked as it is. The click
    // must pick C4 and not move the cursor there, which would take the entry away from B2.
    const QPointF centre(rect.x + rect.width / 2, rect.y + rect.height / 2);
    QTest::mouseClick(view, Qt::LeftButton, {}, centre.toPoint());
    EXPECT_EQ(field->stringValue(), "+C4");
    EXPECT_EQ(view->theCellAddress(), B2);
    key(Qt::Key_Return);
    EXPECT_EQ(cellText(B2), "+C4");
}

TEST_F(InCellEditingTest, EscapeAbandonsTheTextOnlyWithTheSetting) {
    sheet->enterCellString("keep", B2, 0, nullptr, nullptr);
    start(0, B2);
    type("x");
    key(Qt::Key_Escape);
    EXPECT_EQ(field->stringValue(), "keep");
    EXPECT_FALSE(field->didEdit());
    EXPECT_EQ(cellText(B2), "keep");
    EXPECT_EQ(QApplication::focusWidget(), view);
    EXPECT_EQ(undo().numberOfUndos(), 0u);

    // With the setting off, Escape leaves both the text and the edit mark alone, so the Return
    // that follows can still commit the y.
    escToAbandon = 0;
    type("y");
    key(Qt::Key_Escape);
    EXPECT_EQ(field->stringValue(), "y");
    EXPECT_TRUE(field->didEdit());
    key(Qt::Key_Return);
    EXPECT_EQ(cellText(B2), "y");
}

TEST_F(InCellEditingTest, TheFieldLiesOverTheCellAndGoesBackAboveTheSheet) {
    start(0, B2);
    VRect rect;
    sheet->getRectForCell(&rect, B2);
    EXPECT_TRUE(field->isInView(view));
    EXPECT_FALSE(field->isBordered());
    EXPECT_EQ(view->theSheetEditField(), field);
    // The inset is one unit at the left and top only: x + 1 with width - 1 keeps the right edge at
    // x + width, where the cell ends.
    EXPECT_EQ(field->geometry(), QRectF(rect.x + 1, rect.y + 1, rect.width - 1, rect.height - 1).toRect());
    EXPECT_EQ(view->choiceResponder(), field);

    // The field follows the current cell.
    view->setCellAd(C4);
    sheet->getRectForCell(&rect, C4);
    EXPECT_TRUE(field->isInView(view));
    EXPECT_EQ(field->geometry().topLeft(), QPointF(rect.x + 1, rect.y + 1).toPoint());

    // Leaving mode 0 has to reverse all that it changed on the field: its place, its border and
    // its role as the responder.
    view->setViewMode(1);
    EXPECT_FALSE(field->isInView(view));
    EXPECT_TRUE(field->isBordered());
    EXPECT_EQ(field->autoresizingMask(), 10);
    EXPECT_EQ(view->theSheetEditField(), nullptr);
    EXPECT_EQ(view->choiceResponder(), view);
    EXPECT_EQ(field->window(), &window);

    view->setViewMode(0);
    EXPECT_TRUE(field->isInView(view));
    EXPECT_FALSE(field->isBordered());
}

TEST_F(InCellEditingTest, SwitchingModeAfterARefusedEntrySelectsWhatFailed) {
    sheet->enterCellString("1", B2, 0, nullptr, nullptr);
    // A number cell refuses text, so the mode switch below cannot commit abc.
    sheet->cells.setCellToMode(B2, kModeNumber);
    start(1, B2);
    type("abc");
    // On refusal the mode still changes, but the cursor stays and the text is kept and selected. A
    // refused Return on a protected sheet puts the old text back instead.
    view->setViewMode(0);
    EXPECT_EQ(view->theCellAddress(), B2);
    EXPECT_TRUE(field->isInView(view));
    EXPECT_EQ(field->stringValue(), "abc");
    EXPECT_EQ(field->selectedText(), QString("abc"));
}

TEST_F(InCellEditingTest, AFormulaOnlyCellGetsNoFieldOverIt) {
    sheet->enterCellString("1", C4, 0, nullptr, nullptr);
    sheet->cells.setCellToMode(C4, kModeFormula);
    // Even in mode 0 such a cell is not edited in place: the view stays the responder and the
    // label names the mode.
    start(0, C4);
    EXPECT_FALSE(field->isInView(view));
    EXPECT_EQ(view->choiceResponder(), view);
    EXPECT_EQ(modeField->text(), QString("Formula"));
}

TEST_F(InCellEditingTest, ForcedEntriesLeaveNoUndoStep) {
    start(1, B2);
    view->forceEnter("=2*3");
    EXPECT_EQ(cellText(B2), "=2*3");
    EXPECT_EQ(field->stringValue(), "=2*3");
    type("9");
    // Without an argument the text typed in the field is entered, and the edit mark is cleared so
    // that the same text does not count as pending any more.
    view->forceEnter();
    EXPECT_EQ(cellText(B2), "9");
    EXPECT_FALSE(field->didEdit());
    EXPECT_EQ(undo().numberOfUndos(), 0u);
}

TEST_F(InCellEditingTest, ForcedEntryWithoutACurrentCellDoesNothing) {
    // start() was not called, so there is no current cell. A1 is row 0 and column 0, where a
    // mistaken default address would write.
    view->forceEnter("=1");
    EXPECT_EQ(cellText(A1), "");
    EXPECT_EQ(undo().numberOfUndos(), 0u);
}

TEST_F(InCellEditingTest, CanEditFollowsProtectionAndTheUnprotectedMode) {
    sheet->enterCellString("1", B2, 0, nullptr, nullptr);
    start(1, B2);
    EXPECT_EQ(view->canEdit(), 1);
    sheet->setProtected(1);
    EXPECT_EQ(view->canEdit(), 0);
    // The cell's own mode wins over the protection of the sheet.
    sheet->cells.setCellToMode(B2, kModeUnprotected);
    EXPECT_EQ(view->canEdit(), 1);
}

}  // namespace

}  // namespace vorn
