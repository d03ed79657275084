/*
 * Checks the table of fill patterns in its three forms: the steps and runs of each cell, the
 * PostScript text that defines it and the image tile painted from it. Patterns are numbered from 1
 * to fillPatternCount, while the PostScript array that holds them counts from 0. Small helpers cut
 * single entries out of a definition, so that a wrong cell shows up as a difference in its box,
 * drawing or paint procedure. The last test looks at all the definitions joined together, as they
 * are sent.
 */
#include "platform/dps/FillPatterns.h"
#include "platform/dps/PatternPostScript.h"
#include "platform/dps/PatternTiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace vorn {

namespace {

// The key "/squiggle {" is 11 characters long, so the text starts right after the brace. It ends
// at the first closing brace, which means the procedure must hold no nested one, and the key must
// be present. The two helpers below work the same way with 12 and 7 characters.
std::string squiggleOf(const std::string& definition) {
    const auto start = definition.find("/squiggle {") + 11;
    return definition.substr(start, definition.find('}', start) - start);
}

std::string paintProcOf(const std::string& definition) {
    const auto start = definition.find("/PaintProc {") + 12;
    return definition.substr(start, definition.find('}', start) - start);
}

std::string boxOf(const std::string& definition) {
    const auto start = definition.find("/BBox [") + 7;
    return definition.substr(start, definition.find(']', start) - start);
}

} // namespace

TEST(FillPatterns, PatternsGivenInFullAreExactlyThoseCells) {
    struct Case {
        int number;
        const char* box;
        float xStep;
        float yStep;
        const char* squiggle;
        const char* paint;
    };
    // A box may be larger than the step, so that neighbouring cells overlap. In pattern 15 the
    // second square starts at 4 and is 5 wide, which gives a box of 9 on a step of 8. In pattern
    // 16 the second run is shifted by 7.5, so the box is the step of 15 plus 7.5.
    const Case cases[] = {
        {1, "0 0 10 10", 10, 10, "0 0 moveto 2 30 8 -20 10 10 rcurveto -10 0 rmoveto 2 -30 8 20 10 -10 rcurveto stroke",
         "begin squiggle end"},
        {15, "0 0 9 9", 8, 8, "0 0 5 5 rectfill 4 4 5 5 rectfill", "begin squiggle end"},
        {16, "0 0 22.5 22.5", 15, 15, "0 0 7.5 7.5 rectfill 10 2.5 2.5 2.5 rectfill",
         "begin squiggle 7.5 7.5 translate squiggle end"},
        {26, "0 0 4 4", 4, 4, "0 0 1 1 rectfill 2 2 1 1 rectfill", "begin squiggle end"},
        {31, "0 0 14 14", 14, 14, "4 setlinewidth 0 0 moveto 0 0 14 14 rectstroke stroke", "begin squiggle end"},
        {39, "-1 -1 11 11", 10, 10, "0 0 moveto 10 10 lineto stroke", "begin squiggle end"},
        {47, "-6 -5 12 10", 12, 12, "2 setlinewidth 0 0 moveto 0 8 rlineto -4 8 moveto 8 0 rlineto stroke",
         "begin squiggle 6 7 translate 1 -1 scale squiggle end"},
        {73, "-21 -41 42 19", 20, 20,
         "-2 -2 moveto 0 6 rlineto 8 0 rlineto 0 -12 rlineto -12 0 rlineto 0 4 rlineto 2 2 moveto 0 -6 rlineto -8 0 "
         "rlineto 0 12 rlineto 16 0 rlineto 0 -16 rlineto -4 0 rlineto stroke",
         "begin 45 rotate squiggle 20 -20 translate squiggle end"},
    };
    for (const Case& c : cases) {
        const std::string text = fillPatternDefinition(c.number);
        EXPECT_EQ(fillPattern(c.number).xStep, c.xStep) << c.number;
        EXPECT_EQ(fillPattern(c.number).yStep, c.yStep) << c.number;
        EXPECT_EQ(boxOf(text), c.box) << c.number;
        EXPECT_EQ(squiggleOf(text), c.squiggle) << c.number;
        EXPECT_EQ(paintProcOf(text), c.paint) << c.number;
        // PaintType 2 means that the pattern has no colour of its own and takes the one given when
        // it is set.
        EXPECT_NE(text.find("/AVornpattern" + std::to_string(c.number) +
                            " << /PaintType 2 /PatternType 1 /TilingType 1 "),
                  std::string::npos);
        EXPECT_NE(text.find(">> matrix makepattern def"), std::string::npos);
    }
}

TEST(FillPatterns, EveryPatternHasTheStepsOfItsFamily) {
    // number: x step, y step
    const std::pair<int, std::pair<float, float>> steps[] = {
        {1, {10, 10}},  {5, {10, 10}},  {6, {12, 10}},   {7, {10, 10}},   {8, {14, 14}},   {9, {10, 10}},
        {11, {8, 12}},  {12, {8, 12}},  {13, {12, 8}},   {14, {8, 8}},    {17, {15, 15}},  {18, {7.5, 7.5}},
        {19, {10, 10}}, {20, {15, 15}}, {21, {20, 10}},  {22, {8, 8}},    {23, {8, 8}},    {24, {10, 10}},
        {25, {8, 4}},   {27, {4, 2}},   {28, {2, 2}},    {29, {8, 8}},    {30, {14, 14}},  {32, {7, 7}},
        {33, {3.5, 3.5}}, {34, {14, 14}}, {35, {14, 14}}, {36, {7, 7}},   {37, {7, 7}},    {38, {5, 5}},
        {40, {7, 7}},   {41, {10, 10}}, {42, {5, 5}},    {43, {10, 10}},  {44, {10, 10}},  {45, {8, 8}},
        {46, {8, 8}},   {48, {12, 12}}, {49, {10, 10}},  {50, {10, 10}},  {51, {10, 10}},  {52, {3.5, 3.5}},
        {53, {7, 7}},   {54, {3.5, 3.5}}, {55, {7, 7}},  {56, {7, 7}},    {57, {7, 7}},    {58, {7, 7}},
        {59, {7, 7}},   {60, {6, 6}},   {61, {12, 12}},  {62, {22, 18}},  {72, {24, 40}},  {74, {56.55f, 40}},
        {75, {20, 20}}, {76, {18, 18}}, {77, {19, 19}},  {78, {11.5, 11.5}}, {79, {15.8f, 15.8f}}, {80, {12, 12}},
        {81, {12, 12}}, {82, {16, 16}}, {83, {16, 16}},  {84, {16, 16}},  {85, {10, 10}},  {86, {17, 16.5}},
        {87, {9, 9}},
    };
    for (const auto& [n, step] : steps) {
        EXPECT_EQ(fillPattern(n).xStep, step.first) << n;
        EXPECT_EQ(fillPattern(n).yStep, step.second) << n;
    }
    // For these only a range is checked, so a changed step within it passes unnoticed.
    for (int n = 63; n <= 71; ++n) {
        const FillPattern& p = fillPattern(n);
        EXPECT_TRUE(p.xStep >= 22 && p.xStep <= 24 && p.yStep >= 18 && p.yStep <= 40) << n;
    }
    // Runs are the times the squiggle is drawn in one cell. Pattern 16 draws it, moves by 7.5 7.5
    // and draws it again, so it is listed here, while pattern 15 draws both its squares in a
    // single run.
    const std::set<int> twice = {14, 16, 17, 20, 21, 43, 44, 45, 46, 47, 48, 49, 50, 63, 64, 65,
                                 66, 68, 69, 70, 71, 72, 73, 74, 82, 83, 84};
    for (int n = 1; n <= fillPatternCount; ++n) {
        const std::size_t runs = fillPattern(n).runs.size();
        if (twice.count(n)) {
            EXPECT_EQ(runs, 2u) << n;
        } else if (n >= 75 && n <= 79) {
            EXPECT_EQ(runs, 4u) << n;
        } else {
            EXPECT_EQ(runs, 1u) << n;
        }
    }
    // The numbers on either side of 1 to 87 must throw and not give a neighbouring pattern.
    EXPECT_THROW(fillPattern(0), std::out_of_range);
    EXPECT_THROW(fillPattern(88), std::out_of_range);
}

TEST(FillPatterns, EveryTilePaintsPartOfItsCell) {
    for (int n = 1; n <= fillPatternCount; ++n) {
        const QImage tile = fillPatternTile(n, Qt::black, 1.0, true);
        ASSERT_FALSE(tile.isNull()) << n;
        int painted = 0;
        int clear = 0;
        for (int y = 0; y < tile.height(); ++y) {
            for (int x = 0; x < tile.width(); ++x) {
                // Faint edge pixels, with an alpha from 1 to 64, count as neither painted nor
                // clear. A tile therefore needs some real ink and some fully empty space, which
                // catches both blank and solid ones.
                painted += qAlpha(tile.pixel(x, y)) > 64;
                clear += qAlpha(tile.pixel(x, y)) == 0;
            }
        }
        EXPECT_GT(painted, 0) << n;
        EXPECT_GT(clear, 0) << n;
    }
}

TEST(FillPatterns, TilesTakeTheColourAndRepeatExactly) {
    // Pattern 28: a one-unit dot in every 2 by 2 cell.
    const QImage tile = fillPatternTile(28, QColor(0, 0, 255), 1.0, true);
    ASSERT_EQ(tile.width(), 2);
    ASSERT_EQ(tile.height(), 2);
    int blue = 0;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) blue += tile.pixel(x, y) == qRgb(0, 0, 255);
    }
    // Counts the dot without saying where in the cell it falls. The comparison includes alpha, so
    // the one pixel must be opaque blue.
    EXPECT_EQ(blue, 1);
    // A step of 7.5 units takes two repeats to make whole pixels.
    EXPECT_EQ(fillPatternTile(18, Qt::black, 1.0, true).width(), 15);
}

TEST(FillPatterns, PrologDefinesEveryPatternInsideOneString) {
    const std::string definitions = fillPatternDefinitions(1, fillPatternCount) + fillPatternArrayDefinition();
    // The definitions travel as one PostScript string literal.
    EXPECT_LT(definitions.size(), 65535u);
    // Parentheses and backslashes have a meaning inside a string literal. With none in the text,
    // it can be put between parentheses as it is, without escapes.
    EXPECT_EQ(std::count(definitions.begin(), definitions.end(), '('), 0);
    EXPECT_EQ(std::count(definitions.begin(), definitions.end(), ')'), 0);
    EXPECT_EQ(std::count(definitions.begin(), definitions.end(), '\\'), 0);
    for (int n = 1; n <= fillPatternCount; ++n) {
        // The " <<" after the number keeps pattern 1 from being found in the definition of pattern
        // 10.
        EXPECT_NE(definitions.find("/AVornpattern" + std::to_string(n) + " <<"), std::string::npos) << n;
    }
    // Pattern 87 must come last in the array, at index 86, which is why an index is one less than
    // its pattern number.
    EXPECT_NE(definitions.find("AVornpattern86 AVornpattern87] def [/Pattern /DeviceRGB] setcolorspace"),
              std::string::npos);
    // A protected system parameter must not end the job.
    EXPECT_NE(definitions.find("mark {<< /MaxPatternCache 500000 >> setsystemparams} stopped cleartomark"),
              std::string::npos);
    const std::string closing = patternPrologClosing();
    // The closing has to begin with the parenthesis that ends the string of definitions. cvx and
    // exec then turn that string into a program and run it, while the other procedure defines
    // VornPatterns as an array that starts with zeros.
    EXPECT_EQ(closing.find(") cvx exec} {/VornPatterns [0 0 "), 0u);
    const auto zeros = std::count(closing.begin(), closing.end(), '0');
    // This counts the character 0 in the whole closing text, not the elements of the array, so a
    // zero added anywhere in it changes the result.
    EXPECT_EQ(zeros, 116);
}

}  // namespace vorn
