/*
 * Runs charts from cells in a store through layout, drawing and hit testing, mostly into a
 * recording context and at the end into a real image. The fixture installs fonts and a context,
 * then creates the drawing objects, and a small table of two categories and two series serves as
 * the starting chart that tests alter. Drawing writes the plot's limits into the chart, and tests
 * that aim at a column read them afterwards. Other tests feed in broken settings, a huge data set
 * or special number formats and check that the calls return with sound results.
 */
#include "ChartRenderTestSupport.h"

#include "charts/render/ChartRender.h"
#include "engine/DisplayFormatter.h"
#include "platform/dps/PainterContext.h"

#include "tests/charts/ChartsTestSupport.h"

#include <QImage>
#include <QPainter>

#include <cctype>
#include <cmath>
#include <limits>

namespace vorn {

namespace {

// The charts layer and fresh drawing objects over a recording context.
class ChartPipeline : public ChartsTest {
protected:
    // The drawing objects are created last, with fonts and context in place, and TearDown undoes
    // the steps in reverse. The context and provider are members, so they must be unset before the
    // fixture goes.
    void SetUp() override {
        ChartsTest::SetUp();
        FontProvider::setCurrent(&fonts);
        DrawingContext::setCurrent(&recording);
        createDrawingObjects();
    }
    void TearDown() override {
        destroyDrawingObjects();
        DrawingContext::setCurrent(nullptr);
        FontProvider::setCurrent(nullptr);
        ChartsTest::TearDown();
    }

    // Row 1 names the series, column A the categories:
    //        N   S
    //   Q1   3   7
    //   Q2  12   5
    Graph* columnChart(HeldStore& store, int type = kGraphColumn) {
        store->setCellToStringValue(at(0, 1), "N");
        store->setCellToStringValue(at(0, 2), "S");
        store->setCellToStringValue(at(1, 0), "Q1");
        store->setCellToStringValue(at(2, 0), "Q2");
        store->setCellToNumber(at(1, 1), 3);
        store->setCellToNumber(at(1, 2), 7);
        store->setCellToNumber(at(2, 1), 12);
        store->setCellToNumber(at(2, 2), 5);
        Graph* g = store->newGraphAt(VRect{0, 0, 300, 200});
        // Cells are given as row and column from 0, and the range takes in the label row and the
        // label column, leaving the 2 by 2 block from (1, 1) as data.
        g->setTypeAndRange(type, at(0, 0), at(2, 2));
        return g;
    }

    std::string drawnText(Graph& g) {
        // Cleared first, so the text holds this drawing alone. Whether anything was drawn is not
        // reported: an empty chart just gives text without marks.
        recording.clear();
        drawChartContent(*drawChartOf(g), g.bounds, false);
        return recordedText(recording);
    }

    FixedFontProvider fonts;
    RecordingContext recording{true};
};

bool hasNonFiniteNumber(const std::string& text) {
    std::string lower;
    for (char ch : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // Searches the whole text, labels included, so a label containing these letters in any case
    // would count as a bad number. One search for inf also finds infinity.
    return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

}  // namespace

TEST_F(ChartPipeline, AChartDrawsFromItsCellsAndAPointOnAColumnHitsItsCell) {
    HeldStore store;
    Graph* g = columnChart(store);
    DrawChart& c = *drawChartOf(*g);
    // Must come before the plot's limits are read below, since drawing sets them.
    const std::string text = drawnText(*g);
    EXPECT_EQ(occurrences(text, "rectstroke"), 4);
    EXPECT_NE(text.find("(Q1) show"), std::string::npos);
    ASSERT_GT(c.plotRight, c.plotLeft);
    ASSERT_GT(c.plotTop, c.plotBottom);
    // Categories are the rows: Q2's column of series S (5) stands in the
    // second half of the second slot.
    const double slot = (c.plotRight - c.plotLeft) / 2, sub = slot / 2;
    // With a plot 200 wide, slot is 100 and sub 50, so x is 175 from the left: the middle of the
    // last quarter, where S stands for Q2. Two points above the bottom is well inside a column of
    // 5.
    const VPoint onQ2S{c.plotLeft + slot + sub + sub / 2, c.plotBottom + 2};
    int row = 0, column = 0;
    EXPECT_TRUE(hitChartContent(c, g->bounds, onQ2S, row, column));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 1);
    const VPoint aboveEverything{c.plotLeft + 1, c.plotTop - 1};
    // A miss has to overwrite the 1 and 1 left by the hit above, so that a caller never reads an
    // old cell.
    EXPECT_FALSE(hitChartContent(c, g->bounds, aboveEverything, row, column));
    EXPECT_EQ(row, -1);
    EXPECT_EQ(column, -1);
}

TEST_F(ChartPipeline, AChartWithOnlyLabelsDrawsNothing) {
    HeldStore store;
    store->setCellToStringValue(at(0, 0), "Title");
    Graph* g = store->newGraphAt(VRect{0, 0, 300, 200});
    g->setTypeAndRange(kGraphColumn, at(0, 0), at(0, 0));
    // The range is a single cell, and making its row a label row leaves no data. The call must
    // then return false and leave the recording empty.
    g->topRowLabels = 1;
    recording.clear();
    EXPECT_FALSE(drawChartContent(*drawChartOf(*g), g->bounds, false));
    EXPECT_TRUE(recording.sequences().empty());
}

TEST_F(ChartPipeline, ALabelRotationOfMinusNinetyStillLeavesRoomForThePlot) {
    HeldStore store;
    Graph* g = columnChart(store);
    DrawChart& c = *drawChartOf(*g);
    // Room for turned category labels is divided by 1 plus the sine of the angle, which is 0 at
    // -90 degrees, so this angle needs care in the layout.
    c.xLabelRot = -90;
    EXPECT_EQ(occurrences(drawnText(*g), "rectstroke"), 4);
    EXPECT_EQ(c.xLabelRot, -90);  // the stored value stays
}

TEST_F(ChartPipeline, BadSettingsAndDataNeitherHangNorSendNonFiniteNumbers) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        int type;
        // A plain function pointer accepts just lambdas without captures, which is why the cases
        // spell out their own NaN and infinity.
        void (*change)(Graph&, DrawChart&, Cells&);
    } cases[] = {
        {"NaN, infinity, an error and text in the data", kGraphColumn,
         [](Graph&, DrawChart&, Cells& s) {
             // The four data cells are all replaced here, so no finite number is left to take a
             // scale from.
             s.setCellToNumber(at(1, 1), std::numeric_limits<double>::quiet_NaN());
             s.setCellToNumber(at(1, 2), -std::numeric_limits<double>::infinity());
             s.setCellToError(at(2, 1), 3, 0);
             s.setCellToStringValue(at(2, 2), "x");
         }},
        {"maximum below minimum, scaled by hand", kGraphColumn,
         [](Graph&, DrawChart& c, Cells&) {
             // With automatic scaling on, limits worked out from the data would take the place of
             // these, and minimum 50 above maximum -50 would go untested.
             c.autoScale = 0;
             c.yMin = c.xMin = 50;
             c.yMax = c.xMax = -50;
         }},
        {"limits not finite", kGraphXY,
         [](Graph&, DrawChart& c, Cells&) {
             c.autoScale = 0;
             c.yMin = -std::numeric_limits<double>::infinity();
             c.xMax = std::numeric_limits<double>::quiet_NaN();
         }},
        {"log scale over negative data", 4,
         [](Graph&, DrawChart& c, Cells& s) {
             c.logScale = 1;
             s.setCellToNumber(at(1, 1), -4);
         }},
        {"rotations 90", kGraphColumn, [](Graph&, DrawChart& c, Cells&) { c.xLabelRot = c.yLabelRot = 90; }},
        {"rotations -90", 7, [](Graph&, DrawChart& c, Cells&) { c.xLabelRot = c.yLabelRot = -90; }},
        {"rotations 1e9", kGraphPie, [](Graph&, DrawChart& c, Cells&) { c.xLabelRot = c.yLabelRot = 1e9; }},
        {"rotations NaN", kGraphArea,
         [](Graph&, DrawChart& c, Cells&) { c.xLabelRot = c.yLabelRot = std::numeric_limits<double>::quiet_NaN(); }},
        {"legend -1", kGraphColumn, [](Graph&, DrawChart& c, Cells&) { c.legendLocation = -1; }},
        {"legend 7", kGraphScatter, [](Graph&, DrawChart& c, Cells&) { c.legendLocation = 7; }},
        {"tick style 9", kGraphHighLowClose,
         [](Graph&, DrawChart& c, Cells&) {
             c.xMajTick = c.yMajTick = c.xMinTick = c.yMinTick = 9;
             c.setXmajTickSize(6);
             c.setYminTickSize(4);
         }},
        {"bar size 0", kGraphColumn, [](Graph&, DrawChart& c, Cells&) { c.barColumnSize = 0; }},
        {"bar size -1", 4, [](Graph&, DrawChart& c, Cells&) { c.barColumnSize = -1; }},
        {"bar size 50", 6, [](Graph&, DrawChart& c, Cells&) { c.barColumnSize = 50; }},
        {"bar size and line width NaN", kGraphColumn,
         [](Graph&, DrawChart& c, Cells&) {
             c.barColumnSize = c.barColumnLineWidth = std::numeric_limits<double>::quiet_NaN();
             c.hasBarColumnLine = 1;
         }},
        {"frame 0 x 0", kGraphColumn, [](Graph& g, DrawChart&, Cells&) { g.bounds = VRect{0, 0, 0, 0}; }},
        {"frame 30,000 wide", kGraphHighLow, [](Graph& g, DrawChart&, Cells&) { g.bounds = VRect{0, 0, 30000, 200}; }},
        {"10,000-character labels", kGraphColumn,
         [](Graph&, DrawChart& c, Cells& s) {
             // One long text names a series and the other a category; the legend on the right has
             // to find room for the series name as well.
             s.setCellToStringValue(at(0, 1), std::string(10000, 'W').c_str());
             s.setCellToStringValue(at(1, 0), std::string(10000, 'M').c_str());
             c.legendLocation = 2;
         }},
        {"display format 999", kGraphXY, [](Graph&, DrawChart& c, Cells&) { c.displayFormat = 999; }},
    };
    (void)nan;
    (void)inf;
    for (const Case& t : cases) {
        HeldStore store;
        Graph* g = columnChart(store, t.type);
        DrawChart& c = *drawChartOf(*g);
        t.change(*g, c, store.cells);
        const std::string text = drawnText(*g);
        EXPECT_FALSE(hasNonFiniteNumber(text)) << t.what;
        int row = 0, column = 0;
        // The result does not matter, as a changed chart may have nothing at this point; the call
        // only has to return.
        hitChartContent(c, g->bounds, VPoint{150, 100}, row, column);
        // A step of zero, below zero or NaN would never carry a tick walk to its end, so a usable
        // one is asked even of types such as the pie.
        EXPECT_TRUE(std::isfinite(c.yStep) && c.yStep > 0) << t.what;
    }
}

TEST_F(ChartPipeline, AMillionCategoriesAreHitTestedWithoutHanging) {
    ChartData data;
    data.rows = 1000000;
    data.cols = 1;
    // The data is filled in by hand instead of read from cells, so the arrays must agree: one
    // value and one flag for each row and column, one label for each row.
    data.data.assign(1000000, 1.0);
    data.flags.assign(1000000, 1);
    data.rowLabels.assign(1000000, "");
    data.columnLabels.assign(1, "");
    DrawChart c;
    c.init(10, 10, nullptr, nullptr);
    c.chartType = kGraphColumn;
    int row = 0, column = 0;
    ChartPainter painter(c, data, false);
    // Either answer is accepted, a hit or a miss with row -1. With at least 2500 categories to a
    // point, what is tested is that the search ends.
    EXPECT_TRUE(painter.hit(400, 300, VPoint{c.plotRight - 0.0001, 60}, row, column) || row == -1);
    EXPECT_TRUE(std::isfinite(c.plotLeft));
}

TEST_F(ChartPipeline, APrintedChartShowsItsPlainTextsFlipped) {
    HeldStore store;
    Graph* g = columnChart(store);
    DrawChart& c = *drawChartOf(*g);
    c.setFirstTitle(std::string("Sales"));
    c.legendLocation = 4;
    // The same chart is drawn twice with just this setting changed. Off screen, each text gets its
    // own flip between gsave and grestore, which keeps the flip from reaching the marks drawn
    // after it.
    recording.setDrawingToScreen(false);
    const std::string printed = drawnText(*g);
    EXPECT_NE(printed.find("gsave 1 -1 scale (Sales) show grestore"), std::string::npos);
    EXPECT_NE(printed.find("gsave 1 -1 scale (N) show grestore"), std::string::npos);  // a legend label
    recording.setDrawingToScreen(true);
    const std::string screen = drawnText(*g);
    EXPECT_EQ(screen.find("1 -1 scale"), std::string::npos);
    EXPECT_NE(screen.find("Sales"), std::string::npos);
}

namespace {

class LongFormatter final : public DisplayFormatter {
public:
    const std::string& pattern() const override { return pattern_; }
    bool isDateFormatter() const override { return false; }
    std::optional<std::string> stringFor(double number) const override {
        // For 25 this gives 302 characters, with the digits at the very end, so text cut anywhere
        // on its way to the axis would be noticed.
        return std::string(300, '*') + std::to_string(static_cast<int>(number));
    }
    bool scalesPercent() const override { return false; }

private:
    std::string pattern_ = "long";
};

class FormatsBridge : public TestBridge {
public:
    LongFormatter formatter;
    // Code 7 alone has a formatter; others get null, which the axis must survive. The pointer
    // leads into this object, so the bridge has to outlive its users.
    const DisplayFormatter* formatterAtIndex(int code) const override { return code == 7 ? &formatter : nullptr; }
};

}  // namespace

TEST_F(ChartPipeline, AnAxisNumberShowsItsWholeFormattedText) {
    Cells cells;
    cells.init();
    FormatsBridge bridge;
    cells.setBridge(&bridge);
    DrawChart c;
    // The chart is given the cells, and the cells the bridge, which is how the painter gets from a
    // format code to the formatter. The format is changed after the painter is made, so it must be
    // looked up at each call.
    c.init(10, 10, &cells, nullptr);
    const ChartData data = ChartDrawing::matrix(1, 1, {1});
    ChartPainter painter(c, data, false);
    c.displayFormat = 7;
    EXPECT_EQ(painter.getAxisString(25), std::string(300, '*') + "25");
    c.displayFormat = 999;  // no such format: the plain number
    EXPECT_EQ(painter.getAxisString(2.5), "2.5");
    c.displayFormat = 0;
    EXPECT_EQ(painter.getAxisString(1e-7), "1e-07");
    cells.free();
}

TEST_F(ChartPipeline, ChartsRenderedToAnImageShowTheirSeriesColours) {
    struct Case {
        const char* what;
        int type;
        std::vector<QRgb> colours;
    } cases[] = {
        {"column", kGraphColumn, {qRgb(255, 0, 0), qRgb(0, 255, 0)}},
        {"pie", kGraphPie, {qRgb(255, 0, 0), qRgb(0, 255, 0)}},
        {"X-Y: the first row holds the x values, so series 1 is drawn", kGraphXY, {qRgb(0, 255, 0)}},
    };
    for (const Case& t : cases) {
        HeldStore store;
        Graph* g = columnChart(store, t.type);
        DrawChart& c = *drawChartOf(*g);
        QImage image(300, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.translate(0, 200);
            painter.scale(1, -1);
            PainterContext context(&painter, true);
            // Puts the image's context in place of the fixture's recording for this block. The
            // block ends before the image is saved, so painter and context are finished by then.
            CurrentContextScope scope(&context);
            ASSERT_TRUE(drawChartContent(c, g->bounds, false)) << t.what;
            dpsc->flush();
        }
        const QString path = QString::fromStdString(::testing::TempDir()) + "/chart-" + QString::number(t.type) + ".png";
        ASSERT_TRUE(image.save(path, "PNG")) << t.what;
        QImage back(path);
        ASSERT_FALSE(back.isNull()) << t.what;
        for (QRgb colour : t.colours) {
            int seen = 0;
            // Works on the picture read back from the PNG. The mask drops alpha and the match is
            // exact, so blended edge pixels do not count; nine full pixels are enough.
            for (int y = 0; y < back.height(); ++y)
                for (int x = 0; x < back.width(); ++x)
                    if ((back.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) ++seen;
            EXPECT_GT(seen, 8) << t.what << " colour " << std::hex << colour;
        }
    }
}

}  // namespace vorn
