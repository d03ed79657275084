// Charts painted with their rectangles and hairline outlines batched as
// device-pixel marks look as they do painted one by one through the
// painter: few pixels differ by much, and every series colour still shows.

#include "ChartRenderTestSupport.h"

#include "platform/dps/PainterContext.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace vorn {

namespace {

QImage painted(DrawChart& chart, const ChartData& data, bool batching) {
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xffffffff);
    QPainter painter(&image);
    painter.translate(0, image.height());
    painter.scale(1, -1);
    PainterContext context(&painter, true);
    context.engine().setBatching(batching);
    DrawingContext::setCurrent(&context);
    ChartPainter(chart, data, false).draw(image.width(), image.height());
    dpsc->flush();
    DrawingContext::setCurrent(nullptr);
    return image;
}

int differing(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q))});
            if (most > 64) ++count;
        }
    }
    return count;
}

int showing(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) < 40 && std::abs(qGreen(p) - qGreen(colour)) < 40 &&
                std::abs(qBlue(p) - qBlue(colour)) < 40)
                ++count;
        }
    }
    return count;
}

// As a chart's cached picture is painted: an image of scale device pixels a
// point, and user space turned y up by the drawing itself.
QImage pictured(DrawChart& chart, const ChartData& data, double scale, bool batching) {
    const int width = 400, height = 300;
    QImage image(static_cast<int>(width * scale), static_cast<int>(height * scale), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // White, as the picture is compared where it lands on the sheet.
    image.fill(0xffffffff);
    QPainter painter(&image);
    PainterContext context(&painter, true);
    context.engine().setBatching(batching);
    DrawingContext::setCurrent(&context);
    dpsc->gsave();
    dpsc->translate(0.0f, static_cast<float>(height));
    dpsc->scale(1.0f, -1.0f);
    ChartPainter(chart, data, false).draw(width, height);
    dpsc->grestore();
    dpsc->flush();
    DrawingContext::setCurrent(nullptr);
    return image;
}

ChartData numbers(int rows, int cols, double (*f)(int, int)) {
    std::vector<double> v;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) v.push_back(f(r, c));
    return ChartDrawing::matrix(rows, cols, v);
}

}  // namespace

TEST(ChartBatchedPaint, ChartPicturesLookAsTheyDoPaintedOneMarkAtATime) {
    FixedFontProvider fonts;
    FontProvider::setCurrent(&fonts);
    createDrawingObjects();
    const ChartData wide = numbers(6, 2, [](int r, int c) { return 2.0 + r * 3 + c; });
    const ChartData dense = numbers(4000, 1, [](int r, int) { return 1.0 + (r * 7) % 90; });
    // At scale 1 outlines are one-pixel lines; above it, bands of the
    // line's width, a whole or a fractional number of pixels.
    for (double scale : {1.0, 1.5, 2.0}) {
        for (const ChartData* data : {&wide, &dense}) {
            DrawChart chart;
            chart.init(10, 10, nullptr, nullptr);
            chart.chartType = 3;
            chart.colors = {0xff0000, 0x0000ff};
            const QImage before = pictured(chart, *data, scale, false);
            const QImage after = pictured(chart, *data, scale, true);
            EXPECT_LE(differing(before, after), before.width() * before.height() / 100)
                << "scale " << scale << ", " << data->rows << " categories";
            if (data == &wide) {
                EXPECT_GT(showing(after, qRgb(255, 0, 0)), 20) << "scale " << scale;
                EXPECT_GT(showing(after, qRgb(0, 0, 255)), 20) << "scale " << scale;
            }
        }
    }
    destroyDrawingObjects();
    FontProvider::setCurrent(nullptr);
}

TEST(ChartBatchedPaint, ChartsLookAsTheyDoPaintedOneMarkAtATime) {
    FixedFontProvider fonts;
    FontProvider::setCurrent(&fonts);
    createDrawingObjects();
    auto numbers = [](int rows, int cols, auto f) {
        std::vector<double> v;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) v.push_back(f(r, c));
        return ChartDrawing::matrix(rows, cols, v);
    };
    struct Case {
        const char* what;
        int type;
        int orientation;
        ChartData data;
        std::vector<QRgb> colours;
        std::vector<unsigned> seriesColours = {0xff0000, 0x0000ff, 0xff0000, 0x0000ff};
    } cases[] = {
        {"a few wide columns", 3, 0, numbers(6, 2, [](int r, int c) { return 2.0 + r * 3 + c; }),
         {qRgb(255, 0, 0), qRgb(0, 0, 255)}},
        // Outlines hide these columns' colour; only the difference counts.
        {"columns thinner than a pixel", 3, 0, numbers(3000, 2, [](int r, int c) { return 1.0 + (r * 7 + c * 13) % 90; }),
         {}},
        {"twenty columns a pixel", 3, 0, numbers(8000, 1, [](int r, int) { return 1.0 + (r * 37) % 100; }), {}},
        {"X-Y with symbols", 11, 0, numbers(3, 300, [](int r, int c) { return r == 0 ? c : double((c * (r + 3)) % 50); }),
         {qRgb(0, 0, 255)}},
        // Five series, one of each symbol.
        {"X-Y with every kind of symbol", 11, 0,
         numbers(6, 200, [](int r, int c) { return r == 0 ? c * 0.37 : double((c * (r + 2)) % 40 + r * 9); }),
         {qRgb(255, 0, 0), qRgb(0, 0, 255)}},
        // Plain markers between patterned ones, which the painter paints:
        // the copied ones must land in their turn among them.
        {"X-Y with patterned and plain series", 11, 0,
         numbers(5, 150, [](int r, int c) { return r == 0 ? c * 0.5 : double((c * (r + 2)) % 30 + r * 4); }),
         {qRgb(0, 0, 255)},
         {0x03ff0000, 0x0000ff, 0x05ff0000, 0x0000ff}},
        {"3D columns", 12, 1, numbers(4, 12, [](int r, int c) { return 1.0 + (r * 7 + c * 3) % 20; }),
         {qRgb(255, 0, 0), qRgb(0, 0, 255)}},
        {"a ribbon", 13, 1, numbers(4, 60, [](int r, int c) { return 1.0 + (r * 13 + c * 5) % 40; }),
         {qRgb(255, 0, 0), qRgb(0, 0, 255)}},
        {"a 3D area", 15, 1, numbers(4, 30, [](int r, int c) { return 1.0 + (r * 11 + c * 7) % 30; }),
         {qRgb(255, 0, 0), qRgb(0, 0, 255)}},
    };
    for (Case& t : cases) {
        DrawChart chart;
        chart.init(10, 10, nullptr, nullptr);
        chart.chartType = t.type;
        chart.orientation_ = t.orientation;
        if (t.type == 11) chart.scatterGraphType = 1;
        chart.colors = t.seriesColours;
        const QImage before = painted(chart, t.data, false);
        const QImage after = painted(chart, t.data, true);
        EXPECT_LE(differing(before, after), before.width() * before.height() / 100) << t.what;
        for (QRgb colour : t.colours) {
            EXPECT_GT(showing(before, colour), 20) << t.what << " before, colour " << std::hex << colour;
            EXPECT_GT(showing(after, colour), 20) << t.what << " after, colour " << std::hex << colour;
        }
    }
    destroyDrawingObjects();
    FontProvider::setCurrent(nullptr);
}

}  // namespace vorn
