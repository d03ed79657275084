/*
 * Checks chart geometry by number: tests set a plot rectangle and scales, let a chart draw into a
 * recording context, and look for exact coordinates in the PostScript-like text that comes out.
 * The same painter routines also run in a hit mode, where they take a point and report a row and
 * column. The chart and the recording belong to the fixture and are reused by all cases of a test,
 * so a case first sets the fields it depends on. Layout tests let the painter work out the plot
 * and read it back from the chart.
 */
#include "ChartRenderTestSupport.h"

#include "view/drawing/DPSChat.h"

#include <cmath>

#include "tests/common/QtTestApplication.h"

#include <QApplication>

namespace vorn {

namespace {

// Widgets: the program also shows charts in document windows.
const auto* const environment = addQtTestApplication<QApplication>("test_charts_render");

}  // namespace

TEST_F(ChartDrawing, EachRendererPutsItsElementsWhereTheScalesSay) {
    // Plot 50..250 both ways unless a case says otherwise.
    struct Case {
        const char* what;
        int type;
        int rows, cols;
        // Values row by row; for columns a row is a category. On the -10 to 10 scale a unit is 10
        // points and 0 lies at 150, so the first 2 becomes a column 20 high from 150. A category
        // takes 100 points, each of its two series 50, and the column three quarters of that: 37.5
        // wide, starting 6.25 in, at 56.25.
        std::vector<double> data;
        double yMin, yMax, xMin, xMax;
        std::vector<const char*> expected;
    } cases[] = {
        {"columns grow from the base, negative ones downward", 3, 2, 2, {2, 4, 6, -2}, -10, 10, -10, 10,
         {"56.25 150 37.5 20 rectstroke", "106.25 150 37.5 40 rectstroke", "156.25 150 37.5 60 rectstroke",
          "206.25 130 37.5 20 rectstroke", "100 132 translate", "(r0) show"}},
        {"bars grow sideways; labels end left of the base line", 4, 2, 2, {2, 4, 6, -2}, -10, 10, -10, 10,
         {"150 56.25 20 37.5 rectstroke", "130 206.25 20 37.5 rectstroke", "145 54 translate"}},
        {"stacked 5 then -3: a segment down from the top", 6, 1, 2, {5, -3}, 0, 10, 0, 10,
         {"75 50 150 100 rectstroke", "75 90 150 60 rectstroke"}},
        {"stacked bars", 7, 1, 2, {5, -3}, 0, 10, 0, 10, {"50 75 100 150 rectstroke", "90 75 60 150 rectstroke"}},
        {"area bands lie on one another", 8, 3, 2, {1, 1, 2, 2, 3, 3}, 0, 10, 0, 10,
         {"50 50 moveto 50 70 lineto 250 70 lineto 250 50 lineto closepath",
          "50 70 moveto 50 110 lineto 250 110 lineto 250 70 lineto 50 70 lineto closepath", "250 170 lineto"}},
        {"high, low and close in any order", 9, 1, 3, {5, 8, 2}, 0, 10, 0, 10,
         {"150 210 6 1 150 90 6 1 150 90 1 120", "150 150 4 0 360 arc"}},
        {"scatter symbols sit in the middle of their slots", 2, 1, 2, {2, 4}, 0, 10, 0, 10,
         {"97 87 moveto", "197 127 moveto"}},
    };
    for (const Case& t : cases) {
        chart.chartType = t.type;
        chart.candleStick = 0;
        chart.scatterGraphType = 0;
        setPlot(50, 50, 250, 250);
        setScales(t.xMin, t.xMax, 2, 0, t.yMin, t.yMax, 2, 0);
        const std::string text = drawn(matrix(t.rows, t.cols, t.data));
        // Only the presence of each piece is checked; their order and other output are free.
        for (const char* piece : t.expected) EXPECT_NE(text.find(piece), std::string::npos) << t.what << ": " << piece;
    }
}

// Shares of 1, 1 and 2 out of 4 become 90, 90 and 180 degrees, each arc starting where the last
// ended. The wedges' middles lie at 45, 135 and 270 degrees, and the middle decides how a label is
// moved.
TEST_F(ChartDrawing, PieWedgesFollowTheirShareAndLabelsMoveOffTheRim) {
    chart.chartType = 5;
    setPlot(0, 0, 300, 150);
    const std::string text = drawn(matrix(1, 3, {1, 1, 2}));
    EXPECT_EQ(chart.pieRadius, 50);
    for (const char* piece : {"150 75 translate", "0 0 50 0 90 arc", "0 0 50 90 180 arc", "0 0 50 180 360 arc"}) {
        EXPECT_NE(text.find(piece), std::string::npos) << piece;
    }
    // Only the wedge around 135 degrees is moved left by its label width;
    // only the one around 270 is moved down by the cap height.
    EXPECT_EQ(occurrences(text, "-15 0 rmoveto"), 1);
    EXPECT_EQ(occurrences(text, "0 -9 rmoveto"), 1);
    // Nothing positive to share: nothing drawn (the labels' font is chosen all the same).
    EXPECT_EQ(drawn(matrix(1, 2, {0, -4})), "(Helvetica) [12 0 0 12 0 0] selectfont\n");
}

TEST_F(ChartDrawing, TicksAndValueLabelsWalkBothWaysFromTheBase) {
    chart.chartType = 3;
    setPlot(50, 50, 250, 250);
    struct Case {
        // Marks start at the base and step by 2 until a limit is passed. With base -3 at the top
        // of -9 to -3 the upward walk has no room, and the downward one gives -5, -7 and -9.
        double yMin, yMax, yBase;
        std::vector<std::string> labels, absent;
    } cases[] = {
        {0, 10, 0, {"(0)", "(2)", "(4)", "(6)", "(8)", "(10)"}, {"(-2)", "(12)"}},
        {-6, 4, 0, {"(-2)", "(-4)", "(-6)", "(0)", "(2)", "(4)"}, {"(-8)", "(6)"}},
        {-9, -3, -3, {"(-3)", "(-5)", "(-7)", "(-9)"}, {"(-1)", "(-11)"}},
    };
    for (const Case& t : cases) {
        setScales(0, 1, 1, 0, t.yMin, t.yMax, 2, t.yBase);
        const std::string text = drawn(matrix(0, 0, {}));
        // Exactly once, so a base labelled by both walks would fail. The parentheses are part of
        // the search, which keeps 2 from matching inside 12.
        for (const std::string& l : t.labels) EXPECT_EQ(occurrences(text, l + " show"), 1) << t.yMin << " " << l;
        for (const std::string& l : t.absent) EXPECT_EQ(occurrences(text, l + " show"), 0) << t.yMin << " " << l;
    }
    // Scale 0..10: major ticks across the axis at plotLeft - 3, minor ones
    // at fifths of a step; no border without categories.
    setScales(0, 1, 1, 0, 0, 10, 2, 0);
    const std::string text = drawn(matrix(0, 0, {}));
    EXPECT_NE(text.find("47 50 moveto 6 0 rlineto"), std::string::npos);
    EXPECT_NE(text.find("47 250 moveto 6 0 rlineto"), std::string::npos);
    EXPECT_NE(text.find("48 58 moveto 4 0 rlineto"), std::string::npos);
    // Five steps with four inner marks each. A fifth of a step is 0.4, or 8 points at 20 a unit,
    // which puts the first one at 58.
    EXPECT_EQ(occurrences(text, "4 0 rlineto"), 20);
}

TEST_F(ChartDrawing, AWalkWithATinyStepStopsAfterAThousandMarks) {
    chart.chartType = 3;
    setPlot(50, 50, 250, 250);
    // A step of 0.001 over a range of 1e9 would ask for 1e12 marks. The walk's own limit ends it,
    // for ticks and labels alike.
    setScales(0, 1, 1, 0, 0, 1e9, 1e-3, 0);
    const std::string text = drawn(matrix(0, 0, {}));
    EXPECT_EQ(occurrences(text, "6 0 rlineto"), 1000);
    EXPECT_EQ(occurrences(text, ") show"), 1000);
}

TEST_F(ChartDrawing, TheLegendBoxIsPlacedAndSizedFromItsEntries) {
    chart.chartType = 3;
    const ChartData data = matrix(2, 3, {1, 2, 3, 4, 5, 6});
    // Labels "c0".."c2": 15 wide and 12 high, 1.1 times that measured, so an
    // entry is 31.5 by 16.5.
    struct Case {
        int location;
        VRect expected;
    } cases[] = {
        {0, VRect{0, 0, 0, 0}},
        {2, VRect{358, 125, 32, 52}},    // right, centred on the height, 10 from the edge
        {1, VRect{10, 125, 32, 52}},     // left
        {4, VRect{152, 10, 96, 19}},     // bottom, one line centred on the width
        {3, VRect{152, 273, 96, 19}},    // top
        {7, VRect{152, 273, 96, 19}},    // any other value is placed like the top
        {-1, VRect{152, 273, 96, 19}},
    };
    for (const Case& t : cases) {
        chart.legendLocation = t.location;
        ChartPainter painter(chart, data, false);
        int row = 0, column = 0;
        // Mode 2 without a point asks for the box alone and sets row to -1, whatever it held
        // before. Mode 1 below tests a point.
        const VRect r = painter.doLegend(400, 300, VRect{}, 2, nullptr, row, column);
        EXPECT_EQ(r, t.expected) << t.location << ": " << r.x << " " << r.y << " " << r.width << " " << r.height;
        EXPECT_EQ(row, -1);
        if (t.location == 0) continue;
        // A point in the cell of entry 2 reports series 2 in both.
        const VPoint p{t.expected.x + 1, t.expected.y + 1};
        // Left and right legends stack their entries 16.5 apart; the others run in a line, 31.5
        // apart. Entry 2 therefore starts 33 points up or 63 across, and p adds one point to stay
        // off the border.
        VPoint inEntry2 = t.location == 1 || t.location == 2 ? VPoint{p.x, p.y + 2 * 16.5} : VPoint{p.x + 2 * 31.5, p.y};
        painter.doLegend(400, 300, VRect{}, 1, &inEntry2, row, column);
        EXPECT_EQ(row, 2) << t.location;
        EXPECT_EQ(column, 2) << t.location;
    }
}

TEST_F(ChartDrawing, EachRendererReportsTheCellUnderAPoint) {
    Graph pairs;  // an X-Y chart whose rows come in x, y pairs
    pairs.singleXRange = 0;
    pairs.borderWidth = 0;
    struct Case {
        const char* what;
        int type, orientation, lineStyle;
        int rows, cols;
        std::vector<double> data;
        // With 10 points a unit and 0 at 150, {125, 200} falls in the second half of the first
        // category. With orientation 0 the column there is 4 high and ends at 190, a miss; with
        // orientation 1 it comes from row 1, is 6 high and ends at 210, a hit.
        VPoint p;
        // Both are -1 for a miss. A hit on a line carries the number of points as its column: the
        // scatter line from (100, 90) to (200, 130) passes (150, 110) and reports 2.
        int row, column;
        bool paired = false;
    } cases[] = {
        {"column, orientation 0", 3, 0, 0, 2, 2, {2, 4, 6, -2}, {75, 160}, 0, 0},
        {"column below zero", 3, 0, 0, 2, 2, {2, 4, 6, -2}, {225, 140}, 1, 1},
        {"column, above its top", 3, 0, 0, 2, 2, {2, 4, 6, -2}, {125, 200}, -1, -1},
        {"column, orientation 1", 3, 1, 0, 2, 2, {2, 4, 6, -2}, {125, 200}, 1, 0},
        {"bar", 4, 0, 0, 2, 2, {2, 4, 6, -2}, {160, 75}, 0, 0},
        {"stacked column, upper segment", 6, 0, 0, 1, 2, {2, 3}, {150, 120}, 0, 1},
        {"stacked bar, lower segment", 7, 0, 0, 1, 2, {2, 3}, {60, 150}, 0, 0},
        {"pie, first wedge", 5, 0, 0, 1, 3, {1, 1, 2}, {160, 160}, 0, 0},
        {"pie, second wedge", 5, 0, 0, 1, 3, {1, 1, 2}, {140, 160}, 0, 1},
        {"pie, third wedge", 5, 0, 0, 1, 3, {1, 1, 2}, {150, 100}, 0, 2},
        {"pie, outside the rim", 5, 0, 0, 1, 3, {1, 1, 2}, {150, 260}, -1, -1},
        {"area band 1 reports the number of categories", 8, 0, 0, 3, 2, {1, 1, 2, 2, 3, 3}, {150, 90}, 1, 2},
        {"area band 1, orientation 1", 8, 1, 0, 2, 3, {1, 2, 3, 1, 2, 3}, {150, 90}, 2, 1},
        {"area, above the top band", 8, 0, 0, 3, 2, {1, 1, 2, 2, 3, 3}, {150, 200}, -1, -1},
        {"high-low-close: the whole slot between low and high", 9, 0, 0, 1, 3, {5, 8, 2}, {100, 150}, 0, 0},
        {"high-low-close, above the high", 9, 0, 0, 1, 3, {5, 8, 2}, {100, 220}, -1, -1},
        {"high-low, orientation 1", 10, 1, 0, 2, 1, {8, 2}, {100, 150}, 0, 0},
        {"scatter symbol", 2, 0, 0, 1, 2, {2, 4}, {101, 91}, 0, 0},
        {"scatter, 4 points off misses", 2, 0, 0, 1, 2, {2, 4}, {104, 90}, -1, -1},
        {"scatter line reports the number of points", 2, 0, 2, 1, 2, {2, 4}, {150, 110}, 0, 2},
        // Group 2 (rows 2 and 3) is drawn as series 1 and reports series 1.
        {"X-Y pairs report the series drawn", 11, 0, 0, 4, 2, {1, 2, 1, 2, 3, 4, 5, 6}, {110, 150}, 1, 0, true},
        {"X-Y line of the first pair", 11, 0, 2, 4, 2, {1, 2, 1, 2, 3, 4, 5, 6}, {80, 80}, 0, 2, true},
    };
    for (const Case& t : cases) {
        chart.chartType = t.type;
        chart.orientation_ = t.orientation;
        chart.scatterGraphType = t.lineStyle;
        chart.graph = t.paired ? &pairs : nullptr;
        // The pie gets a square plot, so its centre is (150, 150): (160, 160) lies at 45 degrees
        // in the first wedge, (140, 160) at 135 in the second.
        t.type == 5 ? setPlot(0, 0, 300, 300) : setPlot(50, 50, 250, 250);
        if (t.type == 3 || t.type == 4) setScales(-10, 10, 5, 0, -10, 10, 5, 0);
        else setScales(0, 10, 2, 0, 0, 10, 2, 0);
        const ChartData data = matrix(t.rows, t.cols, t.data);
        ChartPainter painter(chart, data, false);
        int row = -1, column = -1;
        recording.clear();
        render(painter, t.type, 1, &t.p, row, column);
        dpsc->flush();
        EXPECT_EQ(row, t.row) << t.what;
        EXPECT_EQ(column, t.column) << t.what;
        EXPECT_TRUE(recording.sequences().empty()) << t.what << ": a hit test draws nothing";
    }
    // The graph is a local of this test while the chart belongs to the fixture, which must not
    // keep a pointer to it.
    chart.graph = nullptr;
}

}  // namespace vorn

namespace vorn {

TEST_F(ChartDrawing, TheLayoutPassGivesRoomToTitlesLabelsAndLegend) {
    chart.chartType = 3;
    const ChartData data = matrix(3, 1, {3, 7, 12});
    const double title = 1.1 * 12;  // 1.1 line heights of a 12-point font
    // The widest value label ("10", "12") is 15 wide, turned by 30 degrees
    // and measured 1.1 times, plus the 5-point gap.
    const double valueLabels = 1.1 * (15 * std::cos(M_PI / 6) + 12 * 0.5) + 5;
    // A category label "r0" turned by 30 degrees, divided by 1 + sin 30.
    const double categoryLabels = 1.2 * 1.1 * (15 * 0.5 + 12 * std::cos(M_PI / 6)) / 1.5;
    struct Case {
        const char* what;
        bool titles;
        int legend;
        // A title takes 13.2, value labels about 25.9 and category labels about 15.7, so the
        // titled plot starts near (49.1, 38.9). Its top, 275 less two titles, is 248.6 and below
        // the cap of 260, which decides the other cases.
        double left, bottom, right, top;
    } cases[] = {
        {"four empty titles still take their room", true, 0, 10 + title + valueLabels, 10 + title + categoryLabels,
         360, 275 - 2 * title},
        {"no titles: the top is capped 40 below the frame", false, 0, 10 + valueLabels, 10 + categoryLabels, 360, 260},
        // One entry "c0": 31.5 wide; the legend on the right takes it plus 20 (its box is 32 wide).
        {"legend on the right", false, 2, 10 + valueLabels, 10 + categoryLabels, 360 - 52, 260},
    };
    for (const Case& t : cases) {
        // The layout writes its results into the chart, so each case starts again from init.
        chart.init(10, 10, nullptr, nullptr);
        chart.chartType = 3;
        chart.legendLocation = t.legend;
        if (!t.titles) chart.xTitle = chart.yTitle = chart.firstTitle = chart.secondTitle = std::nullopt;
        ChartPainter painter(chart, data, false);
        painter.calcBorderSizes(3, 400, 300);
        EXPECT_NEAR(chart.plotLeft, t.left, 1e-4) << t.what;
        EXPECT_NEAR(chart.plotBottom, t.bottom, 1e-4) << t.what;
        EXPECT_NEAR(chart.plotRight, t.right, 1e-4) << t.what;
        EXPECT_NEAR(chart.plotTop, t.top, 1e-4) << t.what;
        EXPECT_EQ(chart.yMax, 12) << t.what;
        EXPECT_EQ(chart.yStep, 2) << t.what;
    }
}

TEST_F(ChartDrawing, AFrameTooSmallForItsMarginsDrawsNothingAtAll) {
    chart.chartType = 3;
    chart.setFirstTitle(std::string("Title"));
    const ChartData data = matrix(3, 1, {3, 7, 12});
    recording.clear();
    ChartPainter painter(chart, data, false);
    // A height of 60 leaves the plot's top at 20 or less, too little for the margins. The layout
    // still writes its fields, but drawing gives up before its first mark, and the hit below fails
    // for a point inside the frame.
    painter.draw(400, 60);
    EXPECT_TRUE(recording.sequences().empty());
    EXPECT_LE(chart.plotTop, 20);  // capped 40 below the frame, then lowered by the titles
    int row = 0, column = 0;
    EXPECT_FALSE(painter.hit(400, 60, VPoint{200, 15}, row, column));
}

}  // namespace vorn

namespace vorn {

TEST_F(ChartDrawing, LogarithmicAxesStepByAFactorAndEndOnTheMaximum) {
    chart.chartType = 3;
    chart.logScale = 1;
    setPlot(50, 50, 250, 250);
    struct Case {
        double yMax;
        // Labels go up by a factor of 10, or of 100 when the axis reaches 1e10. With a maximum of
        // 500 the label after 100 would be 1000, past the end.
        std::vector<std::string> labels;
    } cases[] = {
        {1000, {"(1)", "(10)", "(100)", "(1000)"}},
        {500, {"(1)", "(10)", "(100)", "(500)"}},  // limits set by hand: the maximum itself ends the walk
        {1e10, {"(1)", "(100)", "(10000)", "(1e+06)", "(1e+08)", "(1e+10)"}},
    };
    for (const Case& t : cases) {
        setScales(0, 1, 1, 0, 1, t.yMax, 1, 1);
        const std::string text = drawn(matrix(0, 0, {}));
        EXPECT_EQ(occurrences(text, ") show"), static_cast<int>(t.labels.size())) << t.yMax;
        for (const std::string& l : t.labels) EXPECT_EQ(occurrences(text, l + " show"), 1) << t.yMax << " " << l;
    }
    // Minor ticks at linear fifths inside each decade: 2.8, 4.6, 6.4, 8.2.
    setScales(0, 1, 1, 0, 1, 1000, 1, 1);
    const std::string text = drawn(matrix(0, 0, {}));
    // Three decades share 200 points, so 2.8 lies log10(2.8) / 3 of the way up, near 79.8. It is
    // narrowed to float before printing because the text must match digit for digit.
    const double y28 = 50 + std::log10(2.8) / 3 * 200;
    EXPECT_NE(text.find(postScriptNumber(float(y28)) + " moveto 4 0 rlineto"), std::string::npos);
    EXPECT_EQ(occurrences(text, "4 0 rlineto"), 12);
}

TEST_F(ChartDrawing, TheOverlayLineDrawsSeriesZeroOverTheColumnsAndIsHitAfterThem) {
    chart.chartType = 3;
    chart.hasBarColumnLine = 1;
    setPlot(50, 50, 250, 250);
    setScales(0, 10, 2, 0, 0, 10, 2, 0);
    // Two categories; series 0 (2 then 6) becomes the line, series 1 columns.
    const ChartData data = matrix(2, 2, {2, 4, 6, 8});
    // At 20 points a unit, series 0 passes through (100, 90) and (200, 170), above the middles of
    // the two categories. Series 1 alone is left for columns, hence two rectangles.
    const std::string text = drawn(data);
    EXPECT_NE(text.find("100 90 moveto 200 170 lineto stroke"), std::string::npos);
    EXPECT_EQ(occurrences(text, "rectstroke"), 2);
    ChartPainter painter(chart, data, false);
    struct Case {
        VPoint p;
        int row, column;
    } cases[] = {
        {{150, 130}, 0, 0},   // on the line between the two points
        {{125, 60}, 0, 1},    // the column of series 1 in category 0
        {{75, 60}, -1, -1},   // the empty sub-slot of series 0
    };
    for (const Case& t : cases) {
        int row = -1, column = -1;
        // (125, 60) lies in the second half of category 0, on the column of series 1. The first
        // half, with (75, 60), stays reserved for series 0 although that is drawn as a line, so
        // nothing is hit there.
        painter.drawColumn(1, &t.p, row, column);
        EXPECT_EQ(row, t.row) << t.p.x << "," << t.p.y;
        EXPECT_EQ(column, t.column) << t.p.x << "," << t.p.y;
    }
}

}  // namespace vorn
