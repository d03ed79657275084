// A chart on an opaque ground hides what lies under it: the sheet leaves
// the cells and graphs behind such a chart unpainted, and the chart's
// picture is not cleared first when its ground covers whole pixels. Either
// way the screen shows the very pixels that painting everything gives.

#include "GraphFixture.h"

#include "charts/DrawChart.h"
#include "charts/render/GraphCache.h"
#include "charts/render/GraphDraw.h"
#include "engine/Graph.h"
#include "engine/TbColor.h"
#include "platform/dps/PainterContext.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/SheetPainter.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace vorn {

class SheetUnderChartTest : public GraphFixture {
protected:
    SheetUnderChartTest() {
        for (std::uint32_t r = 0; r < 20; ++r)
            for (std::uint32_t c = 0; c < 6; ++c) cells.setCellToNumber(makeAddress(r, c), r * 7.0 + c * 3.0);
    }

    Graph& chartOver(const VRect& frame, int order) {
        Graph& g = add(kGraphColumn, frame);
        g.setTypeAndRange(kGraphColumn, makeAddress(0, 0), makeAddress(9, 3));
        g.order = order;
        return g;
    }

    // The sheet as its view paints it: sheet coordinates with y down.
    QImage screen(const VRect& rect, double ratio, int selected) {
        QImage image(QSize(int(rect.width), int(rect.height)) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::magenta);
        {
            QPainter painter(&image);
            painter.translate(-rect.x, -rect.y);
            PainterContext context(&painter, true);
            context.setFocusFlipped(true);
            CurrentContextScope scope(&context);
            EXPECT_EQ(drawSheet(rect, CellAddress::none(), CellAddress::none(), selected, -1, 1, &cells), -1);
            dpsc->flush();
        }
        return image;
    }

    // The same with no graph taken to hide anything: all of it painted.
    QImage screenWhole(const VRect& rect, double ratio, int selected) {
        const GraphDrawRoutines installed = setGraphDrawRoutines({});
        GraphDrawRoutines seeThrough = installed;
        seeThrough.coversFrame = nullptr;
        setGraphDrawRoutines(seeThrough);
        QImage image = screen(rect, ratio, selected);
        setGraphDrawRoutines(installed);
        return image;
    }

    // One graph painted the sheet's way, from its frame's lower-left corner.
    static void paintAlone(Graph& g) { paintFromFrame(g, QSize(400, 300)); }

    static const GraphCache* cacheOf(Graph& g) { return dynamic_cast<const GraphCache*>(drawChartOf(g)->picture.get()); }
};

TEST_F(SheetUnderChartTest, CellsAndGraphsBehindAChartAreLeftOutAndTheScreenIsTheSame) {
    struct Case {
        VRect rect, frame;
        double ratio;
        bool leftOut;  // whether what lies behind is left unpainted
    };
    const Case cases[] = {
        {{0, 0, 360, 260}, {20, 30, 300, 200}, 1.0, true},
        {{10, 5, 360, 260}, {20.5, 30.25, 300.5, 199.75}, 1.0, true},
        {{0, 0, 360, 260}, {20, 30, 300, 200}, 2.0, true},
        // Edges between device pixels: everything is painted.
        {{0, 0, 360, 260}, {20, 30, 300, 200}, 1.5, false},
        // Too little of the rectangle hidden to paint it in pieces.
        {{0, 0, 360, 260}, {20, 30, 150, 200}, 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame width " << c.frame.width << " ratio " << c.ratio);
        for (Graph& g : cells.graphs()) g.free();
        cells.graphs().clear();
        Graph& behind = chartOver({c.frame.x + 40, c.frame.y + 40, 60, 50}, 3);
        Graph& front = chartOver(c.frame, 2);
        // A shape in front across the chart's edge, and the chart's knobs.
        Graph& shape = add(kGraphRectangle, {c.frame.maxX() - 60, c.frame.y + 80, 120, 40});
        shape.hasClearBkg = 1;
        shape.order = 1;
        renders.clear();
        const QImage pieced = screen(c.rect, c.ratio, front.graphNumber);
        EXPECT_EQ(std::count(renders.begin(), renders.end(), front.graphNumber), 1);
        EXPECT_EQ(std::count(renders.begin(), renders.end(), behind.graphNumber), c.leftOut ? 0 : 1);
        const QImage whole = screenWhole(c.rect, c.ratio, front.graphNumber);
        EXPECT_TRUE(pieced == whole);
        EXPECT_EQ(pieced.pixel(1, 1), whole.pixel(1, 1));
    }
}

TEST_F(SheetUnderChartTest, APictureOnAnOpaqueGroundIsPaintedOverItsOldPixelsAsIfCleared) {
    struct Case {
        VRect frame;
        int clearGround;
        int pattern;
        bool opaque;
    };
    const Case cases[] = {
        {{10, 10, 200, 120}, 0, 0, true},
        {{10, 10, 200.5, 120}, 0, 0, false},
        {{10, 10, 200, 119.5}, 0, 0, false},
        {{10, 10, 200, 120}, 1, 0, false},
        {{10, 10, 200, 120}, 0, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.frame.width << " height " << c.frame.height << " clear "
                                        << c.clearGround << " pattern " << c.pattern);
        Graph& reused = chartOver(c.frame, 1);
        reused.hasClearBkg = c.clearGround;
        reused.bkgColor = TbColorFromRGB(255, 0, 0, 0);
        paintAlone(reused);
        ASSERT_NE(cacheOf(reused), nullptr);
        reused.bkgColor = TbColorFromRGB(0, 128, 0, c.pattern);
        reused.uncache();
        paintAlone(reused);
        ASSERT_NE(cacheOf(reused), nullptr);

        Graph& fresh = chartOver(c.frame, 1);
        fresh.hasClearBkg = c.clearGround;
        fresh.bkgColor = reused.bkgColor;
        paintAlone(fresh);
        ASSERT_NE(cacheOf(fresh), nullptr);
        EXPECT_TRUE(cacheOf(reused)->image == cacheOf(fresh)->image);
        EXPECT_EQ(cacheOf(reused)->opaque, c.opaque);
    }
}

}  // namespace vorn
