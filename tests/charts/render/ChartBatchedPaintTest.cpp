// Charts painted with their rectangles and hairline outlines batched as
// device-pixel marks look as they do painted one by one through the
// painter: few pixels differ by much, and every series colour still shows.

#include "ChartRenderTestSupport.h"

#include "charts/Perspective.h"
#include "charts/render/SurfacePainter.h"
#include "platform/dps/PainterContext.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace vorn {

namespace {

// The page is turned y up on the QPainter itself, before the context wraps it, so the chart's
// origin is at the bottom left. The engine gets the batching flag before the first mark, and calls
// that differ only in that flag must give nearly equal images.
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
    // Marks a batch still holds must reach the image here, while the context is current and the
    // painter alive; otherwise the returned image could lack them.
    dpsc->flush();
    DrawingContext::setCurrent(nullptr);
    return image;
}

// Counts pixels in which red, green or blue differs by more than 64. White against (255, 191, 255)
// differs by exactly 64 and is not counted; (255, 190, 255) is. Alpha is ignored, and b is read at
// the coordinates of a, so both must have the same size.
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

// Counts pixels whose three channels are each less than 40 away from the colour. For pure red,
// (216, 39, 39) still counts and (215, 0, 0) does not, so slightly blended pixels pass while the
// white background stays out.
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
    // The picture is 400 by 300 points at every scale and just the pixels grow: scale 1.5 gives
    // 600 by 450. The ratio set on the image lets the painter work in points.
    QImage image(static_cast<int>(width * scale), static_cast<int>(height * scale), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // White, as the picture is compared where it lands on the sheet.
    image.fill(0xffffffff);
    QPainter painter(&image);
    PainterContext context(&painter, true);
    context.engine().setBatching(batching);
    DrawingContext::setCurrent(&context);
    dpsc->gsave();
    // Translate first, then flip: user y 0 lands on 300, the bottom edge, and user y 300 on 0.
    // This goes through the context, so here batching meets a matrix that changed after the
    // context was made.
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
    // Values 1 to 90 in one series. The 4000 categories share at most 400 points, so even at scale
    // 2 five or more fall on one pixel of width.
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
            // At most one pixel in a hundred may differ: 1200 of 120,000 at scale 1, 4800 of
            // 480,000 at scale 2.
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
        // The default alternates plain red and blue. A case that wants patterned series replaces
        // it with values whose top byte is not zero.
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
        // In the X-Y cases row 0 holds the x values, so three rows make two series.
        if (t.type == 11) chart.scatterGraphType = 1;
        chart.colors = t.seriesColours;
        // Both paintings use one chart, and drawing writes the layout into it, so the second must
        // come to the same layout from the fields the first left behind.
        const QImage before = painted(chart, t.data, false);
        const QImage after = painted(chart, t.data, true);
        EXPECT_LE(differing(before, after), before.width() * before.height() / 100) << t.what;
        for (QRgb colour : t.colours) {
            // Asked of both images: a colour missing from both would leave the difference small
            // and go unnoticed.
            EXPECT_GT(showing(before, colour), 20) << t.what << " before, colour " << std::hex << colour;
            EXPECT_GT(showing(after, colour), 20) << t.what << " after, colour " << std::hex << colour;
        }
    }
    destroyDrawingObjects();
    FontProvider::setCurrent(nullptr);
}

// A grid of boxes seen from above and beside, each as a 3-D column bar is
// recorded (top, front, both sides, sorted by the depth of its foot), looks
// the same with the far sides left unpainted.
TEST(ChartBatchedPaint, BoxesLookTheSameWithoutTheirFarSides) {
    FixedFontProvider fonts;
    FontProvider::setCurrent(&fonts);
    createDrawingObjects();
    // One turn each way, so that the far side is the left one for one angle and the right one for
    // the other, and both hideUnder calls below are reached.
    for (double yRot : {35.0, -50.0}) {
        QImage images[2];
        int hidden = 0;
        for (int cull : {0, 1}) {
            QImage& image = images[cull];
            image = QImage(400, 300, QImage::Format_ARGB32_Premultiplied);
            image.fill(0xffffffff);
            QPainter painter(&image);
            PainterContext context(&painter, true);
            DrawingContext::setCurrent(&context);
            Perspective mp;
            mp.setup(60, 40, 200, 160);
            mp.rotateX(25);
            mp.rotateY(yRot);
            // How depth changes as x grows. When this is negative, depth falls to the right, and
            // as smaller depth is nearer, the side at l is the far one.
            const double depthAlongX = mp.matrix[2][0];
            for (int s = 0; s < 6; ++s) {
                for (int k = 0; k < 8; ++k) {
                    // Boxes are 0.07 wide at a pitch of 0.125 and 0.1 deep at a pitch of 1/6, so
                    // neighbours never touch; the last ends at 0.975 across and about 0.963 back.
                    // Heights run from 0.2 to 0.95.
                    const double l = k / 8.0 + 0.03, r = l + 0.07, f = s / 6.0 + 0.03, b = f + 0.1;
                    const double v = 0.2 + ((s * 7 + k * 3) % 10) / 12.0;
                    const ColorWord colour = s % 2 ? 0x0000ff : 0xff0000, dark = s % 2 ? 0x000099 : 0x990000;
                    // The four faces of a box share the depth of its foot's centre, so the sort
                    // ranks whole boxes rather than single faces.
                    const double zref = mp.depthOf((l + r) / 2, 0, (f + b) / 2);
                    const double faces[4][12] = {{l, v, f, r, v, f, r, v, b, l, v, b},
                                                 {l, 0, f, l, v, f, r, v, f, r, 0, f},
                                                 {l, 0, f, l, v, f, l, v, b, l, 0, b},
                                                 {r, 0, f, r, v, f, r, v, b, r, 0, b}};
                    int index[4];
                    for (int i = 0; i < 4; ++i) {
                        ASSERT_TRUE(mp.doSurface(faces[i], 4, 1, i < 2 ? colour : dark, s, k, index[i]));
                        mp.setZ(index[i], zref);
                    }
                    if (!cull) continue;
                    if (depthAlongX < 0) mp.hideUnder(index[2], {index[0], index[1], index[3]});
                    else mp.hideUnder(index[3], {index[0], index[1], index[2]});
                }
            }
            for (int i = 0; i < mp.surfaceCount(); ++i) hidden += mp.surface(i).hidden;
            flushPerspective(mp, 0, nullptr, nullptr, nullptr);
            dpsc->flush();
            DrawingContext::setCurrent(nullptr);
        }
        // Six rows of eight boxes lose one side each in the second pass; the first pass must add
        // nothing to the sum.
        EXPECT_EQ(hidden, 48) << yRot;
        EXPECT_LE(differing(images[0], images[1]), images[0].width() * images[0].height() / 100) << yRot;
        EXPECT_GT(showing(images[1], qRgb(255, 0, 0)), 200) << yRot;
        // 0x99 is 153, so the tolerance accepts red from 114 to 192 and leaves out the full red of
        // the fronts. This looks for the darker near sides.
        EXPECT_GT(showing(images[1], qRgb(0x99, 0, 0)), 20) << yRot;
    }
    destroyDrawingObjects();
    FontProvider::setCurrent(nullptr);
}

// Equal surfaces under a point leave the hit to the sort; a nearer one is
// found by the depth rule alone.
TEST(ChartBatchedPaint, AHitOnEqualFacesIsDecidedAsTheSortDecides) {
    const double square[] = {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0};
    // Records five squares that cover one another exactly, told apart by row. All lie at depth 1
    // except nearerRow at 0; -1 matches no row and leaves five equals. The lambda returns nothing
    // because ASSERT_TRUE leaves by a plain return.
    auto faces = [&](Perspective& mp, int nearerRow) {
        int index = -1;
        for (int row = 0; row < 5; ++row) {
            ASSERT_TRUE(mp.doSurface(square, 4, 1, 0, row, row, index));
            mp.setZ(index, row == nearerRow ? 0 : 1);
        }
    };
    for (int nearerRow : {-1, 2}) {
        // Two identical sets: one is sorted to learn the expected answer, the other goes to the
        // hit test unsorted, so the sort here cannot help it.
        Perspective sorted, hit;
        faces(sorted, nearerRow);
        faces(hit, nearerRow);
        sorted.sortForFlush(1);
        // What is painted last ends on top, so the last surface after the sort is the one the hit
        // must name.
        const int last = sorted.surface(sorted.surfaceCount() - 1).row;
        const VPoint p{5, 5};
        int row = -1, column = -1;
        flushPerspective(hit, 1, &p, &row, &column);
        EXPECT_EQ(row, last) << nearerRow;
        if (nearerRow >= 0) {
            EXPECT_EQ(row, nearerRow);
        }
    }
}

}  // namespace vorn
