// Moving, copying, growing, deleting and clearing blocks of cells, and the
// formula references that follow them.
#include "SheetTestSupport.h"
#include "engine/AddressMoves.h"
#include "engine/LostReferences.h"
#include "formula/FormulaErrorCode.h"
#include "engine/StringCopies.h"
#include "formula/InputSharing.h"
#include "formula/RebuiltText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace vorn {

namespace {

// Range separator that rebuilt formula text uses, whatever was typed (":" or ".."). A test can
// therefore tell a rebuilt range from an untouched one, which still has its typed separator.
const std::string kEllipsis(kRangeEllipsis);

// Last cell of the column that top lies in; the row in top is ignored. Coordinates count from
// zero, so row maxCoord is written 1073741824 in cell names.
CellAddress columnEnd(const char* top) {
    const CellAddress a = ref(top);
    return makeAddress(static_cast<std::uint32_t>(maxCoord), colOfAddress(a));
}

CellAddress rowEnd(const char* left) {
    const CellAddress a = ref(left);
    return makeAddress(rowOfAddress(a), static_cast<std::uint32_t>(maxCoord));
}

struct RangeMovesTest : SheetFixture {
    // Reading the text through the sheet carries out a pending rebuild, so this call changes the
    // cell. Check needsRedo() or the raw theString before it, not after.
    std::string text(const char* at) { return sheet.getCellString(ref(at)); }
    void recalc() { sheet.doRecalc(); }
    bool inFormulaList(const char* at) { return sheet.cells.formulaList().contains(ref(at)); }
};

// Each case gives a row shift, a column shift and whether references into a named sheet move too.
// A part marked with $ stays put: two rows down and one column right turn $A1 into $A3 and B$2
// into C$2. Quoted strings are left alone, so "A1" inside the IF survives. A shift of -3, -3 would
// take A1 off the sheet, and it stays A1.
TEST_F(RangeMovesTest, OffsetOfAFormulaMovesRelativePartsAndRebuildsTheText) {
    struct Case {
        const char* formula;
        int dRow, dCol, withLinks;
        const char* expected;
    } cases[] = {
        {"=A1+$B$1", 1, 1, 0, "=B2+$B$1"},
        {"=SUM(A1:B2)", 0, 0, 0, "=SUM(A1\xE2\x80\xA6" "B2)"},
        {"=SUM( $A1 ..B$2 ) * 2", 2, 1, 0, "=SUM( $A3\xE2\x80\xA6" "C$2 ) * 2"},
        {"=\"S1\"!A1+A1", 1, 0, 0, "=\"S1\"!A1+A2"},
        {"=\"S1\"!A1+A1", 1, 0, 1, "=\"S1\"!A2+A2"},
        {"=IF(A1>0,\"A1\",B1)", 0, 1, 0, "=IF(B1>0,\"A1\",C1)"},
        {"=A1-5", -3, -3, 0, "=A1-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        put("D9", c.formula);
        // The shift changes the compiled program only and marks the text as out of date. The new
        // text appears at the getCellString call below, which also clears the mark.
        cell("D9")->inputOffsetBy(c.dRow, c.dCol, CellAddress::none(), CellAddress::none(), 0, c.withLinks);
        EXPECT_TRUE(cell("D9")->input().needsRedo());
        EXPECT_EQ(text("D9"), c.expected);
        EXPECT_TRUE(cell("D9")->hasFormula());
        EXPECT_FALSE(cell("D9")->input().needsRedo());
    }
}

TEST_F(RangeMovesTest, ARenameRewritesBothPrefixesOfAMovedFormulaAndLeavesTheString) {
    put("C1", "=\"S1\"!A1+\"S1\"!B1&\"\\\"S1\\\"\"+A1");
    ASSERT_TRUE(cell("C1")->hasFormula());
    cell("C1")->inputOffsetBy(1, 0, CellAddress::none(), CellAddress::none(), 0, 0);
    // The rename arrives while the shift is still pending, and both must show in the text. The
    // result counts formulas, not prefixes: C1 holds two prefixes and counts once. The linked
    // references keep their rows because withLinks was 0, while the plain A1 becomes A2.
    EXPECT_EQ(sheet.cells.updateLinked("\"S1\"", "\"Two\""), 1);
    EXPECT_EQ(text("C1"), "=\"Two\"!A1+\"Two\"!B1&\"\\\"S1\\\"\"+A2");

    // A long formula is renamed whole.
    const std::string tail(3000, 'y');
    put("C2", ("=\"Two\"!A1&\"" + tail + "\"&\"Two\"!A2").c_str());
    // Two formulas now use the prefix: C1 since the first rename, and C2.
    EXPECT_EQ(sheet.cells.updateLinked("\"Two\"", "\"Three\""), 2);
    EXPECT_EQ(text("C2"), "=\"Three\"!A1&\"" + tail + "\"&\"Three\"!A2");
}

TEST_F(RangeMovesTest, AFormulaSavedBeforeItsTextWasRebuiltReadsBackRebuilt) {
    put("A1", "1");
    put("C1", "=SUM(A1:A2)+A2");
    sheet.cells.moveRangeTo(ref("A1"), ref("A2"), ref("B5"), ref("B6"));
    ASSERT_TRUE(cell("C1")->input().needsRedo());
    // The record is written while the rebuild is still pending, so it must not carry the old
    // "=SUM(A1:A2)+A2". A2 has no cell, yet references to it follow the block to B6 just the same.
    const ByteBuffer record = cell("C1")->input().writeInputRecord();
    Input read;
    read.init(&sheet.cells);
    read.readInputRecord(record);
    EXPECT_EQ(std::string(read.getString()), "=SUM(B5" + kEllipsis + "B6)+B6");
    EXPECT_TRUE(read.hasProgram());
    // This input was set up by hand and belongs to no cell, so the test has to free it.
    read.free();
}

TEST_F(RangeMovesTest, RebuiltTextHasNoLimitOnLengthOrReferences) {
    std::string formula = "=A1";
    std::string expected = "=A2";
    // Gives 2101 references in 6303 characters, each of which has to be rewritten.
    for (int i = 0; i < 2100; ++i) {
        formula += "+A1";
        expected += "+A2";
    }
    put("C1", formula.c_str());
    ASSERT_TRUE(cell("C1")->hasFormula());
    cell("C1")->inputOffsetBy(1, 0, CellAddress::none(), CellAddress::none(), 0, 0);
    EXPECT_EQ(text("C1"), expected);

    // Long labels and a short reference growing into a long one.
    const std::string label(3000, 'x');
    put("C2", ("=A1&\"" + label + "\"").c_str());
    // The largest shift takes A1 to the last row and column, so a reference of 2 characters
    // becomes one of 17 and the text has to grow around the long label.
    cell("C2")->inputOffsetBy(maxCoord, maxCoord, CellAddress::none(), CellAddress::none(), 0, 0);
    EXPECT_EQ(text("C2"), "=CLIQILL1073741824&\"" + label + "\"");
}

TEST_F(RangeMovesTest, ARebuiltTextThatNoLongerCompilesTakesTheCellOffTheFormulaList) {
    put("A1", "5");
    put("C1", "=A1+1");
    ASSERT_TRUE(inFormulaList("C1"));
    // A damaged text under a sound program (as a file might hold).
    Input& input = cell("C1")->input();
    // The text may be shared between inputs, so it is given back through its ticket before the
    // pointer is replaced. The ticket is then zeroed because the new string is a private copy.
    inputsharing::releaseText(input.theString, input.textTicket);
    input.textTicket = 0;
    input.theString = copyOfString(input.myZone(), "=A1+)");
    cell("C1")->inputOffsetBy(1, 0, CellAddress::none(), CellAddress::none(), 0, 0);
    // Reading the text triggers the rebuild: A1 becomes A2 in the damaged text, and the result
    // fails to compile. Only then does the cell lose its formula, so the checks below must follow
    // this line.
    EXPECT_EQ(text("C1"), "=A2+)");
    EXPECT_FALSE(cell("C1")->hasFormula());
    EXPECT_FALSE(inFormulaList("C1"));
    EXPECT_EQ(error("C1"), kErrFormula);
    recalc();
    EXPECT_EQ(error("C1"), kErrFormula);
}

TEST_F(RangeMovesTest, MovingABlockReaimsTheFormulasThatReadIt) {
    put("A1", "1");
    put("A2", "2");
    put("C1", "=A1");
    put("C2", "=A2*10");
    put("C3", "=SUM(A1:A2)");
    // Source and target overlap at A2. The old A2 must reach A3 before A1 lands on it, and
    // references to A2 must follow to A3 rather than count as overwritten, since A2 is itself part
    // of the moving block.
    EXPECT_EQ(sheet.cells.moveRangeTo(ref("A1"), ref("A2"), ref("A2"), ref("A3")), 0);
    EXPECT_EQ(cell("A1"), nullptr);
    EXPECT_EQ(number("A2"), 1);
    EXPECT_EQ(number("A3"), 2);
    // Rewritten in the programs; the texts wait until they are read.
    EXPECT_TRUE(cell("C1")->input().needsRedo());
    EXPECT_STREQ(cell("C1")->input().theString, "=A1");
    recalc();
    EXPECT_EQ(number("C1"), 1);
    EXPECT_EQ(number("C2"), 20);
    EXPECT_EQ(number("C3"), 3);
    EXPECT_EQ(text("C1"), "=A2");
    EXPECT_EQ(text("C2"), "=A3*10");
    EXPECT_EQ(text("C3"), "=SUM(A2" + kEllipsis + "A3)");
}

// A $ holds a reference still when a formula is shifted, but not when the cell it names moves. A1
// goes to D5, so $A$1 becomes $D$5 and E5 gives 4 * 2 = 8.
TEST_F(RangeMovesTest, MovingAFormulaWithItsCellsMovesItsAbsoluteReferences) {
    put("A1", "4");
    put("B1", "=$A$1*2");
    sheet.cells.moveRangeTo(ref("A1"), ref("B1"), ref("D5"), ref("E5"));
    EXPECT_EQ(text("E5"), "=$D$5*2");
    ASSERT_TRUE(inFormulaList("E5"));
    EXPECT_FALSE(inFormulaList("B1"));
    recalc();
    EXPECT_EQ(number("E5"), 8);
}

TEST_F(RangeMovesTest, ReferencesToCellsAMoveDestroysAreLost) {
    // Row 5 deleted: rows 6 on move up one.
    put("B5", "7");
    put("B6", "9");
    put("D1", "=SUM(B5)+1");
    put("D2", "=B6");
    put("D3", "=SUM(B5:C5)");
    put("D4", "=SUM(B1:B6)");
    sheet.cells.moveRangeTo(ref("A6"), rowEnd("A6"), ref("A5"), makeAddress(maxCoord - 1, maxCoord));
    recalc();
    // B5 is overwritten, so a reference to it is lost, and D3's range, lying wholly in row 5,
    // collapses to a single lost reference. B6 survives as B5, so D2 follows it.
    EXPECT_EQ(text("D1"), "=SUM(!ADRS)+1");
    EXPECT_EQ(error("D1"), kErrAddress);
    EXPECT_EQ(text("D2"), "=B5");
    EXPECT_EQ(number("D2"), 9);
    EXPECT_EQ(text("D3"), "=SUM(!ADRS)");
    EXPECT_EQ(error("D3"), kErrAddress);
    // A range that loses only part of its cells shrinks instead: its end follows B6 up to B5. The
    // 7 is gone, so the sum is 9.
    EXPECT_EQ(text("D4"), "=SUM(B1" + kEllipsis + "B5)");
    EXPECT_EQ(number("D4"), 9);
    // The lost reference reads back as itself.
    put("D7", text("D1").c_str());
    ASSERT_TRUE(cell("D7")->hasFormula());
    recalc();
    EXPECT_EQ(error("D7"), kErrAddress);
    EXPECT_EQ(text("D7"), "=SUM(!ADRS)+1");
}

TEST_F(RangeMovesTest, UndoingADeletionBringsLostReferencesBack) {
    put("B5", "7");
    put("B6", "9");
    put("D1", "=SUM(B5)+B6");
    put("D8", "=B5*2");
    const CellAddress lastRow = makeAddress(maxCoord, maxCoord);
    const CellAddress beforeLast = makeAddress(maxCoord - 1, maxCoord);
    LostReferences lost;
    // The last argument collects each reference the move destroys. Here there are two, B5 in D1
    // and B5 in D8; B6 in D1 merely moves. The formula in D8 itself rides up to D7.
    sheet.cells.moveRangeTo(ref("A6"), lastRow, ref("A5"), beforeLast, &lost);
    EXPECT_EQ(lost.size(), 2u);
    EXPECT_EQ(text("D1"), "=SUM(!ADRS)+B5");
    EXPECT_EQ(text("D7"), "=!ADRS*2");

    // The undo: the rows back down, the deleted row put back, the
    // references given back.
    sheet.cells.moveRangeTo(ref("A5"), beforeLast, ref("A6"), lastRow);
    put("B5", "7");
    // Runs once the rows are back, when the formulas sit at their old addresses and D1's surviving
    // reference points to B6 again. The values come from the recalculation: 7 + 9 = 16 and 7 * 2 =
    // 14.
    sheet.cells.restoreLostReferences(lost);
    recalc();
    EXPECT_EQ(text("D1"), "=SUM(B5)+B6");
    EXPECT_EQ(number("D1"), 16);
    EXPECT_EQ(text("D8"), "=B5*2");
    EXPECT_EQ(number("D8"), 14);
    EXPECT_TRUE(inFormulaList("D8"));
}

TEST_F(RangeMovesTest, MovingOntoCellsDeletesThemWithTheirFormats) {
    put("A1", "1");
    put("C1", "x");
    sheet.cells.setCellToAlignment(ref("C2"), 2);
    // A2 has no cell, but the target is replaced as a whole, so C2 goes too, although it held
    // nothing but an alignment.
    sheet.cells.moveRangeTo(ref("A1"), ref("A2"), ref("C1"), ref("C2"));
    EXPECT_EQ(number("C1"), 1);
    EXPECT_EQ(cell("C2"), nullptr);
}

TEST_F(RangeMovesTest, MovesPastTheSheetGrowItAndDropWhatFallsOff) {
    const int rows = sheet.cells.sheetDefaults().numRows;
    put("A1", "1");
    put("B1", "2");
    put("C1", "3");
    EXPECT_EQ(sheet.cells.moveRangeTo(ref("A1"), ref("A1"), makeAddress(static_cast<std::uint32_t>(rows + 10), 0),
                                      makeAddress(static_cast<std::uint32_t>(rows + 10), 0)),
              -1);
    // The target row index is rows + 10 counted from zero, so the sheet needs rows + 11 rows to
    // hold it.
    EXPECT_EQ(sheet.cells.sheetDefaults().numRows, rows + 11);
    // A copy to a column past maxCoord is dropped.
    sheet.cells.copyRangeTo(ref("B1"), ref("C1"), makeAddress(0, maxCoord), makeAddress(0, maxCoord));
    EXPECT_EQ(number("B1"), 2);
    const ACell* last = sheet.cells.findCell(makeAddress(0, maxCoord));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->valueNumber(), 2);
    // The moved A1, the untouched B1 and C1, and the one copy that fitted in the last column.
    EXPECT_EQ(sheet.cells.cellCount(), 4u);
}

TEST_F(RangeMovesTest, WholeColumnsMoveTheirWidthsAndKeepTheCounts) {
    const int rows = sheet.cells.sheetDefaults().numRows;
    const int cols = sheet.cells.sheetDefaults().numCols;
    sheet.cells.columnSizes().setSizeOf(1, 99);
    put("B3", "3");
    put("E1", "=B3");
    // The range reaches the last possible row, yet moving entire columns must not stretch the
    // sheet to that size. Column index 1 is B, and its width of 99 goes along to C.
    EXPECT_EQ(sheet.cells.moveRangeTo(ref("B1"), columnEnd("B1"), ref("C1"), columnEnd("C1")), -1);
    EXPECT_EQ(sheet.cells.columnSizes().sizeOf(2), 99);
    EXPECT_NE(sheet.cells.columnSizes().sizeOf(1), 99);
    EXPECT_EQ(number("C3"), 3);
    EXPECT_EQ(text("E1"), "=C3");
    EXPECT_EQ(sheet.cells.sheetDefaults().numRows, rows);
    EXPECT_EQ(sheet.cells.sheetDefaults().numCols, cols);
    // The notice names the source range, then the shift: 0 rows and 1 column.
    EXPECT_NE(std::find(bridge.notices.begin(), bridge.notices.end(), "cellsMoved B1 B1073741824 0 1"),
              bridge.notices.end());
}

TEST_F(RangeMovesTest, CopyKeepsFormulasAndPlacesOneCopy) {
    put("A1", "1");
    put("A2", "=A1+1");
    put("C5", "old");
    // The target is ten rows high and the source two. The source is placed once at the top, not
    // repeated, and the rest of the target is emptied, which removes C5.
    sheet.cells.copyRangeTo(ref("A1"), ref("A2"), ref("C1"), ref("C10"));
    EXPECT_EQ(number("C1"), 1);
    // A copy does not shift references. Only the text shows this, because "=C1+1" would also give
    // 2.
    EXPECT_EQ(text("C2"), "=A1+1");
    EXPECT_EQ(cell("C5"), nullptr);
    for (int row = 3; row <= 10; ++row) EXPECT_EQ(sheet.cells.findCell(makeAddress(row - 1, 2)), nullptr);
    EXPECT_TRUE(inFormulaList("C2"));
    recalc();
    EXPECT_EQ(number("C2"), 2);
    EXPECT_EQ(number("A2"), 2);
}

TEST_F(RangeMovesTest, GrowRangeInsertsARowAndExtendsTheRanges) {
    put("A1", "1");
    put("B1", "2");
    put("A3", "3");
    put("B3", "=A3*2");
    sheet.cells.setCellToAlignment(ref("A3"), 2);
    put("A4", "4");
    put("B6", "6");
    put("D1", "=SUM(A1:A3)");
    put("D2", "=SUM(A2:A3)");
    put("D3", "=B6");
    CellAddress start = ref("A1");
    CellAddress end = ref("B3");
    // Adds a row below the block and writes the new corner back through end, so B3 becomes B4.
    // Cells underneath move down one: A4 to A5, B6 to B7. The new row takes its formats and
    // formulas from row 3, with formulas unshifted, but not plain values, so A4 is empty.
    EXPECT_EQ(sheet.cells.growRange(start, end), 0);
    EXPECT_EQ(end, ref("B4"));
    EXPECT_EQ(start, ref("A1"));
    EXPECT_EQ(number("A5"), 4);
    EXPECT_EQ(number("B7"), 6);
    ASSERT_NE(cell("A4"), nullptr);
    EXPECT_TRUE(cell("A4")->hasEmptyValue());
    EXPECT_EQ(cell("A4")->getAlignment(), cell("A3")->getAlignment());
    EXPECT_EQ(text("B4"), "=A3*2");
    // A1:A3 spans the block from first row to last and grows with it. A2:A3 starts inside the
    // block, so it stays as it was and keeps its typed colon.
    EXPECT_EQ(text("D1"), "=SUM(A1" + kEllipsis + "A4)");
    EXPECT_EQ(text("D2"), "=SUM(A2:A3)");
    EXPECT_EQ(text("D3"), "=B7");

    CellAddress lastStart = makeAddress(5, 0);
    CellAddress lastEnd = makeAddress(maxCoord, 1);
    // This block already ends at the last row, so there is no room for another: end stays
    // unchanged and no cell moves.
    EXPECT_EQ(sheet.cells.growRange(lastStart, lastEnd), 0);
    EXPECT_EQ(lastEnd, makeAddress(maxCoord, 1));
    EXPECT_EQ(number("B7"), 6);
}

// The steps build on one another, each using the state the previous one left. The range covers a
// full column, over a billion rows, so the calls must walk the stored cells instead of the
// addresses; the unchanged count of 4 shows that none are created.
TEST_F(RangeMovesTest, ClearAndConvertFamiliesVisitExistingCellsOnly) {
    put("A1", "1");
    put("A2", "two");
    put("A3", "=A1+1");
    put("A5", "5");
    const CellAddress top = ref("A1");
    const CellAddress bottom = columnEnd("A1");
    sheet.cells.convertNumToStr(top, bottom);
    EXPECT_EQ(cell("A1")->value().type, kValueString);
    EXPECT_EQ(sheet.cells.cellCount(), 4u);
    sheet.cells.convertStrToNum(top, bottom);
    EXPECT_EQ(number("A1"), 1);
    sheet.cells.clearStringInputInRange(top, bottom);
    EXPECT_EQ(cell("A2")->value().type, kValueNumber);  // "two" read as a number above
    sheet.cells.clearNumericInputInRange(ref("A5"), rowEnd("A5"));
    EXPECT_TRUE(cell("A5")->hasEmptyValue());
    recalc();
    // Drops the result but keeps the formula. The conversion that follows then takes the formula
    // away and leaves an empty value.
    sheet.cells.clearFormulaValuesInRange(top, bottom);
    EXPECT_TRUE(cell("A3")->hasFormula());
    EXPECT_TRUE(cell("A3")->hasEmptyValue());
    sheet.cells.convertFormulaToValueInRange(top, bottom);
    EXPECT_FALSE(inFormulaList("A3"));
    // Clearing data leaves the cells themselves in place, so the count holds at 4. The clearRange
    // call below removes them entirely.
    sheet.cells.clearDataInRange(top, bottom);
    EXPECT_EQ(sheet.cells.cellCount(), 4u);
    EXPECT_TRUE(cell("A1")->hasEmptyValue());
    sheet.clearRange(top, bottom, 1);
    EXPECT_EQ(sheet.cells.cellCount(), 0u);
    EXPECT_TRUE(sheet.cells.formulaList().addresses().empty());
}

TEST_F(RangeMovesTest, ClearRangeOnAProtectedSheetTakesOnlyOneUnprotectedCell) {
    put("A1", "1");
    put("B2", "2");
    sheet.setProtected(1);
    sheet.clearRange(ref("A1"), ref("B2"), 1);
    EXPECT_EQ(sheet.cells.cellCount(), 2u);
    sheet.clearRange(ref("A1"), ref("A1"), 1);
    EXPECT_NE(cell("A1"), nullptr);
    // The mode is set directly on the cells, which works even while the sheet is protected. The
    // same call that was refused just before now deletes A1.
    sheet.cells.setCellToMode(ref("A1"), kModeUnprotected);
    sheet.clearRange(ref("A1"), ref("A1"), 1);
    EXPECT_EQ(cell("A1"), nullptr);
}

TEST_F(RangeMovesTest, KeepAndDropMarksDeleteTheMarkedCells) {
    put("A1", "1");
    put("B1", "=A1");
    put("C1", "3");
    put("A2", "4");
    sheet.cells.setAllToKeep();
    // Marking starts from a clean slate with every cell kept, and nothing is deleted until
    // compressDumped. The corners are given bottom first and still mean B1:B2. Deleting B1 must
    // also take it off the formula list.
    sheet.cells.setRangeToDump(ref("B2"), ref("B1"));
    sheet.cells.compressDumped();
    EXPECT_EQ(cell("B1"), nullptr);
    EXPECT_FALSE(inFormulaList("B1"));
    EXPECT_EQ(number("C1"), 3);
    EXPECT_EQ(sheet.cells.cellCount(), 3u);
}

}  // namespace

}  // namespace vorn
