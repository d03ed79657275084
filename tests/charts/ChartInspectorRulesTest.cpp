// The rules by which the Chart Inspector's controls become chart settings.
#include "charts/ChartInspectorRules.h"

#include "engine/Cells.h"
#include "engine/DisplayFormatTable.h"
#include "engine/Graph.h"
#include "engine/Sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorn {

// Checks the pure rules that turn inspector input into chart settings: chart type to layout,
// element to font slot, number clamping and parsing, scale limits, graph names and number formats.
// Most tests run a table of inputs against expected results. Inputs out of range are expected to
// give an empty result, -1 or a fallback entry.
TEST(ChartInspectorRules, EachChartTypeShowsItsGroupAndSettings) {
    using G = ChartTypeGroup;
    using S = ChartSettingsBox;
    const struct {
        int type;
        G group;
        S settings;
    } cases[] = {{2, G::Line, S::Scatter},       {3, G::Bar, S::ColumnSize}, {4, G::Bar, S::ColumnSize},
                 {5, G::Area, S::Blank},         {6, G::Bar, S::ColumnSize}, {7, G::Bar, S::ColumnSize},
                 {8, G::Area, S::Blank},         {9, G::Line, S::HighLowClose}, {10, G::Line, S::Blank},
                 {11, G::Line, S::XY},           {12, G::Bar, S::ThreeD},    {13, G::Line, S::ThreeD},
                 {14, G::Bar, S::ThreeD},        {15, G::Area, S::ThreeD}};
    for (const auto& c : cases) {
        const auto layout = chartTypeLayout(c.type);
        ASSERT_TRUE(layout) << c.type;
        EXPECT_EQ(layout->group, c.group) << c.type;
        EXPECT_EQ(layout->settings, c.settings) << c.type;
    }
    // 256 and 260 have the low bytes 0 and 4. A rule that cut the type to one byte would accept
    // 260 as type 4.
    for (int other : {-1, 0, 1, 16, 256, 260}) EXPECT_FALSE(chartTypeLayout(other)) << other;
}

TEST(ChartInspectorRules, FontElementsEditTheirSlots) {
    // The position in this array is the element and the value its slot: element 0 edits slot 5.
    // Each slot from 0 to 6 occurs once, so no two elements edit the same font.
    const int slots[] = {5, 6, 2, 3, 0, 1, 4};
    for (int element = 0; element < 7; ++element) EXPECT_EQ(fontSlotOfElement(element), slots[element]);
    EXPECT_EQ(fontSlotOfElement(-1), -1);
    EXPECT_EQ(fontSlotOfElement(7), -1);
}

// Label rotations are held to -30 to 90 for Y and 0 to 90 for X, and 44.6 becomes 45. Line widths
// round to whole numbers, 2.5 to 3, but 0.5 and 0.6 stay as they are. Bar outlines drop the
// fraction, 2.7 to 2, and 0.8 becomes 0.15.
TEST(ChartInspectorRules, RotationsClampAndWidthsRound) {
    const struct {
        double (*rule)(double);
        double in, out;
    } cases[] = {
        {clampYLabelRotation, 120, 90},  {clampYLabelRotation, -45, -30}, {clampYLabelRotation, 44.6, 45},
        {clampXLabelRotation, -10, 0},   {clampXLabelRotation, 95, 90},   {roundedLineWidth, 0.5, 0.5},
        {roundedLineWidth, 2.4, 2.0},    {roundedLineWidth, 2.5, 3.0},    {roundedLineWidth, 0.6, 0.6},
        {barOutlineWidth, 0.8, 0.15},    {barOutlineWidth, 2.7, 2.0},     {barOutlineWidth, 1.0, 1.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.rule(c.in), c.out) << c.in;
}

// Limits in the wrong order are swapped, and equal ones are spread by raising the maximum by 1, so
// that -5 and -5 give -5 to -4. The scale then has a range above zero.
TEST(ChartInspectorRules, ManualScaleLimitsAreOrderedAndSpread) {
    const struct {
        double a, b, max, min;
    } cases[] = {{10, 10, 11, 10}, {0, 100, 100, 0}, {100, 0, 100, 0}, {-5, -5, -4, -5}};
    for (const auto& c : cases) {
        const ScaleLimits limits = orderedScaleLimits(c.a, c.b);
        EXPECT_DOUBLE_EQ(limits.max, c.max) << c.a << " " << c.b;
        EXPECT_DOUBLE_EQ(limits.min, c.min) << c.a << " " << c.b;
    }
}

// The whole text must be one number, with spaces around it allowed: "12abc" and the decimal comma
// in "1,5" are refused. "1e400" is well formed but too large for a double, so it is refused as
// well.
TEST(ChartInspectorRules, OnlyFiniteNumbersAreRead) {
    for (const char* bad : {"abc", "1e400", "-1e400", "NaN", "nan", "inf", "", "   ", "12abc", "1,5"})
        EXPECT_FALSE(readNumberField(bad)) << bad;
    const struct {
        const char* text;
        double value;
    } good[] = {{"12", 12}, {" -5 ", -5}, {"2.5", 2.5}, {"1e3", 1000}};
    for (const auto& g : good) EXPECT_EQ(readNumberField(g.text), g.value) << g.text;
}

TEST(ChartInspectorRules, ANameIsRefusedWhenEmptyOrBorneByAnotherGraph) {
    Sheet sheet;
    sheet.init();
    Graph* first = sheet.addShapeAtPoint(kGraphRectangle, VPoint{100, 100});
    ASSERT_NE(first, nullptr);
    first->setName("Sales");
    // The number is kept instead of the pointer, because adding the second graph can move the
    // first one in memory. The graph is looked up again by this number below.
    const int firstNumber = first->graphNumber;
    Graph* second = sheet.addShapeAtPoint(kGraphOval, VPoint{200, 200});
    ASSERT_NE(second, nullptr);
    second->setName("Costs");
    Graph& one = *sheet.cells.findGraph(firstNumber);
    EXPECT_FALSE(graphNameAccepted(sheet.cells, one, "Costs"));
    EXPECT_FALSE(graphNameAccepted(sheet.cells, one, ""));
    // A graph may keep its own name; only a name borne by another graph is refused.
    EXPECT_TRUE(graphNameAccepted(sheet.cells, one, "Sales"));
    EXPECT_TRUE(graphNameAccepted(sheet.cells, one, std::string(10000, 'n')));
    sheet.free();
}

TEST(ChartInspectorRules, FormatEntriesAreFoundByNameInTheWorkbookTable) {
    const DisplayFormatTable& table = DisplayFormatTable::builtIn();
    ASSERT_EQ(chartFormatTitles().size(), 18u);
    EXPECT_STREQ(chartFormatTitles()[1], "Fixed Decimal");
    for (int entry = 0; entry < kChartFormatCount; ++entry) {
        const int index = chartFormatIndex(table, entry);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, table.count());
        // An entry whose format the table lacks stands for General.
        if (index != 0) {
            // The way back is checked only for indexes other than 0, since entries without a
            // format of their own share index 0 and cannot be told apart there.
            EXPECT_EQ(chartFormatEntryOf(table, index), entry) << entry;
        }
    }
    EXPECT_STREQ(table.nameAtIndex(chartFormatIndex(table, 2)), "Scientific01");
    // The entries run from 0 to 17, so -1 and 18 are the nearest values outside and give General's
    // index 0.
    EXPECT_EQ(chartFormatIndex(table, -1), 0);
    EXPECT_EQ(chartFormatIndex(table, 18), 0);
    // A table whose names differ: every entry falls back to its first format.
    DisplayFormatTable custom;
    custom.append("0.0", "Mine");
    custom.append("0.00", "Scientific01");
    // The lookup goes by name and not by position: "Scientific01" is entry 2 of the menu but
    // stands at index 1 of this table.
    EXPECT_EQ(chartFormatIndex(custom, 2), 1);
    EXPECT_EQ(chartFormatIndex(custom, 1), 0);
}

}  // namespace vorn
