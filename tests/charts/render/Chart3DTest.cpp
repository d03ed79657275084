#include "ChartRenderTestSupport.h"

#include "charts/Perspective.h"
#include "charts/render/SurfacePainter.h"
#include "platform/dps/PainterContext.h"

#include "tests/common/QtTestApplication.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>

namespace vorn {

namespace {

// The same program shows document windows: its application must be a widget one.
const auto* const environment = addQtTestApplication<QApplication>("test_charts_render");

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Seen from the front (no rotation), a model point (x, y, z) lands on page
// (100 x, y) with depth z: the plot is 0..100 both ways, values 0..10.
class Chart3D : public ChartDrawing {
protected:
    Chart3D() {
        setPlot(0, 0, 100, 100);
        setScales(0, 10, 2, 0, 0, 10, 2, 0);
        chart.xRot = 0;
        chart.yRot = 0;
        chart.colors = {0x0000ff, 0x00ff00};  // red, green
    }
    // The renderer of the chart's type in hit mode at p.
    std::pair<int, int> hitAt(const ChartData& data, VPoint p) {
        ChartPainter painter(chart, data, false);
        int row = -1, column = -1;
        render3D(painter, 1, &p, row, column);
        return {row, column};
    }
    std::string drawn3D(const ChartData& data) {
        recording.clear();
        ChartPainter painter(chart, data, false);
        int row = -1, column = -1;
        render3D(painter, 0, nullptr, row, column);
        dpsc->flush();
        return recordedText(recording);
    }
    void render3D(ChartPainter& painter, int hitMode, const VPoint* p, int& row, int& column) {
        switch (chart.chartType) {
        case 13: painter.drawRibbon(hitMode, p, row, column); break;
        case 15: painter.draw3DArea(hitMode, p, row, column); break;
        default: painter.draw3DBar(hitMode, p, row, column); break;
        }
    }
};

std::size_t at(const std::string& text, const std::string& piece) { return text.find(piece); }

}  // namespace

TEST_F(Chart3D, ColumnBarsRecordTopFrontAndDarkerSidesInRecordingOrderUnderWireFrame) {
    chart.chartType = 12;
    chart.wireFrame = 1;
    // Points are the rows: bar (point 0, series 0) is 2 high, centred at
    // x = 25 across 12.5..37.5, z = 0.125..0.375.
    const std::string text = drawn3D(matrix(2, 2, {2, 4, 6, 8}));
    const char* const faces[] = {
        "12.5 20 moveto 37.5 20 lineto 37.5 20 lineto 12.5 20 lineto closepath",  // top
        "12.5 0 moveto 12.5 20 lineto 37.5 20 lineto 37.5 0 lineto closepath",    // front
        "12.5 0 moveto 12.5 20 lineto 12.5 20 lineto 12.5 0 lineto closepath",    // left
        "37.5 0 moveto 37.5 20 lineto 37.5 20 lineto 37.5 0 lineto closepath",    // right
        "62.5 60 moveto 87.5 60 lineto",                                          // next bar's top
    };
    std::size_t last = 0;
    for (const char* face : faces) {
        const std::size_t here = at(text, face);
        ASSERT_NE(here, std::string::npos) << face;
        EXPECT_GT(here, last) << face;
        last = here;
    }
    // Outlines only, walls included.
    EXPECT_EQ(text.find("fill"), std::string::npos);
}

TEST_F(Chart3D, BarsArePaintedByTheDepthOfTheirFeetWithDarkerSides) {
    chart.chartType = 12;
    chart.yRot = 30;  // depth = x sin 30 + z cos 30
    const std::string text = drawn3D(matrix(1, 2, {5, 5}));
    const std::string red = "1 0 0 setrgbcolor fill", darkRed = "0.6 0 0 setrgbcolor fill";
    const std::string green = "0 1 0 setrgbcolor fill", darkGreen = "0 0.6 0 setrgbcolor fill";
    // Series 1 stands behind series 0: all its faces come first.
    ASSERT_NE(at(text, green), std::string::npos);
    ASSERT_NE(at(text, darkRed), std::string::npos);
    EXPECT_LT(text.rfind(green), at(text, red));
    EXPECT_LT(text.rfind(darkGreen), at(text, red));
    // Of each bar's sides only the near one is painted: the far one lies
    // under its front, top and near side.
    EXPECT_EQ(occurrences(text, darkRed), 1);
}

TEST_F(Chart3D, PyramidsStandOnTheirApex) {
    chart.chartType = 14;
    chart.wireFrame = 1;
    const std::string text = drawn3D(matrix(2, 2, {2, 4, 6, 8}));
    EXPECT_NE(at(text, "25 0 moveto 12.5 20 lineto 37.5 20 lineto closepath"), std::string::npos);
    EXPECT_NE(at(text, "25 0 moveto 12.5 20 lineto 12.5 20 lineto closepath"), std::string::npos);
    // No front quadrilateral from the floor.
    EXPECT_EQ(at(text, "12.5 0 moveto 12.5 20 lineto 37.5 20 lineto 37.5 0 lineto"), std::string::npos);
}

TEST_F(Chart3D, AHitOnOverlappingFacesReportsTheNearerOne) {
    // One point, two series: seen from the front both bars overlap; series 0
    // (5 high) is in front of series 1 (8 high).
    const ChartData data = matrix(1, 2, {5, 8});
    struct Case {
        int type, wire;
        VPoint p;
        std::pair<int, int> cell;
    } cases[] = {
        {12, 0, {50, 30}, {0, 0}}, {12, 0, {50, 70}, {0, 1}}, {12, 1, {50, 30}, {0, 0}},
        {12, 0, {50, 90}, {-1, -1}}, {12, 0, {5, 30}, {-1, -1}},  // above both; beside both
        {14, 0, {50, 45}, {0, 0}}, {14, 0, {50, 75}, {0, 1}},
    };
    for (const Case& t : cases) {
        chart.chartType = t.type;
        chart.wireFrame = t.wire;
        EXPECT_EQ(hitAt(data, t.p), t.cell) << t.type << " at " << t.p.x << "," << t.p.y;
    }
    // Orientation 1 turns the reading: points are the columns.
    chart.chartType = 12;
    chart.wireFrame = 0;
    chart.orientation_ = 1;
    EXPECT_EQ(hitAt(matrix(2, 1, {5, 8}), VPoint{50, 70}), std::make_pair(1, 0));
}

TEST_F(Chart3D, TheSideWallAndValueLabelsFollowTheSignOfYRot) {
    chart.chartType = 12;
    chart.xRot = 0;
    struct Case {
        double yRot;
        const char* sideWall;
    } cases[] = {
        // Turned by 30 the box is 1.366 wide: the far corner lies at 63.4 (or 36.6).
        {30, "100 0 moveto 63.39746 0 lineto 63.39746 100 lineto 100 100 lineto closepath"},
        {-30, "0 0 moveto 36.60254 0 lineto 36.60254 100 lineto 0 100 lineto closepath"},
        {0, "100 0 moveto 100 0 lineto 100 100 lineto 100 100 lineto closepath"},
    };
    for (const Case& t : cases) {
        chart.yRot = t.yRot;
        const std::string text = drawn3D(matrix(1, 1, {4}));
        EXPECT_NE(at(text, t.sideWall), std::string::npos) << t.yRot;
        // The value labels stand 5 points left of the box's leftmost edge,
        // the back one for yRot >= 0, the front one otherwise.
        EXPECT_NE(at(text, "-5 20 translate 0 rotate"), std::string::npos) << t.yRot;
        EXPECT_NE(at(text, "(10) show"), std::string::npos) << t.yRot;
    }
}

TEST_F(Chart3D, RotationsWithoutAFiniteProjectionDrawAndHitNothing) {
    chart.chartType = 12;
    const ChartData data = matrix(1, 1, {5});
    struct Case {
        double xRot, yRot;
        bool draws;
    } cases[] = {
        {-45, 0, false}, {kNaN, 45, false}, {45, kInf, false}, {45, 135, false},
        {0, 0, true},    {90, 0, true},     {-90, 0, true},    {0, 90, true},
        {0, -90, true},  {1e9, 1e9, true},  {45, 45, true},
    };
    for (const Case& t : cases) {
        chart.xRot = t.xRot;
        chart.yRot = t.yRot;
        const std::string text = drawn3D(data);
        EXPECT_EQ(!text.empty(), t.draws) << t.xRot << " " << t.yRot;
        if (!t.draws) {
            EXPECT_EQ(hitAt(data, VPoint{50, 20}), std::make_pair(-1, -1)) << t.xRot << " " << t.yRot;
        }
    }
}

TEST_F(Chart3D, ALoneCategoryOnLinesIsLabelledAtTheMiddleOfItsEdge) {
    struct Case {
        int type, rows, cols;
        double yRot;
        const char* anchor;
    } cases[] = {
        {13, 1, 2, 0, "50 0 translate"},  // ribbon, one point
        {15, 1, 2, 0, "50 0 translate"},  // 3D area, one point
        // 3D area, one series: turned by 30 so that depth shows, z = 0.5
        // lands at (0.5 - 0.25) / 1.366.
        {15, 2, 1, 30, "18.30127 0 translate"},
    };
    for (const Case& t : cases) {
        chart.chartType = t.type;
        chart.yRot = t.yRot;
        ChartData data = matrix(t.rows, t.cols, std::vector<double>(std::size_t(t.rows * t.cols), 3));
        const std::string text = drawn3D(data);
        EXPECT_NE(at(text, t.anchor), std::string::npos) << t.type;
        EXPECT_EQ(hitAt(data, VPoint{50, 10}), std::make_pair(-1, -1)) << t.type;
    }
}

TEST_F(Chart3D, ALonePointOrSeriesStillShowsItsBandAcrossTheWholeEdge) {
    chart.xRot = 30;
    chart.yRot = 20;
    struct Case {
        int type, rows, cols;
        std::vector<const char*> colours;
    } cases[] = {
        {13, 1, 2, {"1 0 0 setrgbcolor fill", "0 1 0 setrgbcolor fill"}},  // ribbon of one point
        {15, 1, 2, {"1 0 0 setrgbcolor fill"}},                            // 3D area of one point
        {15, 3, 1, {"1 0 0 setrgbcolor fill"}},                            // 3D area of one series
    };
    for (const Case& t : cases) {
        chart.chartType = t.type;
        const ChartData data = matrix(t.rows, t.cols, std::vector<double>(std::size_t(t.rows * t.cols), 6));
        const std::string text = drawn3D(data);
        for (const char* colour : t.colours) EXPECT_GT(occurrences(text, colour), 0) << t.type << " " << colour;
    }
}

TEST_F(Chart3D, ValuesThatAreNotNumbersOrBelowTheFloorLieOnIt) {
    chart.chartType = 13;
    chart.wireFrame = 1;
    // Ribbon of three points; the middle one is not a number, the last below yMin.
    const std::string text = drawn3D(matrix(3, 1, {4, kNaN, -kInf}));
    EXPECT_NE(at(text, "0 40 moveto 0 40 lineto 50 0 lineto 50 0 lineto closepath"), std::string::npos);
    EXPECT_NE(at(text, "50 0 moveto 50 0 lineto 100 0 lineto 100 0 lineto closepath"), std::string::npos);
}

TEST_F(Chart3D, PatternedFacesGoOverTheThreeDColourOrWhiteWhenClear) {
    Graph owner;
    chart.graph = &owner;
    chart.chartType = 12;
    chart.colors = {0x040000ffu};
    for (int clear : {0, 1}) {
        owner.hasClear3D = clear;
        const std::string text = drawn3D(matrix(1, 1, {5}));
        const std::string under = clear ? "1 1 1 setrgbcolor fill" : "0.6666667 0.6666667 0.6666667 setrgbcolor fill";
        const std::size_t bar = at(text, "~VornPatterns");
        ASSERT_NE(bar, std::string::npos) << clear << text;
        EXPECT_NE(text.rfind(under, bar), std::string::npos) << clear;
        // A clear frame outlines its walls; the darker sides keep the pattern.
        EXPECT_EQ(occurrences(text, "fill"), clear ? 8 : 11) << clear;
        EXPECT_EQ(occurrences(text, "~VornPatterns"), 4) << clear;
    }
    chart.graph = nullptr;
}

TEST_F(Chart3D, LongLabelsAndALogScaleOfNonPositiveDataDrawFinitely) {
    chart.chartType = 12;
    chart.logScale = 1;
    chart.xRot = 30;
    chart.yRot = 30;
    setScales(0, 10, 2, 0, 1, 1000, 0, 1);
    ChartData data = matrix(2, 2, {-5, 0, 10, 100});
    data.rowLabels[0] = std::string(10000, 'x');
    const std::string text = drawn3D(data);
    EXPECT_NE(at(text, "(1000) show"), std::string::npos);
    EXPECT_NE(at(text, std::string(100, 'x')), std::string::npos);
    EXPECT_EQ(hitAt(data, VPoint{-1000, -1000}), std::make_pair(-1, -1));
}

TEST_F(Chart3D, AFlatScaleAndOneRowOrColumnDrawOnlyFiniteCoordinates) {
    struct Case {
        int type, rows, cols;
        double yMin, yMax;
    } cases[] = {
        {12, 2, 2, 5, 5}, {13, 2, 3, 5, 5}, {15, 3, 3, 5, 5},  // yMin equal to yMax
        {12, 1, 1, 0, 10}, {13, 1, 1, 0, 10}, {13, 1, 5, 0, 10}, {15, 1, 5, 0, 10}, {15, 5, 1, 0, 10},
    };
    for (const Case& t : cases) {
        chart.chartType = t.type;
        chart.xRot = 30;
        chart.yRot = -20;
        setScales(0, 10, 2, 0, t.yMin, t.yMax, 2, 0);
        const std::string text = drawn3D(matrix(t.rows, t.cols, std::vector<double>(std::size_t(t.rows * t.cols), 5)));
        EXPECT_FALSE(text.empty()) << t.type;
        EXPECT_EQ(text.find("nan"), std::string::npos) << t.type << " " << t.rows << "x" << t.cols;
        EXPECT_EQ(text.find("inf"), std::string::npos) << t.type << " " << t.rows << "x" << t.cols;
    }
}

// The flush on its own: faces are tried nearest first, a line is never a
// target, and every flush leaves an empty list over a white background.
TEST_F(Chart3D, TheFlushFindsTheNearestFaceAndEmptiesTheList) {
    const double square[] = {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0};
    const double nearSquare[] = {5, 5, 0, 15, 5, 0, 15, 15, 0, 5, 15, 0};
    const double line[] = {0, 7, 0, 20, 7, 0};
    struct Case {
        VPoint p;
        int row;
    } cases[] = {{{2, 2}, 1}, {{7, 7}, 2}, {{12, 12}, 2}, {{18, 7}, -1}, {{30, 30}, -1}};
    for (const Case& t : cases) {
        Perspective mp;
        int index = -1;
        ASSERT_TRUE(mp.doSurface(square, 4, 1, 0, 1, 1, index));
        mp.setZ(index, 2);  // farther
        ASSERT_TRUE(mp.doSurface(nearSquare, 4, 1, 0, 2, 2, index));
        mp.setZ(index, 1);
        ASSERT_TRUE(mp.doSurface(line, 2, 0, 0, 3, 3, index));
        mp.setZ(index, 0);
        mp.setBkgColor(0x00333333);
        int row = -1, column = -1;
        flushPerspective(mp, 1, &t.p, &row, &column);
        EXPECT_EQ(row, t.row) << t.p.x << "," << t.p.y;
        EXPECT_EQ(column, t.row) << t.p.x << "," << t.p.y;
        EXPECT_EQ(mp.surfaceCount(), 0);
        EXPECT_EQ(mp.bkgRed + mp.bkgGreen + mp.bkgBlue, 3.0f);
    }
    recording.clear();
    Perspective empty;
    flushPerspective(empty, 0, nullptr, nullptr, nullptr);
    dpsc->flush();
    EXPECT_EQ(recordedText(recording), "");
}

TEST(Chart3DImage, ARendered3DAreaShowsItsSeriesColoursOverTheThreeDColour) {
    FixedFontProvider fonts;
    FontProvider::setCurrent(&fonts);
    createDrawingObjects();
    DrawChart chart;
    chart.init(10, 10, nullptr, nullptr);
    chart.chartType = 15;
    chart.colors = {0x0000ff, 0x00ff00, 0xff0000};
    ChartData data = ChartDrawing::matrix(3, 3, {1, 2, 3, 2, 3, 4, 3, 4, 5});
    QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xffffffff);
    {
        QPainter painter(&image);
        painter.translate(0, image.height());
        painter.scale(1, -1);
        PainterContext context(&painter, true);
        DrawingContext::setCurrent(&context);
        // A chart of no graph names no fonts of its own: its labels take the
        // user's font, or their show would stop the faces drawn after them.
        ChartPainter(chart, data, false).draw(image.width(), image.height());
        dpsc->flush();
        DrawingContext::setCurrent(nullptr);
    }
    int red = 0, green = 0, grey = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60) ++red;
            if (qGreen(p) > 200 && qRed(p) < 60 && qBlue(p) < 60) ++green;
            if (std::abs(qRed(p) - 0xaa) < 8 && std::abs(qGreen(p) - 0xaa) < 8 && std::abs(qBlue(p) - 0xaa) < 8) ++grey;
        }
    }
    EXPECT_GT(red, 200);
    EXPECT_GT(green, 200);
    EXPECT_GT(grey, 200);
    destroyDrawingObjects();
    FontProvider::setCurrent(nullptr);
}

}  // namespace vorn
