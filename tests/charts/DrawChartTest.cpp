/*
 * Drives a DrawChart directly, with no graph or sheet around it. Type, orientation and size
 * together decide how many series there are, and the colour list follows that count, refilled from
 * a fixed palette. Colour and pattern changes find their series by the same rule. Tick lengths are
 * derived when a size is set, which makes the order of style and size matter. The record test
 * writes one chart and reads it into a second one to compare them.
 */
#include "ChartsTestSupport.h"

namespace vorn {

namespace {

const ColorWord kRed = TbColorFromRGB(255, 0, 0, 0), kGreen = TbColorFromRGB(0, 255, 0, 0),
                kBlue = TbColorFromRGB(0, 0, 255, 0), kYellow = TbColorFromRGB(255, 255, 0, 0),
                kCyan = TbColorFromRGB(0, 255, 255, 0);

// Gives each test or table row a chart of its own, so colours, orientation and tick styles left by
// one can't reach the next.
DrawChart newChart() {
    DrawChart chart;
    chart.init(10, 10, nullptr, nullptr);
    return chart;
}

}  // namespace

TEST(DrawChart, StartsWithEightPaletteColoursAndGrowsAndShrinksFromThePalette) {
    DrawChart chart = newChart();
    EXPECT_EQ(chart.colors, (std::vector<ColorWord>{kRed, kGreen, kBlue, kYellow, TbColorFromRGB(255, 0, 255, 0), kCyan, 0xaaaaaa, 0x555555}));
    chart.orientation_ = 1;  // a column chart whose rows are its series
    // With orientation 1 the 12 rows are the series. The palette has 8 entries, so colours 8 to 11
    // start over at red.
    chart.setSize(12, 3);
    ASSERT_EQ(chart.colorCount(), 12);
    EXPECT_EQ(std::vector<ColorWord>(chart.colors.begin() + 8, chart.colors.end()),
              (std::vector<ColorWord>{kRed, kGreen, kBlue, kYellow}));
    // Shrinking drops a set colour; growing again refills from the palette.
    chart.setItemColor(5, 5, 0x123456);
    chart.setSize(3, 2);
    EXPECT_EQ(chart.colorCount(), 3);
    // Colour 5 was cut off when the chart shrank to 3 series, so it returns as palette entry 5,
    // cyan, and not as the 0x123456 set before.
    chart.setSize(10, 10);
    EXPECT_EQ(chart.colors[5], kCyan);
    // A zero count keeps the size.
    chart.setSize(0, 4);
    EXPECT_EQ(chart.rows, 10);
    EXPECT_EQ(chart.colorCount(), 10);
}

TEST(DrawChart, ColoursAreKeptForTheSeriesDrawnNotForTheCategories) {
    // Fifty million categories must not cost fifty million colours. A column chart with
    // orientation 0 counts columns as series and an area chart counts rows; orientation 1 swaps
    // both.
    struct Case {
        int type, orientation, rows, cols, colours;
    } cases[] = {
        {3, 0, 50000000, 2, 2},  // column chart: a series a column
        {3, 1, 2, 50000000, 2},
        {8, 0, 2, 50000000, 2},  // area chart: a series a row
        {8, 1, 50000000, 2, 2},
        {3, 0, 4, 12, 12},
    };
    for (const Case& c : cases) {
        DrawChart chart = newChart();
        chart.chartType = c.type;
        chart.orientation_ = c.orientation;
        chart.setSize(c.rows, c.cols);
        EXPECT_EQ(chart.colorCount(), c.colours) << c.type << "/" << c.orientation;
        EXPECT_EQ(chart.rows, c.rows);
        EXPECT_EQ(chart.cols, c.cols);
    }
}

TEST(DrawChart, ItemColoursFollowTheSeriesRuleAndIgnoreIndicesPastTheColours) {
    // The series is either the row or the column of the item. Row 4, column 1 of a column chart is
    // series 1 with orientation 0 and series 4 with orientation 1.
    struct Case {
        int type, orientation, row, column, series;
    } cases[] = {
        {3, 0, 4, 1, 1},  // column chart: by column
        {3, 1, 4, 1, 4},
        {8, 0, 4, 1, 4},  // area chart: by row
        {8, 1, 4, 1, 1},
        {11, 0, 2, 6, 2},
    };
    for (const Case& c : cases) {
        DrawChart chart = newChart();
        chart.chartType = c.type;
        chart.orientation_ = c.orientation;
        chart.setItemColor(c.row, c.column, 0x010203);
        EXPECT_EQ(chart.colors[static_cast<std::size_t>(c.series)], 0x010203u) << c.type << "/" << c.orientation;
        // A pattern is folded into the colour already there, so the colour has to be set first for
        // the expected value to hold.
        chart.setItemPattern(c.row, c.column, 7);
        EXPECT_EQ(chart.colors[static_cast<std::size_t>(c.series)], combinePattern(0x010203, 7));
    }
    DrawChart chart = newChart();
    const std::vector<ColorWord> before = chart.colors;
    // The index is passed as both row and column, so it is out of range whichever of the two names
    // the series. With 8 colours, 8 is the first index past the end.
    for (int index : {8, 9, 1000000, -1}) {
        chart.setItemColor(index, index, 0x111111);
        chart.setItemPattern(index, index, 3);
    }
    EXPECT_EQ(chart.colors, before);
}

TEST(DrawChart, TickSizesSetTheirLengthAndStartByTheCurrentStyle) {
    DrawChart chart = newChart();
    // For a size of 10, style 0 uses the full length and starts half of it back, at -5. Styles 1
    // and 2 use half the length, 5, starting at 0 or at -5. Style 7 gives no tick at all.
    struct Case {
        int style;
        double length, start;
    } cases[] = {{0, 10, -5}, {1, 5, 0}, {2, 5, -5}, {7, 0, 0}};
    for (const Case& c : cases) {
        chart.yMajTick = chart.xMinTick = c.style;
        chart.setYmajTickSize(10);
        chart.setXminTickSize(10);
        EXPECT_EQ(chart.yMajTickLength, c.length);
        EXPECT_EQ(chart.yMajTickStart, c.start);
        EXPECT_EQ(chart.xMinTickLength, c.length);
        EXPECT_EQ(chart.xMinTickStart, c.start);
    }
    // A style change alone keeps length and start.
    chart.yMajTick = 0;
    // The last row of the table left style 7 with length 0. Length is worked out only when a size
    // is set, so style 0 doesn't bring it back.
    EXPECT_EQ(chart.yMajTickLength, 0);
}

TEST(DrawChart, ItsRecordKeepsEveryColourAndSettingAndANullTitleReadsBackEmpty) {
    DrawChart chart = newChart();
    chart.orientation_ = 1;
    // Twelve colours are more than the 8 a new chart holds, so the reader has to take the count
    // from the record.
    chart.setSize(12, 3);
    chart.colors[11] = 0x010203;
    chart.setYTitle(std::nullopt);
    chart.setSecondTitle(std::string("\xc3\xa9t\xc3\xa9"));
    chart.setLineCoord(1.5, 2.5, 3.5, 4.5);
    chart.yMinTickLength = 7.25;
    chart.reserved3 = 0.125;
    DrawChart back = newChart();
    back.readDrawChartRecord(ByteView(chart.writeDrawChartRecord()));
    EXPECT_EQ(back.colors, chart.colors);
    EXPECT_EQ(back.getSecondTitle(), "\xc3\xa9t\xc3\xa9");
    EXPECT_TRUE(back.yTitle.has_value());  // a new chart's empty title
    double p[4];
    back.getLineCoord(p[0], p[1], p[2], p[3]);
    EXPECT_EQ(std::vector<double>(p, p + 4), (std::vector<double>{1.5, 2.5, 3.5, 4.5}));
    EXPECT_EQ(back.yMinTickLength, 7.25);
    EXPECT_EQ(back.reserved3, 0.125);
    // The reading chart ended up with an empty title where this one has none. Both need the same
    // state before their records can match byte for byte.
    chart.setYTitle(std::string());
    EXPECT_EQ(back.writeDrawChartRecord(), chart.writeDrawChartRecord());
}

TEST(DrawChart, TitlesSetToNoneReadAsEmpty) {
    DrawChart chart = newChart();
    EXPECT_EQ(chart.getFirstTitle(), "");
    chart.setFirstTitle(std::string("Sales"));
    chart.setXTitle(std::nullopt);
    EXPECT_EQ(chart.getFirstTitle(), "Sales");
    // The getter turns a missing title into empty text, but the field itself stays unset.
    EXPECT_FALSE(chart.xTitle.has_value());
    EXPECT_EQ(chart.getXTitle(), "");
}

}  // namespace vorn
