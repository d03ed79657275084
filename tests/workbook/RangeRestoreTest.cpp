// Range snapshots put back by undo and redo, and the selection each step
// leaves.
#include "tests/workbook/WorkbookTestSupport.h"

#include "document/RangeSnapshot.h"
#include "engine/Sheet.h"
#include "tests/workbook/SelectionListener.h"
#include "workbook/WorkbookListener.h"
#include "workbook/WorkbookMgr.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorn {

namespace {

class RangeRestoreTest : public ::testing::Test {
protected:
    // The members are built in this order: the pinned world before the workbook, and the workbook
    // before the reference to its sheet.
    PinnedWorkbookWorld world;
    std::unique_ptr<WorkbookMgr> book = WorkbookMgr::initNew("UNTITLED-1");
    SelectionListener listener;
    Sheet& sheet = *book->theSheet();
    // Addresses are row, then column, counted from zero, so (2, 1) is B3. The block holds a
    // number, a bold text and a formula.
    const CellAddress a1 = makeAddress(0, 0);
    const CellAddress b3 = makeAddress(2, 1);

    RangeRestoreTest() {
        book->setListener(&listener);
        sheet.setCellString("12.5", a1, 0, nullptr, nullptr, 0, 0);
        sheet.setCellString("words", makeAddress(1, 0), 0, nullptr, nullptr, 0, 0);
        sheet.setCellString("=A1*2", makeAddress(2, 1), 0, nullptr, nullptr, 0, 0);
        sheet.cells.setCellToFontStyle(makeAddress(1, 0), kFontStyleBold);
        // Gives =A1*2 its value before the first snapshot is taken.
        sheet.doRecalc();
    }
    // The listener is declared after the workbook and so destroyed before it. Detaching it here
    // keeps the workbook from holding a dead pointer while it closes.
    ~RangeRestoreTest() override { book->setListener(nullptr); }

    ByteBuffer snapshot() { return takeRangeSnapshot(sheet, a1, b3); }
};

TEST_F(RangeRestoreTest, UndoRedoUndoOfAClearPutsTheCellsBackExactlyEachTime) {
    const ByteBuffer before = snapshot();
    // Makes sure the bold style really changed the font number. Otherwise equal snapshots would
    // say nothing about formats coming back.
    ASSERT_NE(sheet.cells.findCell(makeAddress(1, 0))->getFormat().fontNum, 0);

    listener.selStart = a1;
    listener.selEnd = b3;
    // Must come before the clear, while the old cells are still there to record. The selection is
    // set just above because undo has to bring that one back.
    book->recordRangeUndo(sheet, a1, b3, "Undo Clear", "Redo Clear");
    sheet.clearRange(a1, b3, 1);
    const ByteBuffer cleared = snapshot();
    // The user moves on before undoing.
    listener.selStart = listener.selEnd = makeAddress(9, 9);

    book->undoMgr().undo();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(listener.selStart, a1);
    EXPECT_EQ(listener.selEnd, b3);
    EXPECT_EQ(book->undoMgr().redoName(), "Redo Clear");
    // The formula gives its value again after the undo: 12.5 times 2.
    EXPECT_DOUBLE_EQ(sheet.cells.findCell(b3)->value().number, 25.0);

    book->undoMgr().redo();
    EXPECT_EQ(snapshot(), cleared);
    EXPECT_EQ(sheet.cells.findCell(a1), nullptr);

    // A second undo works only if the redo filed a fresh step holding the old cells.
    book->undoMgr().undo();
    EXPECT_EQ(snapshot(), before);
}

// Key 999 belongs to no sheet. The call then leaves the cells alone, files no undo and selects
// nothing, even though the range itself is valid.
TEST_F(RangeRestoreTest, ARecordWhoseSheetIsGoneDoesNothing) {
    const ByteBuffer before = snapshot();
    book->restoreRange(a1, b3, 999, a1, a1, -1, ByteBuffer{}, "Undo Paste", "Redo Paste");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(book->undoMgr().numberOfUndos(), 0u);
    EXPECT_TRUE(listener.selected.empty());
}

TEST_F(RangeRestoreTest, RestoringASheetThatIsNotShownKeepsTheShownSheet) {
    const ByteBuffer before = snapshot();
    book->recordRangeUndo(sheet, a1, b3, "Undo Cut", "Redo Cut");
    sheet.clearRange(a1, b3, 1);
    book->addSheet();
    Sheet* shown = book->theSheet();
    // The case needs the new sheet to be the one on show. If the old one were still shown, the
    // last check would prove nothing.
    ASSERT_NE(shown, &sheet);

    // Adding the sheet filed its own step; undo the clear beneath it by hand.
    book->restoreRange(a1, b3, sheet.sheetKey, a1, b3, -1, before, "Undo Cut", "Redo Cut");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(book->theSheet(), shown);
}

}  // namespace

}  // namespace vorn
