/*
 * Checks text measuring, line breaking and the drawing of spilled text against numbers worked out
 * by hand. The fixed font provider makes them exact: at size 10 a letter is 6.25 wide and a space
 * 2.5, and other sizes scale with it. The metrics object measures and lays out, while the drawing
 * object collects the output, which must be flushed before the recorded sequences can be read.
 */
#include "ViewTestSupport.h"

#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/TbMetrics.h"

#include <cmath>

namespace vorn {

using TbMetricsTest = DrawingFixture;

TEST_F(TbMetricsTest, StartsWithTheUserFontOfSizeTwelve) {
    EXPECT_EQ(dpm->font, fonts.userFont(12));
    EXPECT_FLOAT_EQ(dpm->capHeight, 9);
    EXPECT_FLOAT_EQ(dpm->descent, 3);
    EXPECT_FLOAT_EQ(dpm->fontHeight(), 12);
    EXPECT_FLOAT_EQ(dpm->widthOfChar(U'a'), 7.5f);
}

TEST_F(TbMetricsTest, MeasuresCharactersNotBytes) {
    dpm->setFont(font(10));
    EXPECT_FLOAT_EQ(dpm->getWidthOf("a b"), 6.25f + 2.5f + 6.25f);
    EXPECT_FLOAT_EQ(dpm->getWidthOf("\xC3\xA9\xE2\x82\xAC"), 12.5f); // é and the euro sign
    EXPECT_FLOAT_EQ(dpm->getWidthOf("abc", 2), 12.5f);
    // The zero byte ends the text although the given length is 4, so only "a" is measured.
    EXPECT_FLOAT_EQ(dpm->getWidthOf("a\0bc", 4), 6.25f);
    EXPECT_EQ(dpm->getWidthOf(nullptr), 0);
}

TEST_F(TbMetricsTest, RotatedBoxesGrowByATenth) {
    // With W as wide as the font size, "WWWW" is 40 by 10 at size 10, and a tenth more gives 44 by
    // 11. A quarter turn either way swaps the two.
    fonts.setUnitWidth(U'W', 1.0f);
    dpm->setFont(font(10)); // font height 10
    struct Case {
        double angle;
        double width;
        double height;
    };
    for (const Case& c : {Case{0, 44, 11}, Case{90, 11, 44}, Case{-90, 11, 44}}) {
        double w = 0;
        double h = 0;
        dpm->getMaxSizeOf("WWWW", c.angle, w, h);
        EXPECT_NEAR(w, c.width, 1e-9) << c.angle;
        EXPECT_NEAR(h, c.height, 1e-9) << c.angle;
    }
    const char* texts[] = {"W", "WWWW", "WW"};
    double w = 1;
    double h = 1;
    // The widest text, "WWWW", sets the result. Both outputs start at 1 to show that they are
    // written.
    dpm->getMaxSizeOf(texts, 3, 0, w, h);
    EXPECT_NEAR(w, 44, 1e-9);
    EXPECT_NEAR(h, 11, 1e-9);
    // The casts pick the overload, which a bare nullptr would leave ambiguous.
    dpm->getMaxSizeOf(static_cast<const char* const*>(nullptr), 3, 0, w, h);
    EXPECT_EQ(w, 0);
    dpm->getMaxSizeOf(static_cast<const char*>(nullptr), 0, w, h);
    EXPECT_EQ(h, 0);
}

TEST_F(TbMetricsTest, SpillingBreaksAtSpacesAndCutsLongWords) {
    dpm->setFont(font(10)); // letters 6.25, space 2.5
    struct Case {
        const char* text;
        double availableWidth;
        int lines;
    };
    const Case cases[] = {
        {"abcd efgh", 6.25 * 5 + 2.5, 2},  // the first word, the space and one more letter
        {"abcdefghij", 20, 3},             // cut where it stops fitting: abc def, and the last line whole
        {"abcdefghijk", 20, 4},
        {"ab", 1000, 1},
        {"", 1000, 0},
        {"wide", 5, 4},                    // a character wider than the line is a line of its own
    };
    for (const Case& c : cases) {
        int lines = -1;
        // Lines get 6 less than the rectangle's width, so 6 is added to offer exactly the width of
        // the case.
        const QRectF rect(0, 0, c.availableWidth + 6, 100);
        dpm->spillTextInto(c.text, &rect, 0, &lines, 0);
        EXPECT_EQ(lines, c.lines) << c.text;
    }
    // Counting draws nothing.
    EXPECT_EQ(dpsc->objectsUsed, 0);
    EXPECT_EQ(dpsc->pendingCharacters, 0);
}

TEST_F(TbMetricsTest, SpilledLinesAreDrawnWithoutTheSpacesTheyBreakAt) {
    dpsc->setfont(font(10), 1);
    dpm->setFont(font(10));
    const QRectF rect(100, 200, 6.25 * 5 + 2.5 + 6, 100);
    dpm->spillTextInto("abcd efgh", &rect, 0, nullptr, 0);
    dpsc->flush();
    // Line 0 at x + 2, baseline 3 + y + 1.1 cap height; line 1 one line height (11) lower.
    EXPECT_EQ(sent()[0], "(Helvetica) [10 0 0 -10 0 0] selectfont 102 211.25 moveto (abcdefgh) "
                         "[6.25 0 6.25 0 6.25 0 -18.75 11 6.25 0 6.25 0 6.25 0 6.25 0] xyshow");
}

TEST_F(TbMetricsTest, UnderlinesFollowEachLine) {
    dpm->setFont(font(14)); // font height 14, so the thickness is 1
    const QRectF rect(0, 0, 200, 50);
    dpm->spillTextInto("ab", &rect, 2, nullptr, 2);
    dpsc->flush();
    const std::string text = sent()[0];
    // right aligned: 200 - 2 - 17.5; baseline 3 + 1.1 x 10.5
    EXPECT_NE(text.find("180.5 14.55 moveto (ab)"), std::string::npos) << text;
    EXPECT_NE(text.find("1 setlinewidth 180.5 14.55 moveto 17.5 0 rlineto 180.5 17.55 moveto 17.5 0 rlineto stroke"),
              std::string::npos)
        << text;
}

TEST_F(TbMetricsTest, ANarrowRectangleHasNoLines) {
    int lines = 7;
    // Leaves 4.9 for the text. A rectangle of 11, which leaves 5, still gets lines in the spilling
    // test.
    const QRectF narrow(0, 0, 10.9, 50);
    dpm->spillTextInto("abc", &narrow, 0, &lines, 0);
    EXPECT_EQ(lines, 0);
    dpm->spillTextInto("abc", &narrow, 0, nullptr, 0);
    dpsc->flush();
    EXPECT_TRUE(recording.entries().empty());
}

TEST_F(TbMetricsTest, HashFillCountsHowManyHashesFit) {
    dpm->setFont(font(10)); // "#" is 6.25 wide
    // 40 / 6.25 is 6.4, rounded down to 6. The count stays between 1 and 64, as the next two
    // widths show.
    EXPECT_EQ(dpm->hashFillCount(40), 6);
    EXPECT_EQ(dpm->hashFillCount(5), 1);
    EXPECT_EQ(dpm->hashFillCount(10000), 64);
    // A hash without width would mean dividing by zero; the count is then 1.
    fonts.setUnitWidth(U'#', 0);
    dpm->_setFont(font(11));
    EXPECT_EQ(dpm->hashFillCount(40), 1);
}

}  // namespace vorn
