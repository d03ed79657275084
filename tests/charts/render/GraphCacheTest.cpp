// Graphs painted into images as the sheet paints them on screen: a chart is
// rendered once into a picture at the screen's pixel density and painted
// from it until it is uncached, is hit where that picture is painted, and
// is drawn without a picture when a side would pass 8,192 device pixels;
// bitmap and EPS pictures show their pixels, or a frame when unreadable.

#include "GraphFixture.h"

#include "charts/DrawChart.h"
#include "charts/render/GraphCache.h"
#include "charts/render/GraphDraw.h"
#include "charts/render/GraphImages.h"
#include "engine/Graph.h"
#include "platform/dps/PainterContext.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <string>
#include <vector>

namespace vorn {

namespace {

ByteBuffer pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return ByteBuffer(bytes.begin(), bytes.end());
}

ByteBuffer bytesOf(const std::string& text) { return ByteBuffer(text.begin(), text.end()); }

}  // namespace

class GraphCacheTest : public GraphFixture {
protected:
    QImage paint(Graph& g, QSize size = {200, 120}, double ratio = 1.0) { return paintFromFrame(g, size, ratio); }
    static QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xffffff; }
};

TEST_F(GraphCacheTest, AChartOnScreenIsRenderedOnceUntilItIsUncached) {
    Graph& chart = add(kGraphColumn, {10, 10, 100, 60});
    chart.bkgColor = 0x00ff00;
    chart.borderWidth = 0;
    QImage shown = paint(chart);
    EXPECT_EQ(at(shown, 60, 40), 0x00ff00u);
    EXPECT_EQ(at(shown, 5, 5), 0xffffffu);
    EXPECT_EQ(chart.cacheValid, 1);
    shown = paint(chart);
    EXPECT_EQ(at(shown, 60, 40), 0x00ff00u) << "painted from the picture";
    EXPECT_EQ(renders.size(), 1u);

    chart.bkgColor = TbColorFromRGB(255, 0, 0, 0);
    chart.uncache();
    EXPECT_EQ(chart.cacheValid, 0);
    shown = paint(chart);
    EXPECT_EQ(at(shown, 60, 40), 0xff0000u);
    EXPECT_EQ(renders.size(), 2u);
}

TEST_F(GraphCacheTest, ThePictureHasTheScreensPixelDensity) {
    Graph& chart = add(kGraphColumn, {10, 10, 100, 60});
    paint(chart, {200, 120}, 2.0);
    const auto* cache = dynamic_cast<const GraphCache*>(drawChartOf(chart)->picture.get());
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->image.size(), QSize(200, 120));
    EXPECT_EQ(cache->image.devicePixelRatio(), 2.0);
    ASSERT_EQ(renders.size(), 1u);

    // Another density (a zoomed view, another screen) makes the picture again;
    // the same one paints from it.
    paint(chart, {200, 120}, 1.0);
    paint(chart, {200, 120}, 1.0);
    cache = dynamic_cast<const GraphCache*>(drawChartOf(chart)->picture.get());
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->image.size(), QSize(100, 60));
    EXPECT_EQ(renders.size(), 2u);
}

TEST_F(GraphCacheTest, AChartIsHitWhereItsPictureIsPainted) {
    Graph& filled = add(kGraphColumn, {10, 10, 100, 60});
    Graph& clear = add(kGraphColumn, {10, 10, 100, 60});
    clear.hasClearBkg = 1;
    paint(filled);
    paint(clear);
    // Sheet coordinates, two points in from the frame's lower-left corner.
    const VPoint inside{12, 68};
    EXPECT_EQ(filled.hitPoint(inside, -1), 1);
    EXPECT_EQ(clear.hitPoint(inside, -1), 0) << "the sheet shows through";
    EXPECT_EQ(clear.hitPoint(inside, clear.graphNumber), 1) << "a knob of the selected chart";
}

TEST_F(GraphCacheTest, AChartWithAClearBackgroundIsHitOnItsBarsAndTakesAColourDroppedOnOne) {
    // Labels in the first row and column, two series of two numbers.
    const char* const labels[] = {"Q1", "Q2", "North", "South"};
    const CellAddress labelCells[] = {makeAddress(0, 1), makeAddress(0, 2), makeAddress(1, 0), makeAddress(2, 0)};
    for (int i = 0; i < 4; ++i) cells.setCellToStringValue(labelCells[i], labels[i]);
    for (std::uint32_t r = 1; r < 3; ++r)
        for (std::uint32_t c = 1; c < 3; ++c) cells.setCellToNumber(makeAddress(r, c), r * 3.0 + c);
    Graph& chart = add(kGraphColumn, {10, 10, 300, 200});
    chart.setTypeAndRange(kGraphColumn, makeAddress(0, 0), makeAddress(2, 2));
    chart.hasClearBkg = 1;
    chart.borderWidth = 0;
    paint(chart, {320, 220});
    const auto* cache = dynamic_cast<const GraphCache*>(drawChartOf(chart)->picture.get());
    ASSERT_NE(cache, nullptr);
    // A pixel of the first series' colour: a bar (or its legend box).
    const QRgb first = QColor(Qt::red).rgb() & 0xffffff;
    QPoint bar(-1, -1);
    for (int y = 0; y < cache->image.height() && bar.x() < 0; ++y)
        for (int x = 0; x < cache->image.width() && bar.x() < 0; ++x)
            if ((cache->image.pixel(x, y) & 0xffffff) == first && qAlpha(cache->image.pixel(x, y)) == 255) bar = {x, y};
    ASSERT_GE(bar.x(), 0) << "no bar drawn";
    // Sheet coordinates of that pixel, and of the empty corner.
    EXPECT_EQ(chart.hitPoint(VPoint{10.0 + bar.x() + 0.5, 10.0 + bar.y() + 0.5}, -1), 1);
    EXPECT_EQ(chart.hitPoint(VPoint{11, 209}, -1), 0);

    const ColorWord blue = TbColorFromRGB(0, 0, 255, 0);
    chart.setColor(blue, VPoint{bar.x() + 0.5, 200.0 - bar.y() - 0.5});
    EXPECT_EQ(drawChartOf(chart)->colors[0], blue);
    EXPECT_EQ(chart.cacheValid, 0);
}

TEST_F(GraphCacheTest, AFrameTooLargeForAPictureIsDrawnWithoutOne) {
    Graph& wide = add(kGraphColumn, {10, 10, 30000, 60});
    wide.bkgColor = TbColorFromRGB(0, 0, 255, 0);
    for (int i = 0; i < 2; ++i) {
        const QImage shown = paint(wide);
        EXPECT_EQ(at(shown, 100, 40), 0x0000ffu);
    }
    EXPECT_EQ(drawChartOf(wide)->picture.get(), nullptr);
    EXPECT_EQ(wide.cacheValid, 0);
    EXPECT_EQ(renders.size(), 2u);
    // 4,100 points at two pixels a point pass the limit too.
    Graph& dense = add(kGraphColumn, {10, 10, 4100, 60});
    paint(dense, {200, 120}, 2.0);
    EXPECT_EQ(drawChartOf(dense)->picture.get(), nullptr);
}

TEST_F(GraphCacheTest, ABitmapShowsItsPngAndAnUnreadableOneAFrame) {
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    Graph& picture = add(kGraphRectangle, {10, 10, 40, 40});
    picture.setGraphToImage(pngOf(red), kGraphImageBitmap);
    EXPECT_EQ(at(paint(picture), 30, 30), 0xff0000u);

    Graph& broken = add(kGraphRectangle, {60, 10, 40, 40});
    broken.setGraphToImage(bytesOf("\x89PNG not really"), kGraphImageBitmap);
    const QImage shown = paint(broken);
    EXPECT_EQ(at(shown, 80, 30), 0xffffffu);
    EXPECT_EQ(at(shown, 60, 30), 0x555555u);
}

TEST_F(GraphCacheTest, AnEpsPictureShowsItsPreview) {
    // Two samples of one bit, 1 black and 0 white, then a second row
    // white and black.
    const std::string eps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 20\n%%EndComments\n"
                            "%%BeginPreview: 2 2 1 2\n%80\n%40\n%%EndPreview\nshowpage\n";
    Graph& picture = add(kGraphRectangle, {10, 10, 40, 20});
    picture.setGraphToImage(bytesOf(eps), kGraphImageEPS);
    const QImage shown = paint(picture);
    EXPECT_EQ(at(shown, 15, 13), 0x000000u);
    EXPECT_EQ(at(shown, 45, 13), 0xffffffu);
    EXPECT_EQ(at(shown, 15, 27), 0xffffffu);
    EXPECT_EQ(at(shown, 45, 27), 0x000000u);
}

TEST_F(GraphCacheTest, DamagedEpsPreviewsFallBackToThePlaceholder) {
    const char* const previews[] = {
        "%%BeginPreview: 100000 2 1 2\n%80\n%%EndPreview\n",  // too wide
        "%%BeginPreview: 8 8 3 1\n%ff\n%%EndPreview\n",       // no such depth
        "%%BeginPreview: 8 8 1 1\n%ff\n%%EndPreview\n",       // short of data
        "%%BeginPreview: x\n",
    };
    for (const char* preview : previews) {
        const EpsHeader header = readEpsHeader(bytesOf(std::string("%%BoundingBox: 0 0 10 10\n") + preview));
        EXPECT_TRUE(header.preview.isNull()) << preview;
        ASSERT_TRUE(header.boundingBox.has_value());
        EXPECT_EQ(*header.boundingBox, (VRect{0, 0, 10, 10}));
    }
}

TEST_F(GraphCacheTest, ARichTextBoxIsPaintedFromItsPictureOnScreen) {
    Graph& box = add(kGraphText, {10, 10, 100, 40});
    box.hasClearBkg = 1;
    box.colors[0] = TbColorFromRGB(255, 255, 0, 0);
    EXPECT_EQ(at(paint(box), 60, 30), 0xffff00u);
    EXPECT_EQ(box.cacheValid, 1);
    EXPECT_NE(drawChartOf(box)->picture.get(), nullptr);
    EXPECT_EQ(at(paint(box), 60, 30), 0xffff00u);
}

}  // namespace vorn
