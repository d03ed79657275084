// Marks composited per pixel column come out as painting each through the
// painter does, over any backdrop, in the order they came, inside the clip.

#include "platform/dps/raster/MarkBatch.h"

#include "platform/dps/BosBuilder.h"
#include "platform/dps/PainterContext.h"
#include "platform/dps/SystemNames.h"
#include "tests/platform/dps/ImageDifference.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace vorn {

namespace {

struct Mark {
    QRect pixels;
    QColor color;
};

// A backdrop that differs from pixel to pixel, partly transparent where the
// image keeps alpha.
QImage backdrop(QImage::Format format) {
    QImage image(48, 40, format);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qPremultiply(qRgba((x * 37) % 256, (y * 53) % 256, (x * y * 7) % 256,
                                                   format == QImage::Format_RGB32 ? 255 : 128 + (x + y) % 128)));
    return image;
}

QImage byPainter(QImage image, const std::vector<Mark>& marks, const QRect& clip) {
    QPainter painter(&image);
    painter.setClipRect(clip);
    for (const Mark& m : marks) painter.fillRect(m.pixels, m.color);
    return image;
}

void addAll(MarkBatch& batch, const std::vector<Mark>& marks) {
    for (const Mark& m : marks) batch.add(m.pixels, m.color);
}

// Marks waiting, then painted into the image.
QImage byBatch(QImage image, const std::vector<Mark>& marks, const QRect& clip) {
    MarkBatch batch;
    addAll(batch, marks);
    batch.paint(ImagePixels(image), clip);
    EXPECT_TRUE(batch.empty());
    return image;
}

// Marks going into the image as they come.
QImage byBatchAsTheyCome(QImage image, const std::vector<Mark>& marks, const QRect& clip) {
    MarkBatch batch;
    const ImagePixels pixels(image);
    batch.paintInto(pixels, clip);
    EXPECT_TRUE(batch.paintsInto(pixels, clip));
    addAll(batch, marks);
    batch.paint();
    EXPECT_TRUE(batch.empty());
    EXPECT_FALSE(batch.paintsIntoAnImage());
    return image;
}

// Many thin marks per column, as a chart of columns thinner than a pixel
// lays down: an opaque strip, then partial outlines over and beside it.
std::vector<Mark> denseColumns() {
    std::vector<Mark> marks;
    for (int i = 0; i < 600; ++i) {
        const int x = 2 + (i * 7) % 40, top = 3 + (i * 13) % 30, bottom = 38;
        const QColor fill = QColor::fromRgb((i * 40) % 256, 90, 200 - i % 150);
        marks.push_back({QRect(QPoint(x, top), QPoint(x, bottom)), fill});
        QColor edge(20, 20, 20, 40 + (i * 29) % 200);
        marks.push_back({QRect(QPoint(x, top - 1), QPoint(x + 1, top)), edge});
        edge.setAlpha(30 + (i * 17) % 180);
        marks.push_back({QRect(QPoint(x + 1, top + 1), QPoint(x + 1, bottom)), edge});
        marks.push_back({QRect(QPoint(x, top + 1), QPoint(x, bottom - 2)), edge});
    }
    return marks;
}

}  // namespace

TEST(MarkBatch, CompositesAsThePainterDoesMarkByMark) {
    const QColor half(200, 30, 60, 128), faint(10, 180, 90, 40), solid(40, 40, 200);
    struct Case {
        const char* what;
        std::vector<Mark> marks;
        QRect clip;
    } cases[] = {
        {"partial marks piled in one column",
         {{QRect(5, 2, 1, 30), half}, {QRect(5, 10, 1, 5), faint}, {QRect(5, 0, 1, 40), faint}, {QRect(5, 12, 1, 1), half}},
         QRect(0, 0, 48, 40)},
        {"an opaque mark hides part of what is under it, a partial one over it shows both",
         {{QRect(8, 0, 2, 40), half}, {QRect(8, 10, 2, 10), solid}, {QRect(9, 5, 1, 30), faint}},
         QRect(0, 0, 48, 40)},
        // A wide mark between narrow ones: the narrow ones before go under
        // it, those after over it.
        {"a wide mark keeps its place among narrow ones",
         {{QRect(3, 3, 1, 30), half}, {QRect(0, 10, 48, 10), faint}, {QRect(3, 0, 1, 40), half},
          {QRect(1, 12, 30, 3), solid}, {QRect(4, 5, 2, 30), faint}},
         QRect(0, 0, 48, 40)},
        {"marks reaching past the clip and the image",
         {{QRect(-3, -5, 4, 60), half}, {QRect(20, 15, 1, 40), faint}, {QRect(44, 0, 10, 10), solid},
          {QRect(21, -9, 2, 30), half}},
         QRect(2, 4, 40, 30)},
        {"columns thinner than a pixel", denseColumns(), QRect(0, 0, 48, 40)},
    };
    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        const QImage under = backdrop(format);
        for (const Case& t : cases) {
            const QImage want = byPainter(under, t.marks, t.clip);
            EXPECT_EQ(mostDiffering(want, byBatch(under, t.marks, t.clip)), 0) << t.what << ", format " << format;
            EXPECT_EQ(mostDiffering(want, byBatchAsTheyCome(under, t.marks, t.clip)), 0)
                << t.what << ", as they come, format " << format;
        }
    }
}

TEST(MarkBatch, RectanglesFarPastTheImageFillAndOutlineWhatOfThemShows) {
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xffffffff);
    {
        ImageContext context(&image);
        const float fills[] = {-1e12f, 40, 2e12f, 10, 30, -1e13f, 10, 2e13f};
        BosBuilder b;
        b.real(0).real(0).real(1).systemName(nameSetrgbcolor).numbers(fills, 8).systemName(nameRectfill);
        b.real(1).real(0).real(0).systemName(nameSetrgbcolor);
        b.real(-1e12f).real(70.5f).real(2e12f).real(10).systemName(nameRectstroke);
        const auto bytes = b.bytes();
        context.writeBinaryObjectSequence(bytes.data(), bytes.size());
    }
    EXPECT_EQ(image.pixel(80, 45), 0xff0000ffu);
    EXPECT_EQ(image.pixel(35, 90), 0xff0000ffu);
    EXPECT_EQ(image.pixel(80, 55), 0xffffffffu);
    EXPECT_EQ(image.pixel(50, 70), 0xffff0000u);
    EXPECT_EQ(image.pixel(50, 80), 0xffff0000u);
    EXPECT_EQ(image.pixel(50, 75), 0xffffffffu);
}

TEST(MarkBatch, PaintsThroughAPainterAsIntoAnImage) {
    const std::vector<Mark> marks = denseColumns();
    const QImage under = backdrop(QImage::Format_ARGB32_Premultiplied);
    QImage viaPainter = under;
    {
        QPainter painter(&viaPainter);
        MarkBatch batch;
        for (const Mark& m : marks) batch.add(m.pixels, m.color);
        batch.paint(painter);
        EXPECT_TRUE(batch.empty());
    }
    EXPECT_LE(mostDiffering(viaPainter, byPainter(under, marks, under.rect())), 2);
}

// Marks that went into runs for an image go down through a painter as the
// runs they became when the image can no longer be written straight.
TEST(MarkBatch, RunsMadeForAnImageGoDownThroughAPainter) {
    const std::vector<Mark> marks = denseColumns();
    const QImage under = backdrop(QImage::Format_ARGB32_Premultiplied);
    QImage image = under;
    MarkBatch batch;
    batch.paintInto(ImagePixels(image), image.rect());
    addAll(batch, marks);
    {
        QPainter painter(&image);
        batch.paint(painter);
    }
    EXPECT_TRUE(batch.empty());
    EXPECT_FALSE(batch.paintsIntoAnImage());
    // Unpremultiplying a faint run's colour for the painter costs a few
    // levels more.
    EXPECT_LE(mostDiffering(image, byPainter(under, marks, under.rect())), 4);
}

// An outline laid down column by column comes out as the painter's stroke
// of the rectangle's path with a pen no wider than a pixel: on whole, half
// and fractional pixels, thinner than a pixel, either way round, past the
// clip and the image, far past it, cosmetic and one-pixel pens,
// translucent colours, over fills and over one another.
TEST(MarkBatch, OutlinesComeOutAsThePaintersStroke) {
    struct Outline {
        QPointF from, to;
        double width;  // 0: the cosmetic pen, else one pixel
        QColor color;
    };
    const QColor dark(20, 20, 20), faint(200, 30, 60, 90);
    const std::vector<Outline> outlines = {
        {{3.3, 4.6}, {3.37, 30.2}, 0, dark},
        {{3.4, 12.1}, {3.47, 30.2}, 1, faint},
        {{6, 5}, {9, 30}, 1, dark},
        {{9.5, 30.5}, {6.5, 5.5}, 0, faint},
        {{10.25, 8.75}, {12.5, 9.1}, 0, dark},
        {{14.2, 3.3}, {15.9, 20.6}, 1, faint},
        {{0.4, 1.2}, {2.2, 45.5}, 1, dark},
        {{40.6, 2.5}, {47.8, 39.5}, 0, faint},
        {{20, 10}, {38.5, 20.5}, 1, dark},
        {{-1e12, 33.5}, {1e12, 36.25}, 1, dark},
        {{44.5, -1e13}, {46.25, 2e13}, 0, faint},
        {{-0.6, -0.3}, {48.7, 40.2}, 1, dark},
    };
    const QRect clip(1, 2, 45, 36);
    auto fillUnder = [](QPointF from, QPointF to) {
        return (QRectF(from, to).normalized() & QRectF(-10, -10, 80, 80)).toAlignedRect();
    };
    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        const QImage under = backdrop(format);
        for (bool overFills : {false, true}) {
            QImage want = under, got = under;
            {
                QPainter painter(&want);
                painter.setClipRect(clip);
                for (const Outline& o : outlines) {
                    if (overFills) painter.fillRect(fillUnder(o.from, o.to), QColor(90, 160, 40));
                    QPainterPath path;
                    path.moveTo(o.from);
                    path.lineTo(o.to.x(), o.from.y());
                    path.lineTo(o.to);
                    path.lineTo(o.from.x(), o.to.y());
                    path.closeSubpath();
                    painter.setRenderHint(QPainter::Antialiasing, true);
                    QPen pen(QBrush(o.color), o.width);
                    pen.setCapStyle(Qt::FlatCap);
                    pen.setJoinStyle(Qt::MiterJoin);
                    painter.strokePath(path, pen);
                    painter.setRenderHint(QPainter::Antialiasing, false);
                }
            }
            MarkBatch batch;
            batch.paintInto(ImagePixels(got), clip);
            for (const Outline& o : outlines) {
                if (overFills) batch.add(fillUnder(o.from, o.to), QColor(90, 160, 40));
                EXPECT_TRUE(batch.addOutline(o.from, o.to, o.color.rgba64().premultiplied().toArgb32()));
            }
            batch.paint();
            EXPECT_EQ(mostDiffering(want, got), 0) << (overFills ? "over fills" : "alone") << ", format " << format;
        }
    }
    // A rectangle without width or height is no outline of four sides.
    QImage image = backdrop(QImage::Format_ARGB32_Premultiplied);
    MarkBatch batch;
    batch.paintInto(ImagePixels(image), image.rect());
    EXPECT_FALSE(batch.addOutline({4, 5}, {4, 20}, 0xff000000u));
    EXPECT_FALSE(batch.addOutline({4, 5}, {9, 5}, 0xff000000u));
    batch.paint();
}

// Laid in stripes of pixel columns side by side, and handed on in parts
// while more come, a batch gives the pixels it gives laid whole at once:
// marks wide and narrow, outlines, marks straddling the stripes' edges, in
// one order.
TEST(MarkBatch, LaidInStripesAsLaidWhole) {
    const QColor fill(90, 160, 40), faint(200, 30, 60, 90), dark(20, 20, 20);
    auto lay = [&](QImage image, std::size_t stripes, std::size_t handing, const QRect& clip) {
        MarkBatch batch;
        batch.setStripes(stripes, handing);
        batch.paintInto(ImagePixels(image), clip);
        for (const Mark& m : denseColumns()) batch.add(m.pixels, m.color);
        for (int i = 0; i < 300; ++i) {
            const double x = 0.3 + i * 0.157, top = 4.2 + (i * 11) % 20;
            batch.add(QRect(static_cast<int>(x), static_cast<int>(top), 1, 30), fill);
            batch.addOutline(QPointF(x, top), QPointF(x + 0.07 + (i % 5) * 0.9, 37.5),
                             (i % 3 ? dark : faint).rgba64().premultiplied().toArgb32());
            if (i % 50 == 0) batch.add(QRect(i % 7, 10 + i % 9, 30, 4), faint);
        }
        batch.addOutline(QPointF(2.5, 3.5), QPointF(44.5, 36.5), dark.rgba64().premultiplied().toArgb32());
        batch.paint();
        return image;
    };
    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        const QImage under = backdrop(format);
        for (const QRect& clip : {under.rect(), QRect(3, 2, 37, 33)}) {
            const QImage whole = lay(under, 1, 1u << 20, clip);
            ASSERT_NE(whole, under);
            // 0: as many as the batch chooses.
            for (std::size_t stripes : {0u, 1u, 2u, 3u, 7u, 48u, 100u}) {
                for (std::size_t handing : {97u, 1u << 20}) {
                    EXPECT_EQ(lay(under, stripes, handing, clip), whole)
                        << stripes << " stripes, handed on by " << handing << ", format " << format;
                }
            }
        }
    }
}

// Many upright lines stroked at once, each stripe of columns stroking those
// that reach it, give the pixels the painter's stroke of the whole path
// gives: thin and wide pens, lines of several pieces, fractional places,
// a clip, a flipped or mirrored matrix, lines left to right, right to left
// or in no order.
TEST(MarkBatch, UprightLinesStrokeInStripesAsWhole) {
    QPainterPath ticks;
    for (int i = 0; i < 700; ++i) {
        const double x = 2.3 + i * 0.163;
        ticks.moveTo(x, 4.7 + i % 7);
        ticks.lineTo(x, 20.25 + (i % 5) * 0.5);
        if (i % 9 == 0) ticks.lineTo(x, 33.6);
    }
    QPainterPath slanted = ticks;
    slanted.lineTo(200, 0);
    EXPECT_TRUE(MarkBatch::upright(ticks));
    EXPECT_FALSE(MarkBatch::upright(slanted));
    EXPECT_FALSE(MarkBatch::upright(QPainterPath()));
    // The same lines backwards, and shuffled.
    QPainterPath backwards, shuffled;
    for (int i = 699; i >= 0; --i) {
        const double x = 2.3 + i * 0.163;
        backwards.moveTo(x, 4.7 + i % 7);
        backwards.lineTo(x, 20.25 + (i % 5) * 0.5);
        const int j = (i * 263) % 700;
        shuffled.moveTo(2.3 + j * 0.163, 4.7 + j % 7);
        shuffled.lineTo(2.3 + j * 0.163, 30.25 - j % 3);
    }
    bool ordered = false;
    EXPECT_TRUE(MarkBatch::upright(ticks, &ordered) && ordered);
    EXPECT_TRUE(MarkBatch::upright(backwards, &ordered) && !ordered);
    EXPECT_TRUE(MarkBatch::upright(shuffled, &ordered) && !ordered);

    QImage under(130, 40, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < under.height(); ++y)
        for (int x = 0; x < under.width(); ++x) under.setPixel(x, y, qPremultiply(qRgba(x * 2, y * 6, 90, 120 + x % 120)));
    QPen thin(QColor(20, 40, 200, 180), 1.0), wide(QColor(200, 40, 20), 2.5);
    wide.setCapStyle(Qt::RoundCap);
    const QTransform flipped(1, 0, 0, -1, 0.4, 40), mirrored(-1, 0, 0, 1, 125.6, 0);
    const QPainterPath* paths[] = {&ticks, &backwards, &shuffled};
    for (const QPainterPath* path : paths) {
        bool inOrder = false;
        MarkBatch::upright(*path, &inOrder);
        for (const QTransform& matrix : {flipped, mirrored}) {
            for (const QPen& pen : {thin, wide}) {
                for (const QRect& clip : {under.rect(), QRect(7, 3, 101, 30)}) {
                    // Alone the stroke is laid as it comes; after a mark, with
                    // the marks, stripe by stripe.
                    for (const bool afterMark : {false, true}) {
                        const QRect mark(60, 5, 2, 3);
                        const QColor markColour(10, 200, 10);
                        QImage want = under;
                        {
                            QPainter painter(&want);
                            painter.setClipRect(clip);
                            if (afterMark) painter.fillRect(mark, markColour);
                            painter.setRenderHint(QPainter::Antialiasing);
                            painter.setWorldTransform(matrix);
                            painter.strokePath(*path, pen);
                        }
                        for (std::size_t stripes : {0u, 1u, 3u, 8u, 40u}) {
                            QImage image = under;
                            MarkBatch batch;
                            batch.setStripes(stripes);
                            batch.paintInto(ImagePixels(image), clip);
                            if (afterMark) batch.add(mark, markColour.rgba());
                            batch.addUprightStroke(*path, matrix, pen, true, inOrder);
                            batch.paint();
                            EXPECT_EQ(image, want) << stripes << " stripes, width " << pen.widthF() << ", clip "
                                                   << clip.x() << ", mirrored " << (matrix.m11() < 0) << ", path "
                                                   << (path - paths[0]) << ", after a mark " << afterMark;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace vorn
