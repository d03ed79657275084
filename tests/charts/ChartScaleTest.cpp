/*
 * Checks the path from sheet cells to chart axes in its two halves. The ChartScale tests pass
 * hand-made matrices to setChartScales() and read limits, steps and bases from the chart. The
 * ChartDataTest tests fill a store, describe a range on a graph and read the matrix that
 * setupRender() collects. Both halves share ChartData, in which values lie row by row and a flag
 * tells a value from a gap.
 */
#include "ChartsTestSupport.h"

#include "charts/ChartData.h"
#include "charts/ChartScale.h"

#include <cmath>
#include <limits>

namespace vorn {

namespace {

// The values are given row by row and must number rows times cols. Each is flagged as present, and
// the labels are empty but as many as the rows and columns.
ChartData matrix(int rows, int cols, std::vector<double> values) {
    ChartData d;
    d.rows = rows;
    d.cols = cols;
    d.data = std::move(values);
    d.flags.assign(d.data.size(), 1);
    d.rowLabels.assign(static_cast<std::size_t>(rows), "");
    d.columnLabels.assign(static_cast<std::size_t>(cols), "");
    return d;
}

// The limits under test need neither cells nor a graph, so both are null. Each case takes a new
// chart, so no limits carry over from the one before.
DrawChart freshChart() {
    DrawChart c;
    c.init(10, 10, nullptr, nullptr);
    return c;
}

}  // namespace

// A number is split into a power of ten and a leading part, and the leading part becomes 1, 2, 5
// or 10: 450 is 4.5 times 100 and gives 500. The second argument picks the thresholds: 1.5 gives 1
// with 0 and 2 with 1.
TEST(ChartScale, NiceNumbersRoundOrCeilToOneTwoFiveOrTen) {
    struct Case {
        double x;
        int round;
        double expected;
    } cases[] = {
        {12, 0, 10},  {1.2, 0, 1},  {1.6, 0, 2},  {2.9, 1, 2},   {3, 1, 5},   {7, 1, 10},
        {2.5, 1, 2},  {1, 0, 1},    {0.03, 0, 0.05}, {450, 1, 500}, {1.5, 0, 1}, {1.5, 1, 2},
        // Not a positive finite number: no nice number.
        {0, 0, 0},    {-3, 1, 0},   {std::numeric_limits<double>::infinity(), 0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(nicenum(c.x, c.round), c.expected) << c.x << " round " << c.round;
    }
}

// Limits widen to multiples of the step: data up to 110 with step 20 ends at 120. On a log scale
// they widen to powers of ten, so 0.05 to 35 becomes 0.01 to 100. Data with no positive value
// still gets a positive log range.
TEST(ChartScale, AutoScaledLimitsStepsAndBasesFollowTheData) {
    struct Case {
        const char* what;
        int type;
        int orientation;
        int logScale;
        int rows, cols;
        std::vector<double> data;
        double xMin, xMax, yMin, yMax, yStep, yBase;
    } cases[] = {
        {"column 3 7 12", 3, 0, 0, 3, 1, {3, 7, 12}, 0, 12, 0, 12, 2, 0},
        {"all zero", 3, 0, 0, 2, 1, {0, 0}, 0, 1, 0, 1, 0.2, 0},
        {"bar 100 to 110", 4, 0, 0, 2, 1, {100, 110}, 98, 110, 0, 120, 20, 0},
        {"bar -110 to -100", 4, 0, 0, 2, 1, {-110, -100}, -110, -98, -120, 0, 20, 0},
        {"bar 1 to 110", 4, 0, 0, 2, 1, {1, 110}, 0, 120, 0, 120, 20, 0},
        {"log 0.05 to 35", 3, 0, 1, 2, 1, {0.05, 35}, 0.01, 100, 0.01, 100, 20, 0.01},
        {"log all 5", 3, 0, 1, 2, 1, {5, 5}, 1, 10, 1, 10, 2, 1},
        {"log all 10", 3, 0, 1, 2, 1, {10, 10}, 1, 10, 1, 10, 2, 1},
        {"log over negative data", 3, 0, 1, 2, 1, {-5, -1}, 1e-13, 1e-12, 1e-13, 1e-12, 2e-13, 1e-13},
        // Stacked columns in orientation 0 sum along each row: partial sums 5, 2.
        {"stacked 5 then -3", 6, 0, 0, 1, 2, {5, -3}, 0, 5, 0, 5, 1, 0},
    };
    for (const Case& t : cases) {
        DrawChart c = freshChart();
        c.orientation_ = t.orientation;
        c.logScale = t.logScale;
        setChartScales(c, matrix(t.rows, t.cols, t.data), t.type, 1);
        EXPECT_DOUBLE_EQ(c.yMin, t.yMin) << t.what;
        EXPECT_DOUBLE_EQ(c.yMax, t.yMax) << t.what;
        EXPECT_DOUBLE_EQ(c.xMin, t.xMin) << t.what;
        EXPECT_DOUBLE_EQ(c.xMax, t.xMax) << t.what;
        // The tolerance grows with the step, plus a tiny fixed part. For the step 2e-13 it is
        // about 1e-15, whereas a fixed 1e-12 would accept even a step of 0.
        EXPECT_NEAR(c.yStep, t.yStep, 1e-12 * std::fabs(t.yStep) + 1e-15) << t.what;
        EXPECT_DOUBLE_EQ(c.yBase, t.yBase) << t.what;
    }
}

TEST(ChartScale, XyLimitsReadPairsOrASharedXRange) {
    // Rows: x 1 2 3, y 10 20 40, x 5 6 7, y 0 0 1.
    const ChartData d = matrix(4, 3, {1, 2, 3, 10, 20, 40, 5, 6, 7, 0, 0, 1});
    DrawChart paired = freshChart();
    // With a last argument of 0 the rows are read in pairs, x then y, so each series brings its
    // own x values.
    setChartScales(paired, d, 11, 0);
    EXPECT_EQ(paired.xMax, 8);   // x 1 to 7 from rows 0 and 2, rounded to the step 2
    EXPECT_EQ(paired.yMax, 40);  // y from rows 1 and 3
    DrawChart shared = freshChart();
    // With 1, row 0 is the x range for all the others, so 5 6 7 now count as y values. The y
    // maximum stays 40 either way.
    setChartScales(shared, d, 11, 1);
    EXPECT_EQ(shared.xMax, 3);  // only row 0 holds x values
    EXPECT_EQ(shared.yMax, 40);
}

// A minimum that is not finite becomes 0, and a maximum that is not finite becomes 1 in these
// cases. Equal limits are spread by 1, but at 1e300 adding 1 would be lost in rounding, so the
// maximum is doubled there.
TEST(ChartScale, LimitsSetByHandAlwaysGiveAFiniteStepAboveZero) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double min, max;
        double wantMin, wantMax;
    } cases[] = {
        {"in order", 0, 10, 0, 10},
        {"maximum below minimum is swapped", 10, -5, -5, 10},
        {"equal limits are spread by 1", 4, 4, 4, 5},
        {"infinite maximum", 0, inf, 0, 1},
        {"not-a-number minimum", nan, 3, 0, 3},
        {"both not finite", -inf, nan, 0, 1},
        {"huge equal limits", 1e300, 1e300, 1e300, 2e300},
        {"range overflowing to infinity", -1.7e308, 1.7e308, -1.7e308, 1.7e308},
    };
    for (const Case& t : cases) {
        DrawChart c = freshChart();
        // With automatic scaling off, the limits set below are the input, and the single data
        // value 1 does not move them.
        c.autoScale = 0;
        c.xMin = c.yMin = t.min;
        c.xMax = c.yMax = t.max;
        setChartScales(c, matrix(1, 1, {1}), 3, 1);
        EXPECT_DOUBLE_EQ(c.yMin, t.wantMin) << t.what;
        EXPECT_DOUBLE_EQ(c.yMax, t.wantMax) << t.what;
        // From -1.7e308 to 1.7e308 the plain difference overflows to infinity. The limits are kept
        // all the same, so the step has to be found without passing that infinity on.
        EXPECT_TRUE(std::isfinite(c.yStep) && c.yStep > 0) << t.what << " step " << c.yStep;
        EXPECT_TRUE(std::isfinite(c.xStep) && c.xStep > 0) << t.what << " step " << c.xStep;
    }
}

using ChartDataTest = ChartsTest;

TEST_F(ChartDataTest, OnlyFiniteNumbersCountAsValues) {
    HeldStore store;
    // Row 0 holds the column labels, column 0 the row labels.
    store->setCellToStringValue(at(0, 1), "North");
    store->setCellToStringValue(at(0, 2), "South");
    store->setCellToStringValue(at(1, 0), "Q1");
    store->setCellToStringValue(at(2, 0), "Q2");
    store->setCellToNumber(at(1, 1), 4.5);
    store->setCellToNumber(at(1, 2), std::numeric_limits<double>::quiet_NaN());
    store->setCellToNumber(at(2, 1), std::numeric_limits<double>::infinity());
    store->setCellToStringValue(at(2, 2), "text");
    Graph* g = store->newGraphAt(VRect{0, 0, 200, 100});
    // The range covers three rows and three columns; one of each goes to the labels, which leaves
    // the matrix of two by two.
    g->setTypeAndRange(kGraphColumn, at(0, 0), at(2, 2));
    ChartData d;
    ASSERT_TRUE(setupRender(*g, d));
    ASSERT_EQ(d.rows, 2);
    ASSERT_EQ(d.cols, 2);
    EXPECT_EQ(d.columnLabels, (std::vector<std::string>{"North", "South"}));
    EXPECT_EQ(d.rowLabels, (std::vector<std::string>{"Q1", "Q2"}));
    EXPECT_TRUE(d.hasValue(0, 0));
    EXPECT_EQ(d.value(0, 0), 4.5);
    for (auto [r, c] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}}) {
        EXPECT_FALSE(d.hasValue(r, c)) << r << "," << c;
        // A gap holds 0.0, the same as a real zero, so a reader has to ask hasValue() before using
        // the number.
        EXPECT_EQ(d.value(r, c), 0.0) << r << "," << c;
    }
}

TEST_F(ChartDataTest, ARangeOfLabelsOnlyHasNothingToDraw) {
    HeldStore store;
    store->setCellToStringValue(at(0, 0), "Title");
    Graph* g = store->newGraphAt(VRect{0, 0, 200, 100});
    g->setTypeAndRange(kGraphColumn, at(0, 0), at(0, 0));
    // The range is a single cell, and the label row takes it. No data row remains, so
    // setupRender() returns false.
    g->topRowLabels = 1;
    ChartData d;
    EXPECT_FALSE(setupRender(*g, d));
}

}  // namespace vorn

namespace vorn {

TEST_F(ChartDataTest, AnExtraRangeIsReadFromItsOwnSheetIntoTheRowsItWasGiven) {
    HeldStore store;
    HeldStore other(5);
    // The bridge finds a sheet by its number, so the number 5 stored in extraSheet below leads to
    // the cells of the other store.
    store.bridge.sheets[5] = &other.cells;
    store->setCellToNumber(at(0, 0), 1);
    store->setCellToNumber(at(0, 1), 2);
    store->setCellToNumber(at(1, 0), 3);
    store->setCellToNumber(at(1, 1), 4);
    other->setCellToNumber(at(7, 3), 50);
    other->setCellToNumber(at(7, 4), 60);
    store->setCellToNumber(at(7, 3), -1);  // the same address on the chart's own sheet is not read
    Graph* g = store->newGraphAt(VRect{0, 0, 200, 100});
    g->setTypeAndRange(kGraphColumn, at(0, 0), at(1, 1));
    // With both label flags off, the whole two by two range counts as data.
    g->topRowLabels = 0;
    g->leftColumnLabels = 0;
    drawChartOf(*g)->setOrientation(0);
    // The extra range is one row of two cells. It is as wide as the main range and follows it as a
    // third row.
    g->extraStart[0] = at(7, 3);
    g->extraEnd[0] = at(7, 4);
    g->extraSheet[0] = 5;
    ChartData d;
    ASSERT_TRUE(setupRender(*g, d));
    ASSERT_EQ(d.rows, 3);
    ASSERT_EQ(d.cols, 2);
    // The matrix lists the main range row by row and then the extra row. The -1 from the chart's
    // own sheet must not appear.
    EXPECT_EQ(d.data, (std::vector<double>{1, 2, 3, 4, 50, 60}));
}

}  // namespace vorn

namespace vorn {

TEST_F(ChartDataTest, ARangePastItsSheetIsDrawnAsFarAsTheSheetGoesAndKept) {
    // As deleting a sheet's last rows leaves a chart's range.
    HeldStore store;
    // A value in row 19 makes the sheet reach that far, which gives 20 rows counted from 0.
    store->setCellToNumber(at(19, 0), 7.0);
    Graph* g = store->newGraphAt(VRect{0, 0, 200, 100});
    g->setTypeAndRange(kGraphColumn, at(0, 0), at(4, 0));
    g->topRowLabels = 0;
    g->leftColumnLabels = 0;
    // The end is written straight into the graph, after the type and a short range were set, to
    // get a range far past the sheet.
    g->dataEnd = at(999999999, 0);
    ChartData d;
    ASSERT_TRUE(setupRender(*g, d));
    EXPECT_EQ(d.rows, 20);
    EXPECT_EQ(d.cols, 1);
    EXPECT_TRUE(d.hasValue(19, 0));
    // Only the rows read for drawing are cut to the sheet; the range stored in the graph must stay
    // as it was.
    EXPECT_EQ(g->dataEnd, at(999999999, 0));
}

}  // namespace vorn
