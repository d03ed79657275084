#include "SheetTestSupport.h"
#include "engine/pFont.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace vorn {

namespace {

// Columns are 72 points wide; a character of the 12-point test font is 7.5
// points, and a text is measured with a 3-point margin: 20 characters are
// 153 points, ten 78, nine 70.5.
const std::string k20(20, 'a');
const std::string k10(10, 'a');
const std::string k9(9, 'a');

struct TextSpillTest : SheetFixture {
    // Puts text (aligned as asked unless -1) and works its spill out.
    std::pair<unsigned, unsigned> spill(const char* at, const std::string& text, int alignment = -1) {
        if (alignment >= 0) sheet.cells.setCellToAlignment(ref(at), alignment);
        put(at, text.c_str());
        return counts(at);
    }
    std::pair<unsigned, unsigned> counts(const char* at) {
        ACell* c = cell(at);
        c->calcBleed(&sheet.cells);
        return {c->theFlags.lBleed(), c->theFlags.rBleed()};
    }
    using Counts = std::pair<unsigned, unsigned>;
};

TEST_F(TextSpillTest, SpillByAlignment) {
    EXPECT_EQ(spill("A1", k9), Counts(0, 0));   // fits
    EXPECT_EQ(spill("A2", k10), Counts(0, 1));  // left: to the column at start + width
    EXPECT_EQ(spill("A3", k20), Counts(0, 2));
    EXPECT_EQ(spill("D4", k20, kAlignRight), Counts(2, 0));  // from 216 - 81 = 135, column B
    EXPECT_EQ(spill("A5", k20, kAlignRight), Counts(0, 0));  // column A cannot spill left
    // Centred in C: from round(144 - 40.5) = 104 (B) to round(144 + 36 + 76.5) = 257 (D).
    EXPECT_EQ(spill("C6", k20, kAlignCenter), Counts(1, 1));
    EXPECT_EQ(spill("A7", k20, kAlignRepeat), Counts(0, 2));
}

TEST_F(TextSpillTest, OnlyUnwrappedStringsInColumnsOfTwoPointsOrMoreSpill) {
    put("A1", "123456789012345678901234567890");
    EXPECT_EQ(counts("A1"), Counts(0, 0));  // a number never spills

    sheet.cells.setCellToWrap(ref("A2"), 1);
    EXPECT_EQ(spill("A2", k20), Counts(0, 0));

    sheet.cells.columnSizes().setSizeOf(5, 1);
    EXPECT_EQ(spill("F3", k20), Counts(0, 0));
    sheet.cells.columnSizes().setSizeOf(6, 2);
    EXPECT_GT(spill("G3", k20).second, 0u);
}

TEST_F(TextSpillTest, TextExactlyAsWideAsItsColumnSpills) {
    // One character of 69 points plus the margin fills the 72-point column.
    fonts.setUnitWidth(U'W', 69.0f / 12.0f);
    fonts.setUnitWidth(U'V', 68.0f / 12.0f);
    EXPECT_EQ(spill("A1", "W"), Counts(0, 1));
    EXPECT_EQ(spill("A2", "V"), Counts(0, 0));
}

TEST_F(TextSpillTest, SpillCountsStopAt254) {
    const std::string huge(3000, 'a');  // 22503 points
    sheet.setMaxNumberOfColumns(1000);
    EXPECT_EQ(spill("KN1", huge), Counts(0, 254));
    EXPECT_EQ(spill("KN2", huge, kAlignRight), Counts(254, 0));
}

TEST_F(TextSpillTest, TextIsMeasuredInTheCellsOwnFont) {
    pFont big;
    big.initName("Helvetica", 24.0f);
    sheet.cells.setCellToFont(ref("A1"), &big);
    big.free();
    EXPECT_EQ(spill("A1", k9), Counts(0, 1));  // 9 x 15 + 3 = 138 points
    EXPECT_EQ(spill("A2", k9), Counts(0, 0));  // the same text in font 0
}

TEST_F(TextSpillTest, NeighboursStopTheSpill) {
    // A right-aligned text in D spills left over B and C, but A holds a value.
    put("A1", "x");
    EXPECT_EQ(spill("D1", k20, kAlignRight), Counts(2, 0));
    put("C2", "x");
    EXPECT_EQ(spill("D2", k20, kAlignRight), Counts(0, 0));

    // The left neighbour's own spill to the right is taken off ours... (the
    // right-hand cells are made first: making a cell makes its neighbours
    // work their spill out again)
    sheet.cells.setCellToAlignment(ref("D3"), kAlignRight);
    spill("A3", k10);  // spills one column, into B
    EXPECT_EQ(spill("D3", k20), Counts(1, 0));
    // ...or, when it reaches us, cut to stop before us.
    sheet.cells.setCellToAlignment(ref("C4"), kAlignRight);
    spill("A4", std::string(40, 'a'));  // would spill 4 columns
    EXPECT_EQ(cell("A4")->theFlags.rBleed(), 4u);
    EXPECT_EQ(spill("C4", k20), Counts(0, 0));
    EXPECT_EQ(cell("A4")->theFlags.rBleed(), 1u);
}

TEST_F(TextSpillTest, NewTextLeftOfALeftSpillShortensIt) {
    sheet.cells.newCell(ref("A1"));  // an empty cell that already exists
    EXPECT_EQ(spill("C1", k20, kAlignRight), Counts(2, 0));
    EXPECT_EQ(spill("A1", k20), Counts(0, 0));
    EXPECT_EQ(cell("C1")->theFlags.lBleed(), 1u);  // now stops before A
}

TEST_F(TextSpillTest, SpillRectangleCoversTheColumnsSpilledInto) {
    put("A1", k20.c_str());
    VRect r;
    sheet.getSpillRectForCell(&r, ref("A1"));  // works the spill out first
    EXPECT_EQ(r, (VRect{0, 0, 216, 18}));

    sheet.cells.setCellToAlignment(ref("D2"), kAlignRight);
    put("D2", k20.c_str());
    sheet.getSpillRectForCell(&r, ref("D2"));
    EXPECT_EQ(r, (VRect{72, 18, 216, 18}));

    sheet.getSpillRectForCell(&r, ref("B5"));
    EXPECT_EQ(r, (VRect{72, 72, 72, 18}));
    put("B6", "short");
    sheet.getSpillRectForCell(&r, ref("B6"));
    EXPECT_EQ(r, (VRect{72, 90, 72, 18}));
}

}  // namespace

}  // namespace vorn
