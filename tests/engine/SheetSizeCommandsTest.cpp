/*
 * Sets column widths and row heights over ranges, to a given size or to the best fit of the
 * contents, and checks the sizes, the start positions that follow from them and the notice to the
 * workbook. getMaxColSize and getMaxRowSize only measure, giving -1 where there is nothing to
 * measure; the setMax commands apply such results. The expected numbers rest on the fixed test
 * fonts.
 */
#include "SheetTestSupport.h"

#include "engine/pFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace vorn {

namespace {

// The fixed test fonts give 7.5 points a character at 12 points, a cap
// height of 9 and a descent of 3.
using SheetSizeCommandsTest = SheetFixture;

// Compares the whole line, whereas bridge.count("sheetChanged") also counts sheetChangedSize.
bool logged(const RecordingCellsInterface& bridge, const std::string& line) {
    return std::find(bridge.notices.begin(), bridge.notices.end(), line) != bridge.notices.end();
}

TEST_F(SheetSizeCommandsTest, SetSizesOfARangeAndTellTheWorkbook) {
    sheet.setColSizeOfRange(40, ref("B1"), ref("D1"), 1);
    Size& columns = sheet.cells.columnSizes();
    EXPECT_EQ(columns.sizeOf(0), 72);
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(columns.sizeOf(c), 40) << c;
    EXPECT_EQ(columns.sizeOf(4), 72);
    EXPECT_EQ(columns.startOf(4), 72 + 3 * 40);
    EXPECT_TRUE(logged(bridge, "sheetChangedSize"));
    EXPECT_EQ(sheet.changed, 1);

    bridge.clear();
    // With 0 as the last argument the size is set but the workbook is not told.
    sheet.setRowSizeOfRange(30, ref("A2"), ref("A2"), 0);
    EXPECT_EQ(sheet.cells.rowSizes().sizeOf(1), 30);
    EXPECT_EQ(sheet.cells.rowSizes().startOf(2), 18 + 30);
    EXPECT_FALSE(logged(bridge, "sheetChangedSize"));
}

TEST_F(SheetSizeCommandsTest, RangesBackToFrontOrPastTheSheetStayWithinIt) {
    // A range given back to front is not turned round: it changes nothing.
    sheet.setColSizeOfRange(40, ref("D1"), ref("B1"), 1);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(sheet.cells.columnSizes().sizeOf(c), 72) << c;
    // Whole columns reach maxCoord; only the sheet's own rows are visited.
    sheet.setRowSizeOfRange(25, makeAddress(0, 0), makeAddress(maxCoord, 0), 1);
    EXPECT_EQ(sheet.cells.rowSizes().sizeOf(0), 25);
    EXPECT_EQ(sheet.cells.rowSizes().sizeOf(sheet.getGlobalFormat()->numRows - 1), 25);
    // One run for each row of the sheet shows that the walk ended at numRows and not at maxCoord.
    EXPECT_EQ(sheet.cells.rowSizes().count(), sheet.getGlobalFormat()->numRows);
}

TEST_F(SheetSizeCommandsTest, ColumnBestFitTakesTheWidestText) {
    put("B1", "abcd");        // 30 + 6
    put("B5", "abcdefghij");  // 75 + 6
    put("B7", "");
    EXPECT_EQ(sheet.cells.getMaxColSize(1), 81);
    EXPECT_EQ(sheet.cells.getMaxColSize(2), -1);  // no cells
    sheet.setMaxColSizeOfRange(ref("A1"), ref("C1"), 1);
    EXPECT_EQ(sheet.cells.columnSizes().sizeOf(0), 72);  // nothing measured: left alone
    EXPECT_EQ(sheet.cells.columnSizes().sizeOf(1), 81);
    EXPECT_TRUE(logged(bridge, "sheetChangedSize"));
}

TEST_F(SheetSizeCommandsTest, ColumnBestFitIsCappedAndSkipsWrappedCells) {
    pFont big;
    big.initName("Helvetica", 48.0f);
    put("A1", std::string(100, 'x').c_str());  // 3000 points at 48 points
    sheet.cells.setCellToFont(ref("A1"), &big);
    big.free();
    // The text is still shown in full, so the cap below limits only the measured width.
    EXPECT_EQ(shown("A1"), std::string(100, 'x'));
    EXPECT_EQ(sheet.cells.getMaxColSize(0), Cells::kMaxFitWidth);
    put("C1", "a long wrapped text");
    sheet.cells.setCellToWrap(ref("C1"), 1);
    EXPECT_EQ(sheet.cells.getMaxColSize(2), -1);
}

TEST_F(SheetSizeCommandsTest, RowBestFitFollowsTheBaselineAndWrapping) {
    put("A2", "x");
    EXPECT_EQ(sheet.cells.getMaxRowSize(1), 16);  // 12 * 1.3 rounded
    sheet.cells.setCellToBaseline(ref("A2"), 3);
    // A need of 0 is not the same as -1: the best fit then resets the row to 18, where a column
    // that measured -1 was left alone.
    EXPECT_EQ(sheet.cells.getMaxRowSize(1), 0);
    // Nothing needed: back to the default height.
    sheet.setRowSizeOfRange(40, ref("A2"), ref("A2"), 0);
    sheet.setMaxRowSizeOfRange(ref("A2"), ref("A2"), 0);
    EXPECT_EQ(sheet.cells.rowSizes().sizeOf(1), 18);
    EXPECT_EQ(sheet.cells.getMaxRowSize(5), -1);

    // Three words of 37.5 points, 3-point blanks, in 65 points of room.
    put("B4", "aaaaa bbbbb ccccc");
    sheet.cells.setCellToWrap(ref("B4"), 1);
    // Two words on a line would need 37.5 + 3 + 37.5 = 78 points, so each of the three gets its
    // own line: 45 + 0.9 rounds to 46.
    EXPECT_EQ(sheet.cells.getMaxRowSize(3), 46);  // 3 * 12 * 1.25 + 0.9
    sheet.setColSizeOfRange(200, ref("B1"), ref("B1"), 0);
    // At a width of 200 the whole text, 3 * 37.5 + 2 * 3 = 118.5 points, fits on one line.
    EXPECT_EQ(sheet.cells.getMaxRowSize(3), 16);  // one line
}

}  // namespace

}  // namespace vorn
