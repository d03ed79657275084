/*
 * Checks what a sheet keeps besides the contents of its cells: row and column counts, current cell
 * and range, geometry, password, key, name, protection and formats. Most setters are given values
 * outside their limits as well, to pin down whether they clamp or ignore them. Checks on
 * bridge.notices compare the exact order of the notices, so a setter that tells the workbook more,
 * less or in another order fails here.
 */
#include "SheetTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vorn {

namespace {

using SheetTest = SheetFixture;

TEST_F(SheetTest, InitialState) {
    // The fixture's sheet already has a bridge, so the state without a workbook needs a sheet of
    // its own.
    Sheet fresh;
    fresh.init();
    EXPECT_EQ(fresh.bridge, nullptr);
    EXPECT_EQ(fresh.cells.sheet(), &fresh);
    EXPECT_EQ(fresh.currentCell, makeAddress(0, 0));
    EXPECT_TRUE(fresh.rangeStart.isNone());
    EXPECT_TRUE(fresh.rangeEnd.isNone());
    EXPECT_STREQ(fresh.getPassword(), "");
    EXPECT_FALSE(fresh.name.has_value());
    EXPECT_EQ(fresh.sheetKey, 0);
    EXPECT_EQ(fresh.changed, 0);
    // Without a workbook nothing is told to anyone.
    fresh.setChanged(1);
    fresh.setMaxNumberOfRows(100);
    fresh.doRecalc();
    fresh.free();
}

TEST_F(SheetTest, SheetCountsAreClamped) {
    struct Case {
        int request;
        int rows;
    };
    // Both counts are held between 32 and maxCoord; 500 lies within and passes unchanged.
    for (const Case c : {Case{5, 32}, Case{2000000000, 1073741823}, Case{-7, 32}, Case{500, 500}}) {
        sheet.setMaxNumberOfRows(c.request);
        EXPECT_EQ(sheet.getGlobalFormat()->numRows, c.rows) << c.request;
        sheet.setMaxNumberOfColumns(c.request);
        EXPECT_EQ(sheet.getGlobalFormat()->numCols, c.rows) << c.request;
    }
    sheet.setMaxNumberOfRows(40);
    bridge.clear();
    // 40 - 100 would be -60, so the lower limit of 32 applies to relative changes too.
    sheet.addToTotalRows(-100);
    EXPECT_EQ(sheet.getGlobalFormat()->numRows, 32);
    sheet.addToTotalColumns(2000000000);  // no int overflow on the way
    EXPECT_EQ(sheet.getGlobalFormat()->numCols, maxCoord);
    EXPECT_EQ(bridge.count("sheetChanged"), 4);  // sheetChanged and sheetChangedSize, twice
    EXPECT_EQ(bridge.count("sheetChangedSize"), 2);
}

TEST_F(SheetTest, TotalSizeFollowsTheCountsAndSizes) {
    sheet.setMaxNumberOfRows(40);
    sheet.setMaxNumberOfColumns(32);
    EXPECT_EQ(sheet.totalHeight(), 40 * 18);
    EXPECT_EQ(sheet.totalWidth(), 32 * 72);
    sheet.cells.columnSizes().setSizeOf(31, 10);
    // Only the last column, number 31, is narrowed, so the total must count it: 31 * 72 + 10.
    EXPECT_EQ(sheet.totalWidth(), 31 * 72 + 10);
}

TEST_F(SheetTest, CurrentRangeCornersAreSetOneByOne) {
    sheet.setCellAddress(ref("C3"));
    // An address of no cell is ignored, so C3 stays current.
    sheet.setCellAddress(CellAddress::none());
    EXPECT_EQ(sheet.currentCell, ref("C3"));

    CellAddress s, e;
    sheet.setRange(CellAddress::none(), ref("B5"));
    EXPECT_TRUE(sheet.rangeStart.isNone());
    EXPECT_EQ(sheet.rangeEnd, ref("B5"));
    sheet.getCurrentRange(&s, &e);  // one corner missing: the current cell
    EXPECT_EQ(s, ref("C3"));
    EXPECT_EQ(e, ref("C3"));

    // The missing end keeps B5 from the call before. The range is now complete, so getCurrentRange
    // gives A1 to B5, and moving the current cell to Q9 no longer matters.
    sheet.setRange(ref("A1"), CellAddress::none());
    sheet.setCellAddress(ref("Q9"));
    sheet.getCurrentRange(&s, &e);
    EXPECT_EQ(s, ref("A1"));
    EXPECT_EQ(e, ref("B5"));
}

TEST_F(SheetTest, GeometryOfCellsRangesAndPoints) {
    VRect r;
    sheet.getRectForCell(&r, ref("B2"));
    EXPECT_EQ(r, (VRect{72, 18, 72, 18}));
    sheet.cells.columnSizes().setSizeOf(1, 100);
    sheet.getRectForRange(&r, ref("A1"), ref("C3"));
    // The widths are 72 + 100 + 72 = 244 and the heights 3 * 18 = 54.
    EXPECT_EQ(r, (VRect{0, 0, 244, 54}));
    sheet.getRectForRange(&r, CellAddress::none(), ref("C3"));
    // A missing corner clears the rectangle instead of leaving the one from the call before.
    EXPECT_EQ(r, VRect{});

    // Column B now covers 72 to 172 and row 2 covers 18 to 36, so the point lies in B2. A point
    // exactly on a border belongs to the column before it.
    EXPECT_EQ(sheet.pointToAddress({100.0, 20.0}), ref("B2"));
    EXPECT_EQ(sheet.pointToAddress({171.6, 0.0}), ref("B1"));  // rounded to 172, the border
    EXPECT_EQ(sheet.pointToAddress({172.5, 0.0}), ref("C1"));
    EXPECT_EQ(sheet.pointToAddress({-50.0, -1.0}), ref("A1"));
    sheet.setMaxNumberOfRows(40);
    sheet.setMaxNumberOfColumns(32);
    EXPECT_EQ(sheet.pointToAddress({1e12, 1e12}), makeAddress(39, 31));
    // 1e300 does not fit an int, and converting it before limiting it would be undefined
    // behaviour. Large values end at the last column, negative ones at the first row.
    EXPECT_EQ(sheet.pointToAddress({1e300, -1e300}), makeAddress(0, 31));
}

TEST_F(SheetTest, PasswordKeepsAtMost63Bytes) {
    const std::string seventy(70, 'p');
    sheet.setPassword(seventy.c_str());
    EXPECT_EQ(std::string(sheet.getPassword()), std::string(63, 'p'));
    // The buffer holds 64 bytes, the last of which is kept for the terminator.
    EXPECT_EQ(sheet.password[63], '\0');

    // A two-byte character across the limit goes whole.
    const std::string accented = std::string(62, 'p') + "\xC3\xA9" + "x";
    // The accented character takes bytes 62 and 63, so a cut after 63 bytes would split it. It is
    // dropped, and the x behind it does not move up.
    sheet.setPassword(accented.c_str());
    EXPECT_EQ(std::string(sheet.getPassword()), std::string(62, 'p'));

    sheet.setPassword("ab");
    EXPECT_STREQ(sheet.getPassword(), "ab");
    // The rest of the buffer must be zeroed, or the tail of the longer password would stay in
    // memory behind the new one.
    EXPECT_EQ(std::memcmp(sheet.password + 2, std::string(62, '\0').data(), 62), 0);
}

TEST_F(SheetTest, KeyIsSetOnce) {
    // Setting 0 does not use up the one chance to set a key: 7 is still taken afterwards, and only
    // then is 9 ignored.
    sheet.setSheetKey(0);
    EXPECT_EQ(sheet.sheetKey, 0);
    sheet.setSheetKey(7);
    sheet.setSheetKey(9);
    EXPECT_EQ(sheet.sheetKey, 7);
}

TEST_F(SheetTest, NameAndChangedFlagReachTheWorkbook) {
    sheet.setName(nullptr);
    EXPECT_FALSE(sheet.name.has_value());
    sheet.setName("Costs");
    EXPECT_EQ(sheet.name, "Costs");
    sheet.setChanged(0x100);  // only the low byte counts for the workbook
    // The last notice is 0 because the low byte of 0x100 is 0, while the sheet itself keeps the
    // full value.
    EXPECT_EQ(bridge.notices, (std::vector<std::string>{"setChanged 1", "setChanged 1", "setChanged 0"}));
    EXPECT_EQ(sheet.changed, 0x100);
}

TEST_F(SheetTest, ProtectionAndSettings) {
    sheet.changeGlobalProtected(1, 0);
    EXPECT_EQ(bridge.count("redrawAll"), 0);
    // The second argument asks for the redraw; the first call passed 0 and caused none.
    sheet.changeGlobalProtected(0, 1);
    EXPECT_EQ(bridge.count("redrawAll"), 1);
    EXPECT_EQ(sheet.isProtected(), 0);

    sheet.setGrid(0);
    sheet.setGridColor(0x123456);
    EXPECT_EQ(sheet.getGlobalFormat()->hasGrid, 1);
    EXPECT_EQ(sheet.getGlobalFormat()->theGridColor, 0x123456u);
    sheet.setSkipProtected(0);
    EXPECT_EQ(sheet.skipProtected(), 0);
    EXPECT_EQ(sheet.sheetColor(), 0xffffffu);
}

TEST_F(SheetTest, SetGlobalFormatKeepsTheSheetsOwnBridgeAndClamps) {
    RecordingCellsInterface other;
    GlobalFormat from;
    from.init();
    // A format can come from a sheet of another workbook. If its bridge were copied, this sheet
    // would report to the wrong one.
    from.interfaceController = &other;
    from.otherStuff[5] = 9;
    from.hi = 30;
    from.wid = 0;
    from.numRows = 3;
    from.numCols = -4;
    from._protColor = 0x010203;
    from.autoRecalc = 0;
    sheet.getGlobalFormat()->otherStuff[5] = 1;
    bridge.clear();

    sheet.setGlobalFormat(&from, 1);
    const GlobalFormat& g = *sheet.getGlobalFormat();
    EXPECT_EQ(g.interfaceController, &bridge);
    EXPECT_EQ(g.otherStuff[5], 1);
    EXPECT_EQ(g.hi, 30);
    EXPECT_EQ(g.wid, 1);
    // The lower limit here is 1 and not the 32 of setMaxNumberOfRows: 3 is kept, while -4 columns
    // and a width of 0 become 1.
    EXPECT_EQ(g.numRows, 3);
    EXPECT_EQ(g.numCols, 1);
    EXPECT_EQ(g._protColor, 0x010203u);
    EXPECT_EQ(g.autoRecalc, 0);
    // The start tables follow the new default height.
    VRect r;
    sheet.getRectForCell(&r, ref("A3"));
    // Two rows of the new height 30 lie above A3.
    EXPECT_EQ(r.y, 60.0);
    EXPECT_EQ(bridge.notices, (std::vector<std::string>{"setChanged 1", "noteCommand 7", "sheetChangedSize"}));

    // Notices of a sheet reach its own workbook only.
    sheet.setName("x");
    EXPECT_TRUE(other.notices.empty());

    bridge.clear();
    sheet.setGlobalFormat(&from, 0);
    EXPECT_EQ(bridge.count("sheetChangedSize"), 0);
    from.hi = 1 << 30;
    sheet.setGlobalFormat(&from, 0);
    EXPECT_EQ(g.hi, kMaxDefaultSize);
}

TEST_F(SheetTest, FormatForAddressFallsBackToTheDefault) {
    sheet.cells.setCellToAlignment(ref("B2"), kAlignCenter);
    EXPECT_EQ(sheet.getFormatForAddress(ref("B2")).otherInfo.alignment(), unsigned(kAlignCenter));
    // Compares addresses: a cell without a format gets the table's own default, not an equal copy.
    EXPECT_EQ(&sheet.getFormatForAddress(ref("Z9")), &sheet.cells.defaultFormat());
}

TEST_F(SheetTest, InitFormatsRegistersEachNamedFormatInOrder) {
    NamedFormat plain;
    EXPECT_EQ(plain.formatName(), "");
    Format defaults;
    defaults.init();
    EXPECT_EQ(*plain.format(), defaults);
    NamedFormat red;
    Format redText = defaults;
    redText.textColor = 5;
    red.setName("Red", redText);
    redText.textColor = 6;  // the named format keeps its own copy
    EXPECT_EQ(red.formatName(), "Red");
    EXPECT_EQ(red.format()->textColor, 5u);

    sheet.initFormats({});
    // One format is there even for an empty list. Named formats are added behind it in order, so
    // plain takes number 1 and Red number 2.
    EXPECT_EQ(sheet.cells.formats().count(), 1);
    sheet.initFormats({plain, red});
    EXPECT_EQ(sheet.cells.formats().count(), 3);
    EXPECT_EQ(sheet.cells.formatAt(2).textColor, 5u);
}

}  // namespace

}  // namespace vorn
