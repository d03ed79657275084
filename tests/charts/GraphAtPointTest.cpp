// What a colour or pattern dropped on a chart changes, and where a chart
// counts as hit: the element the chart's drawing finds under the point takes
// the drop, a miss goes to the chart's ink, a chart without data takes
// nothing; a chart with a picture is hit only where the picture is painted.

#include "ChartsTestSupport.h"

#include "charts/GraphAtPoint.h"
#include "charts/GraphPicture.h"

namespace vorn {

namespace {

// The drawing's stand-in: the left half of a chart is the element at row
// 1, column 2; the right half is nothing.
bool leftHalfIsAnElement(DrawChart& chart, const VRect& bounds, VPoint point, int& row, int& column) {
    EXPECT_EQ(chart.chartType, chart.graph->type);
    if (point.x >= bounds.width / 2) return false;
    row = 1;
    column = 2;
    return true;
}

// A picture painted on its left half only.
struct LeftHalfPicture : GraphPicture {
    double width;
    explicit LeftHalfPicture(double w) : width(w) {}
    bool opaqueAt(double x, double) const override { return x < width / 2; }
};

class GraphAtPoint : public ChartsTest {
protected:
    void SetUp() override {
        ChartsTest::SetUp();
        previous_ = setChartHitRoutine(&leftHalfIsAnElement);
        for (std::uint32_t r = 1; r < 3; ++r)
            for (std::uint32_t c = 1; c < 3; ++c) store->newCell(at(r, c))->setNumber(r * 10.0 + c);
        graph = store->newGraphAt(VRect{20, 30, 100, 50});
        graph->setTypeAndRange(kGraphColumn, at(0, 0), at(2, 2));
    }
    void TearDown() override {
        setChartHitRoutine(previous_);
        ChartsTest::TearDown();
    }
    DrawChart& chart() { return *drawChartOf(*graph); }

    HeldStore store;
    Graph* graph = nullptr;

private:
    ChartHitRoutine previous_ = nullptr;
};

}  // namespace

TEST_F(GraphAtPoint, AColourGoesToTheElementUnderThePointElseToTheInk) {
    const int series = chart().colorIndexOf(1, 2);
    ASSERT_GE(series, 0);
    graph->cacheValid = 1;
    graph->setColor(0x123456, VPoint{10, 10});
    EXPECT_EQ(chart().colors[series], 0x123456u);
    EXPECT_EQ(chart().inkColor, 0u);
    EXPECT_EQ(graph->cacheValid, 0);

    graph->setColor(0x00ff00, VPoint{80, 10});
    EXPECT_EQ(chart().colors[series], 0x123456u);
    EXPECT_EQ(chart().inkColor, 0x00ff00u);
}

TEST_F(GraphAtPoint, APatternIsFoldedIntoTheColourOfWhatIsUnderThePoint) {
    const int series = chart().colorIndexOf(1, 2);
    const ColorWord before = chart().colors[series];
    graph->setPattern(7, VPoint{10, 10});
    EXPECT_EQ(chart().colors[series], combinePattern(before, 7));
    graph->setPattern(9, VPoint{80, 10});
    EXPECT_EQ(chart().inkColor, combinePattern(0, 9));
}

TEST_F(GraphAtPoint, AChartWithoutDataTakesNoDrop) {
    struct Case {
        const char* what;
        CellAddress start, end;
    };
    // Without a range; a single label cell leaves no data entry.
    const Case cases[] = {{"no data range", CellAddress::none(), CellAddress::none()}, {"a label only", at(0, 0), at(0, 0)}};
    for (const Case& c : cases) {
        graph->dataStart = c.start;
        graph->dataEnd = c.end;
        graph->topRowLabels = graph->leftColumnLabels = 1;
        graph->setChartSize();
        const auto colors = chart().colors;
        graph->setColor(0x123456, VPoint{10, 10});
        graph->setPattern(3, VPoint{80, 10});
        EXPECT_EQ(chart().colors, colors) << c.what;
        EXPECT_EQ(chart().inkColor, 0u) << c.what;
    }
}

TEST_F(GraphAtPoint, AChartWithAPictureIsHitWhereItIsPainted) {
    // Sheet coordinates: the frame is (20, 30, 100, 50), y down.
    EXPECT_EQ(graph->hitPoint(VPoint{90, 50}, -1), 1) << "no picture yet: anywhere in the frame";
    chart().picture = std::make_unique<LeftHalfPicture>(100.0);
    EXPECT_EQ(graph->hitPoint(VPoint{40, 50}, -1), 1);
    EXPECT_EQ(graph->hitPoint(VPoint{90, 50}, -1), 0) << "a transparent spot";
    // The lower-right knob of the selected chart is hit though transparent.
    EXPECT_EQ(graph->hitPoint(VPoint{118, 78}, graph->graphNumber), 1);
    EXPECT_EQ(graph->hitPoint(VPoint{118, 78}, -1), 0);
    // Dropping the picture (a change to the chart) makes it whole again.
    graph->uncache();
    EXPECT_EQ(graph->hitPoint(VPoint{90, 50}, -1), 1);
}

}  // namespace vorn
