// The editing commands on a workbook window's selection: paste special, copy
// right and down, insert and delete, the clear commands and case
// conversion, with their undo and redo.
#include "tests/common/CellRef.h"
#include "tests/workbook/WorkbookTestSupport.h"

#include "document/CellArchive.h"
#include "engine/GlobalFormat.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "platform/foundation/Environment.h"
#include "workbook/WorkbookMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vorn {

namespace {

// Sheet and undo manager are references into the book and must be declared after it. The beep
// handler lives in the shared Environment and captures this fixture, so it is cleared before the
// fixture goes.
class EditingCommandsTest : public ::testing::Test {
protected:
    PinnedWorkbookWorld world;
    std::unique_ptr<WorkbookMgr> book = WorkbookMgr::initNew("UNTITLED-1");
    Sheet& sheet = *book->theSheet();
    MiscUndoManager& undo = book->undoMgr();
    int beeps = 0;

    EditingCommandsTest() { Environment::shared().setBeepHandler([this] { ++beeps; }); }
    ~EditingCommandsTest() override { Environment::shared().setBeepHandler({}); }

    // Writes straight to the sheet and not through a command, so it files no undo; the tests that
    // count undos rely on this.
    void put(const char* at, const char* text) { sheet.setCellString(text, ref(at), 0, nullptr, nullptr, 0, 0); }
    void put(CellAddress at, const char* text) { sheet.setCellString(text, at, 0, nullptr, nullptr, 0, 0); }
    void select(const char* from, const char* to) { select(ref(from), ref(to)); }
    // Sets the range and the current cell together, with the first corner as the current cell.
    void select(CellAddress from, CellAddress to) {
        sheet.setRange(from, to);
        sheet.setCellAddress(from);
    }
    // Gives the text as entered, so a formula comes back as "=A1*2" and not as its value.
    std::string input(const char* at) { return sheet.getCellString(ref(at)); }
    // Reads the range from the book as the commands do, and writes it without absolute marks, as
    // in "A2:C3".
    std::string selection() {
        CellAddress s, e;
        book->getCurrentRange(s, e);
        std::string out;
        rangeToStr(plainAddress(s), plainAddress(e), out);
        return out;
    }
    // Asked of the sheet on every call, since insert, delete and their undo change the extent.
    int columns() { return sheet.getGlobalFormat()->numCols; }
    int rows() { return sheet.getGlobalFormat()->numRows; }
};

}  // namespace

// The first column is the source, so a range one column wide has nothing to fill and nothing to
// undo.
TEST_F(EditingCommandsTest, CopyRightOnOneColumnFilesNothing) {
    put("A1", "1");
    select("A1", "A3");
    book->copyRight();
    EXPECT_EQ(undo.numberOfUndos(), 0u);
    EXPECT_EQ(input("A2"), "");
}

// Row 1 is the source and rows 2 and 3 are overwritten. Relative references move with the copy:
// "=A1*2" from B1 reads "=A3*2" in B3.
TEST_F(EditingCommandsTest, CopyDownCopiesTheFirstRowAndUndoesOnlyTheRowsBelow) {
    put("A1", "1");
    put("B1", "=A1*2");
    put("C1", "x");
    put("A2", "old");
    put("C3", "kept?");
    select("A1", "C3");
    book->copyDown();
    EXPECT_EQ(input("A2"), "1");
    EXPECT_EQ(input("B3"), "=A3*2");
    EXPECT_EQ(input("C3"), "x");
    ASSERT_EQ(undo.undoName(), "Undo Copy Down");
    // Moved away so that the undo has to set the selection itself. It selects A2:C3, the cells it
    // put back, without the source row.
    select("E5", "E5");
    undo.undo();
    EXPECT_EQ(input("A2"), "old");
    EXPECT_EQ(input("C3"), "kept?");
    EXPECT_EQ(input("B2"), "");
    EXPECT_EQ(input("B1"), "=A1*2");
    EXPECT_EQ(selection(), "A2:C3");
    EXPECT_EQ(undo.redoName(), "Redo Copy Down");

    // After the undo, A1 holds "1" and A2 "old" again; copying right carries each into B and C of
    // its own row.
    select("A1", "C2");
    book->copyRight();
    EXPECT_EQ(input("C1"), "1");
    EXPECT_EQ(input("B2"), "old");
    EXPECT_EQ(undo.undoName(), "Undo Copy Right");
}

// Two columns, D and E, are selected from the first row to the last, so whole columns move: D1
// goes to F1 and F30 to H30, while C2 lies before them and stays. The formula in A1 does not move,
// but its references follow the cells.
TEST_F(EditingCommandsTest, WholeColumnInsertMovesEverythingFromThereOnAndUndoes) {
    sheet.setMaxNumberOfColumns(100);
    put("C2", "left");
    put("D1", "5");
    put("F30", "7");
    put("A1", "=D1+F30");
    const int before = columns();
    // The range has to end in the sheet's last row, or it would count as a block and not as whole
    // columns.
    select(ref("D1"), makeAddress(static_cast<std::uint32_t>(rows() - 1), colOfAddress(ref("E1"))));
    book->insertCells();
    EXPECT_EQ(input("D1"), "");
    EXPECT_EQ(input("F1"), "5");
    EXPECT_EQ(input("H30"), "7");
    EXPECT_EQ(input("C2"), "left");
    EXPECT_EQ(input("A1"), "=F1+H30");
    EXPECT_EQ(columns(), before + 2);
    ASSERT_EQ(undo.undoName(), "Undo Insert");

    undo.undo();
    EXPECT_EQ(input("D1"), "5");
    EXPECT_EQ(input("F30"), "7");
    EXPECT_EQ(input("H30"), "");
    EXPECT_EQ(input("A1"), "=D1+F30");
    EXPECT_EQ(columns(), before);
    // The undo of an insert is itself a delete, and the redo item carries that name; redoing it
    // turns the title back into "Undo Insert".
    EXPECT_EQ(undo.redoName(), "Redo Delete");
    undo.redo();
    EXPECT_EQ(input("F1"), "5");
    EXPECT_EQ(undo.undoName(), "Undo Insert");
}

// One row goes in before row 2, so A2 moves to A3, B5 to B6, and the sheet gains a row. C1 lies
// above and stays, but its references change with the cells they read.
TEST_F(EditingCommandsTest, WholeRowInsertMovesRowsDownAndGrowsTheSheet) {
    sheet.setMaxNumberOfRows(100);
    put("A2", "a");
    put("B5", "b");
    put("C1", "=A2+B5");
    const int before = rows();
    select(ref("A2"), makeAddress(rowOfAddress(ref("A2")), static_cast<std::uint32_t>(columns() - 1)));
    book->insertCells();
    EXPECT_EQ(input("A3"), "a");
    EXPECT_EQ(input("B6"), "b");
    EXPECT_EQ(input("C1"), "=A3+B6");
    EXPECT_EQ(rows(), before + 1);
    undo.undo();
    EXPECT_EQ(input("A2"), "a");
    EXPECT_EQ(input("C1"), "=A2+B5");
    EXPECT_EQ(rows(), before);
}

// A block of two columns pushes the cells of rows 2 and 3 two columns to the right: B2 to D2, C3
// to E3, F3 to H3. Rows 1 and 4 stay as they are.
TEST_F(EditingCommandsTest, BlockInsertMovesOnlyTheSelectedRowsRight) {
    put("B1", "above");
    put("B2", "b2");
    put("C3", "c3");
    put("F3", "f3");
    put("B4", "below");
    select("B2", "C3");
    book->insertCells();
    EXPECT_EQ(input("B2"), "");
    EXPECT_EQ(input("D2"), "b2");
    EXPECT_EQ(input("E3"), "c3");
    EXPECT_EQ(input("H3"), "f3");
    EXPECT_EQ(input("B1"), "above");
    EXPECT_EQ(input("B4"), "below");
}

// Deleting B2:C3 draws the cells to its right two columns left, D2 to B2 and G3 to E3, within
// those rows only. The undo has to restore the block and also move these cells back.
TEST_F(EditingCommandsTest, DeleteAndUndoPutBackTheBlockAndTheCellsRightOfIt) {
    put("B2", "b2");
    put("C3", "=B2");
    put("D2", "d2");
    put("G3", "g3");
    put("B4", "below");
    select("B2", "C3");
    book->deleteCells();
    EXPECT_EQ(input("B2"), "d2");
    EXPECT_EQ(input("E3"), "g3");
    EXPECT_EQ(input("B4"), "below");
    ASSERT_EQ(undo.undoName(), "Undo Delete");

    undo.undo();
    EXPECT_EQ(input("B2"), "b2");
    EXPECT_EQ(input("C3"), "=B2");
    EXPECT_EQ(input("D2"), "d2");
    EXPECT_EQ(input("G3"), "g3");
    // G3 had moved here; a value still in E3 would mean that the undo copied it back without
    // clearing its moved place.
    EXPECT_EQ(input("E3"), "");
    EXPECT_EQ(selection(), "B2:C3");
    EXPECT_EQ(undo.redoName(), "Redo Insert");
}

// Compares the text and the value of each formula with those before the command. Some commands
// also touch the formulas themselves: deleting row 5 removes H5, and inserting column B moves all
// of column H to I.
TEST_F(EditingCommandsTest, UndoingAnInsertOrDeleteGivesBackEveryFormulaAsItWas) {
    // Each command with its selection; every formula of H1:H8 reads cells
    // the command moves or destroys.
    const struct {
        const char* name;
        bool insert;
        int firstRow, firstCol, lastRow, lastCol;  // -1: to the sheet's last
    } cases[] = {
        {"delete row 5", false, 4, 0, 4, -1},     {"insert row 5", true, 4, 0, 4, -1},
        {"delete rows 4-6", false, 3, 0, 5, -1},  {"delete column A", false, 0, 0, -1, 0},
        {"insert column B", true, 0, 1, -1, 1},   {"delete block A5:B5", false, 4, 0, 4, 1},
        {"insert block A5:A6", true, 4, 0, 5, 0},
    };
    const char* formulas[] = {"=A5",          "=SUM(A5:A6)",      "=SUM(A4:C6)", "=$A$5*2",
                              "=B5+A6+C12",   "=SUM(A1:A20)+B5",  "=COUNT(A5:B6)","=AVERAGE(A6,B4:B5)"};
    // The cases share one sheet, so each fills it anew and clears it at the end.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each cell gets its own number, row * 10 + column + 1 counted from zero, so a cell put
        // back in the wrong place changes a result. A5 is 4 * 10 + 0 + 1 = 41.
        for (int r = 0; r < 12; ++r)
            for (int col = 0; col < 3; ++col)
                put(makeAddress(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(col)),
                    std::to_string(r * 10 + col + 1).c_str());
        std::vector<double> values;
        for (int i = 0; i < 8; ++i) {
            put(makeAddress(static_cast<std::uint32_t>(i), 7), formulas[i]);
            // Kept per formula and later compared exactly, not nearly: the undo must yield the
            // same numbers.
            values.push_back(sheet.cells.getCellNumber(makeAddress(static_cast<std::uint32_t>(i), 7)));
        }
        // Turns the -1 of the table into the sheet's last row or column, using the extent at the
        // time of the case.
        const auto last = [](int n, int count) { return static_cast<std::uint32_t>(n < 0 ? count - 1 : n); };
        select(makeAddress(static_cast<std::uint32_t>(c.firstRow), static_cast<std::uint32_t>(c.firstCol)),
               makeAddress(last(c.lastRow, rows()), last(c.lastCol, columns())));
        if (c.insert) book->insertCells();
        else book->deleteCells();
        undo.undo();
        for (int i = 0; i < 8; ++i) {
            const CellAddress at = makeAddress(static_cast<std::uint32_t>(i), 7);
            EXPECT_EQ(sheet.getCellString(at), formulas[i]);
            EXPECT_EQ(sheet.cells.getCellNumber(at), values[static_cast<std::size_t>(i)]) << formulas[i];
        }
        EXPECT_EQ(input("A5"), "41");
        // Goes to the highest address, not just the visible extent, so no case leaves cells behind
        // for the next.
        sheet.clearRange(ref("A1"), makeAddress(maxCoord, maxCoord), 0);
    }
}

// On a sheet of 20 by 20 each command changes one extent by one and leaves the other alone. The
// undo must return to exactly 20, or an error would add up from case to case.
TEST_F(EditingCommandsTest, InsertAndDeleteChangeASmallSheetByWhatTheyMoveAndUndoGivesItsExtentBack) {
    // A copy of the sheet's format, so that only the two extents differ when it is set again.
    GlobalFormat small = *sheet.getGlobalFormat();
    small.numRows = 20;
    small.numCols = 20;
    sheet.setGlobalFormat(&small, 0);
    put("B2", "x");
    const struct {
        const char* name;
        bool insert, wholeColumns;
        int rows, columns;  // after the command
    } cases[] = {
        {"delete column B", false, true, 20, 19},
        {"insert column B", true, true, 20, 21},
        {"delete row 2", false, false, 19, 20},
        {"insert row 2", true, false, 21, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Selects all of column B or all of row 2, up to the present last row or column; that full
        // reach makes the command work on whole lines.
        if (c.wholeColumns) select(ref("B1"), makeAddress(static_cast<std::uint32_t>(rows() - 1), 1));
        else select(ref("A2"), makeAddress(1, static_cast<std::uint32_t>(columns() - 1)));
        if (c.insert) book->insertCells();
        else book->deleteCells();
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(columns(), c.columns);
        undo.undo();
        EXPECT_EQ(rows(), 20);
        EXPECT_EQ(columns(), 20);
        EXPECT_EQ(input("B2"), "x");
    }
    // Every row deleted leaves one, and the undo the twenty.
    select(ref("A1"), makeAddress(19, 19));
    // The selection A1:T20 covers every cell, the extreme case for the extent.
    book->deleteCells();
    undo.undo();
    EXPECT_EQ(rows(), 20);
    EXPECT_EQ(columns(), 20);
    EXPECT_EQ(input("B2"), "x");
}

// The sheet grows past its edge without an undo of its own (a selection
// reaching beyond it does so); the undo and redo still move whole lines,
// cells and sizes, not the block the old lines are on the wider sheet.
TEST_F(EditingCommandsTest, WholeLinesDeletedComeBackWholeAfterTheSheetGrew) {
    // Each case deletes two lines, lets the sheet grow across them, and then undoes and redoes
    // twice.
    const struct {
        const char* name;
        bool wholeColumns;
    } cases[] = {{"rows 3 and 4", false}, {"columns C and D", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalFormat small = *sheet.getGlobalFormat();
        small.numRows = 20;
        small.numCols = 10;
        sheet.setGlobalFormat(&small, 0);
        sheet.clearRange(ref("A1"), makeAddress(60, 60), 0);
        // Both cases use the same cells: A3 and J4 lie in the deleted rows, C1 and D20 in the
        // deleted columns, while A5 and E2 lie beyond them and move up or left.
        const std::vector<std::pair<const char*, const char*>> cells = {
            {"A3", "1"}, {"J4", "2"}, {"A5", "3"}, {"C1", "4"}, {"D20", "5"}, {"E2", "6"}};
        for (const auto& [at, text] : cells) put(at, text);
        Size& sizes = c.wholeColumns ? sheet.cells.columnSizes() : sheet.cells.rowSizes();
        // Index 5 lies past the deleted indices 2 and 3, so its size of 99 must move with the
        // lines and come back to index 5.
        sizes.setSizeOf(5, 99);
        if (c.wholeColumns) select(ref("C1"), ref("D20"));
        else select(ref("A3"), ref("J4"));
        book->deleteCells();
        // The columns were deleted with a height of 20 rows. At 45 rows the range C1:D20 no longer
        // spans the sheet, and the undo must still treat it as two whole columns.
        if (c.wholeColumns) sheet.setMaxNumberOfRows(45);
        else sheet.setMaxNumberOfColumns(45);
        // The second pass undoes a redone delete, again after the sheet has grown, so the record
        // made by a redo is tested as well.
        for (int pass = 0; pass < 2; ++pass) {
            undo.undo();
            EXPECT_EQ(rows(), 20);
            EXPECT_EQ(columns(), 10);
            for (const auto& [at, text] : cells) EXPECT_EQ(input(at), text) << at;
            // K3 is where a block insert of ten columns would have pushed A3 on the wider sheet.
            // C2 is where the 6 of E2 sat while the columns were gone.
            EXPECT_EQ(input(c.wholeColumns ? "C2" : "K3"), "");
            EXPECT_EQ(sizes.sizeOf(5), 99);
            // Redone, the lines go again as lines.
            undo.redo();
            // With rows 3 and 4 gone the 3 of A5 stands in A3; with columns C and D gone the 6 of
            // E2 stands in C2.
            EXPECT_EQ(input(c.wholeColumns ? "C2" : "A3"), c.wholeColumns ? "6" : "3");
            if (c.wholeColumns) sheet.setMaxNumberOfRows(45);
            else sheet.setMaxNumberOfColumns(45);
        }
        // Leaves the last redone delete undone before the next case sets up its own extent.
        undo.undo();
    }
}

// The sheet is protected only after the cell is filled. The refusal must come before anything is
// filed, so the undo list stays empty.
TEST_F(EditingCommandsTest, DeleteOnAProtectedSheetDoesNothing) {
    put("B2", "b2");
    sheet.setProtected(1);
    select("B2", "B2");
    book->deleteCells();
    EXPECT_EQ(input("B2"), "b2");
    EXPECT_EQ(undo.numberOfUndos(), 0u);
}

// maxCoord is the highest row or column number, so cells there have nowhere to go. Both shapes are
// tried, a two-column block in row index 3 and a whole last row, and each refusal gives one beep,
// files nothing and keeps the contents.
TEST_F(EditingCommandsTest, InsertAtTheLastColumnOrRowIsRefusedWithABeep) {
    const CellAddress lastCol = makeAddress(3, maxCoord);
    const CellAddress lastRow = makeAddress(maxCoord, 3);
    put(lastCol, "edge");
    put(lastRow, "bottom");
    select(makeAddress(3, maxCoord - 1), lastCol);
    book->insertCells();
    select(makeAddress(maxCoord, 0), makeAddress(maxCoord, static_cast<std::uint32_t>(columns() - 1)));
    book->insertCells();
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(undo.numberOfUndos(), 0u);
    EXPECT_EQ(sheet.getCellString(lastCol), "edge");
    EXPECT_EQ(sheet.getCellString(lastRow), "bottom");
}

// The formula "=2+3" in A1 and the constant in B1 show the difference between pasting values and
// pasting cells: A3 receives "5", not the formula.
TEST_F(EditingCommandsTest, PasteSpecialReadsTheClipboardAndUndoes) {
    put("A1", "=2+3");
    put("B1", "4");
    copyRange(sheet, ref("A1"), ref("B1"));
    put("A3", "10");
    put("B3", "old");
    select("A3", "B3");
    book->pasteValue();
    EXPECT_EQ(input("A3"), "5");
    EXPECT_EQ(input("B3"), "4");
    EXPECT_EQ(undo.undoName(), "Undo Paste Value");
    undo.undo();
    EXPECT_EQ(input("A3"), "10");
    EXPECT_EQ(input("B3"), "old");

    // The undo gave back "old", which is no number to multiply, so B3 gets 1. Then A3 becomes 10 *
    // 5 = 50 and B3 1 * 4 = 4.
    put("B3", "1");
    book->pasteAdd(2);  // multiply
    EXPECT_EQ(input("A3"), "50");
    EXPECT_EQ(input("B3"), "4");
    EXPECT_EQ(undo.undoName(), "Undo Paste Math");
    undo.undo();
    EXPECT_EQ(input("A3"), "10");

    // Two commands were filed and undone before this, so the check compares with the present count
    // and not with zero.
    const std::size_t filed = undo.numberOfUndos();
    book->pasteFormat();
    EXPECT_EQ(undo.numberOfUndos(), filed);
    EXPECT_EQ(input("A3"), "10");
}

// The three cells hold a number, a text and a formula, so each command shows which kinds it leaves
// alone. Clearing numbers keeps "=1+1" although its value is a number, and clearing formula values
// keeps the formula's text.
TEST_F(EditingCommandsTest, ClearCommandsClearTheirKindAndUndo) {
    const struct {
        int which;
        const char* name;
        const char* number;   // A1 after the command
        const char* text;     // A2
        const char* formula;  // A3
    } cases[] = {
        {WorkbookMgr::kClearNumericInput, "Undo Clear Numeric", "", "abc", "=1+1"},
        {WorkbookMgr::kClearStringInput, "Undo Clear String", "12", "", "=1+1"},
        {WorkbookMgr::kClearData, "Undo Clear Data", "", "", ""},
        {WorkbookMgr::kClearFormulaValues, "Undo Clear Formula", "12", "abc", "=1+1"},
        {WorkbookMgr::kClearFormat, "Undo Clear Numeric", "12", "abc", "=1+1"},
    };
    put("A1", "12");
    put("A2", "abc");
    put("A3", "=1+1");
    for (const auto& c : cases) {
        // Set again for every case, so that none depends on the selection an undo left behind.
        select("A1", "A3");
        book->clearCommand(c.which);
        EXPECT_EQ(undo.undoName(), c.name);
        EXPECT_EQ(input("A1"), c.number) << c.name;
        EXPECT_EQ(input("A2"), c.text) << c.name;
        EXPECT_EQ(input("A3"), c.formula) << c.name;
        undo.undo();
        EXPECT_EQ(input("A1"), "12") << c.name;
        EXPECT_EQ(input("A2"), "abc") << c.name;
        EXPECT_EQ(input("A3"), "=1+1") << c.name;
    }
}

// The 2 capitalises each word and puts the rest in lower case, and a digit also ends a word: "2nd"
// becomes "2Nd". A formula that yields text stays untouched, as does a number.
TEST_F(EditingCommandsTest, ConvertCaseChangesConstantTextOnlyAndUndoes) {
    put("A1", "hELLO wORLD-2nd");
    put("A2", "=\"abc\"");
    put("A3", "12");
    select("A1", "A3");
    book->convertCase(2);
    EXPECT_EQ(input("A1"), "Hello World-2Nd");
    EXPECT_EQ(input("A2"), "=\"abc\"");
    EXPECT_EQ(input("A3"), "12");
    EXPECT_EQ(undo.undoName(), "Undo Convert Case");
    // Works on the result of the first conversion, and each is filed on its own, so two undos are
    // needed to reach the first spelling.
    book->convertCase(0);
    EXPECT_EQ(input("A1"), "HELLO WORLD-2ND");
    undo.undo();
    undo.undo();
    EXPECT_EQ(input("A1"), "hELLO wORLD-2nd");
}

}  // namespace vorn
