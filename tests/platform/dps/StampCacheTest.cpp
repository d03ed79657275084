// Small repeated shapes copied from cached pictures look as the painter
// paints them, stay inside the clip, and large or new shapes are left to it.

#include "platform/dps/raster/StampCache.h"

#include "platform/dps/PaintEngine.h"
#include "tests/platform/dps/ImageDifference.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace vorn {

namespace {

QPainterPath triangle(QPointF at, double size) {
    QPainterPath p;
    p.moveTo(at.x() - size / 2, at.y() - size / 2);
    p.lineTo(at.x() + size / 2, at.y() - size / 2);
    p.lineTo(at.x(), at.y() + size / 2);
    p.closeSubpath();
    return p;
}

void antialiasedUnder(QPainter& painter, const QTransform& matrix) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setWorldTransform(matrix);
}

// What the cache stands in for: the shape filled in colour, or stroked
// with pen when there is one.
void paintShape(QPainter& painter, const QPainterPath& shape, const QColor& colour, const QPen* pen) {
    if (pen) {
        painter.strokePath(shape, *pen);
    } else {
        painter.fillPath(shape, colour);
    }
}

QImage white(QImage::Format format = QImage::Format_ARGB32_Premultiplied) {
    QImage image(80, 60, format);
    image.fill(0xffffffff);
    return image;
}

}  // namespace

TEST(StampCache, RepeatedShapesLookAsThePainterPaintsThem) {
    const QColor colour(200, 30, 90);
    QPen pen(QBrush(Qt::black), 1);
    pen.setJoinStyle(Qt::MiterJoin);
    // Filled and stroked, on an image with and without alpha, under a
    // transform that turns y up as a page's does.
    for (const QPen* withPen : {static_cast<const QPen*>(nullptr), static_cast<const QPen*>(&pen)}) {
        for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
            const QTransform flip(1, 0, 0, -1, 0, 60);
            QImage direct = white(format), stamped = white(format);
            StampCache cache;
            int copies = 0;
            {
                QPainter painter(&direct);
                antialiasedUnder(painter, flip);
                QPainter other(&stamped);
                antialiasedUnder(other, flip);
                for (int i = 0; i < 40; ++i) {
                    const QPainterPath shape = triangle(QPointF(6 + (i % 8) * 9.25, 8 + (i / 8) * 10.5), 6);
                    const QColor ink = withPen ? Qt::black : colour;
                    paintShape(painter, shape, ink, withPen);
                    const bool copied = cache.paint(ImagePixels(stamped), stamped.rect(), shape, flip, ink, withPen);
                    if (!copied) paintShape(other, shape, ink, withPen);
                    // The first time of each shape and quarter-pixel offset
                    // goes to the painter; the very first always does.
                    copies += copied ? 1 : 0;
                    if (i == 0) {
                        EXPECT_FALSE(copied);
                    }
                }
            }
            // Within the quarter-pixel step of an edge.
            EXPECT_LE(mostDiffering(direct, stamped), 72) << (withPen ? "stroked" : "filled") << " format " << format;
            EXPECT_GT(mostDiffering(white(format), stamped), 200) << "nothing painted";
            EXPECT_GE(copies, 20);
        }
    }
}

// With pairing on, a fill and its outline are laid down together as one
// picture: they look as the two painted in turn, nothing shows before the
// flush that the caller has not painted, and a shape the cache leaves to
// the caller first lays down what waits, so the order holds.
TEST(StampCache, PairedPicturesLookAsTheTwoPaintedInTurn) {
    const QColor fillColour(30, 160, 60);
    QPen pen(QBrush(Qt::black), 1);
    pen.setJoinStyle(Qt::MiterJoin);
    const QTransform flip(1, 0, 0, -1, 0, 60);
    QImage direct = white(), stamped = white();
    StampCache cache;
    cache.setPairing(true);
    int copies = 0;
    {
        QPainter painter(&direct);
        antialiasedUnder(painter, flip);
        QPainter other(&stamped);
        antialiasedUnder(other, flip);
        for (int i = 0; i < 40; ++i) {
            // Markers overlap their neighbours, so the order shows.
            const QPainterPath shape = triangle(QPointF(6 + (i % 10) * 7.25, 8 + (i / 10) * 12.5), 8);
            painter.fillPath(shape, fillColour);
            painter.strokePath(shape, pen);
            if (!cache.paint(ImagePixels(stamped), stamped.rect(), shape, flip, fillColour, nullptr)) {
                other.fillPath(shape, fillColour);
            } else {
                ++copies;
            }
            if (!cache.paint(ImagePixels(stamped), stamped.rect(), shape, flip, Qt::black, &pen)) {
                other.strokePath(shape, pen);
            } else {
                ++copies;
            }
        }
    }
    cache.flush();
    EXPECT_LE(mostDiffering(direct, stamped), 72);
    EXPECT_GE(copies, 40);

    // One picture alone waits until the flush, or until a shape left to
    // the caller, which paints over it.
    const QPainterPath shape = triangle(QPointF(20, 30), 8);
    const QPainterPath large = triangle(QPointF(40, 30), StampCache::maxExtent + 2);
    for (const bool byFlush : {true, false}) {
        QImage image = white();
        StampCache waiting;
        waiting.setPairing(true);
        EXPECT_FALSE(waiting.paint(ImagePixels(image), image.rect(), shape, QTransform(), Qt::blue, nullptr));
        EXPECT_TRUE(waiting.paint(ImagePixels(image), image.rect(), shape, QTransform(), Qt::blue, nullptr));
        EXPECT_EQ(mostDiffering(white(), image), 0);
        if (byFlush) {
            waiting.flush();
        } else {
            EXPECT_FALSE(waiting.paint(ImagePixels(image), image.rect(), large, QTransform(), Qt::blue, nullptr));
        }
        EXPECT_GT(mostDiffering(white(), image), 200) << (byFlush ? "flushed" : "left to the caller");
    }
}

// Shapes that differ only in size, colour or pen, coming in turn on whole
// pixels so that each repeats exactly: the one the cache found last is
// never taken for the next, with or without pairing.
TEST(StampCache, ShapesInTurnEachGetTheirOwnPicture) {
    QPen thin(QBrush(Qt::black), 1), wide(QBrush(Qt::black), 2);
    thin.setJoinStyle(Qt::MiterJoin);
    wide.setJoinStyle(Qt::MiterJoin);
    struct Kind {
        double size;
        QColor colour;
        const QPen* pen;
    };
    const Kind kinds[] = {{6, QColor(200, 30, 90), nullptr}, {7, QColor(200, 30, 90), nullptr},
                          {6, QColor(30, 90, 200), nullptr}, {6, Qt::black, &thin},
                          {6, Qt::black, &wide},           {7, Qt::black, &thin}};
    for (const bool pairing : {false, true}) {
        QImage direct = white(), stamped = white();
        StampCache cache;
        cache.setPairing(pairing);
        int copies = 0;
        {
            QPainter painter(&direct);
            antialiasedUnder(painter, QTransform());
            QPainter other(&stamped);
            antialiasedUnder(other, QTransform());
            for (int i = 0; i < 60; ++i) {
                const Kind& k = kinds[(i * 5 + i / 6) % 6];
                const QPainterPath shape = triangle(QPointF(6 + (i % 10) * 7, 6 + (i / 10) * 9), k.size);
                paintShape(painter, shape, k.colour, k.pen);
                if (cache.paint(ImagePixels(stamped), stamped.rect(), shape, QTransform(), k.colour, k.pen)) {
                    ++copies;
                } else {
                    paintShape(other, shape, k.colour, k.pen);
                }
            }
        }
        cache.flush();
        // Whole-pixel places: the pictures are the painter's own pixels.
        EXPECT_LE(mostDiffering(direct, stamped), 2) << (pairing ? "paired" : "alone");
        EXPECT_GE(copies, 40) << (pairing ? "paired" : "alone");
    }
}

TEST(StampCache, CopiesStayInsideTheClipAndLargeShapesAreLeftToThePainter) {
    QImage image = white();
    StampCache cache;
    const QRect clip(0, 0, 20, 60);
    const QPainterPath across = triangle(QPointF(20, 30), 10);  // half in, half out
    EXPECT_FALSE(cache.paint(ImagePixels(image), clip, across, QTransform(), Qt::blue, nullptr));
    EXPECT_TRUE(cache.paint(ImagePixels(image), clip, across, QTransform(), Qt::blue, nullptr));
    bool inside = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool inked = image.pixel(x, y) != 0xffffffffu;
            if (x >= 20) {
                EXPECT_FALSE(inked) << x << "," << y;
            }
            inside = inside || inked;
        }
    EXPECT_TRUE(inside);

    // Told not to make pictures, the cache uses only those it has.
    const QPainterPath other = triangle(QPointF(50, 30), 9);
    EXPECT_FALSE(cache.paint(ImagePixels(image), image.rect(), other, QTransform(), Qt::red, nullptr, StampCache::never));
    EXPECT_FALSE(cache.paint(ImagePixels(image), image.rect(), other, QTransform(), Qt::red, nullptr, StampCache::never));
    EXPECT_TRUE(cache.paint(ImagePixels(image), clip, across, QTransform(), Qt::blue, nullptr, StampCache::never));
    EXPECT_TRUE(cache.paint(ImagePixels(image), image.rect(), other, QTransform(), Qt::red, nullptr));

    const QPainterPath large = triangle(QPointF(40, 30), StampCache::maxExtent + 2);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(cache.paint(ImagePixels(image), image.rect(), large, QTransform(), Qt::blue, nullptr));
    QPainterPath empty;
    EXPECT_FALSE(cache.paint(ImagePixels(image), image.rect(), empty, QTransform(), Qt::blue, nullptr));
}

// A shape becomes a picture on the coming its caller asks for, counted
// whether or not pictures were being made when it came before.
TEST(StampCache, AShapeBecomesAPictureOnTheComingAskedFor) {
    struct Case {
        int comings;
        int firstCopied;  // the coming first copied, 0 none in six
    };
    for (const Case k : {Case{2, 2}, Case{4, 4}, Case{StampCache::never, 0}}) {
        QImage image = white();
        StampCache cache;
        const QPainterPath shape = triangle(QPointF(30, 30), 8);
        int first = 0;
        for (int coming = 1; coming <= 6 && first == 0; ++coming) {
            if (cache.paint(ImagePixels(image), image.rect(), shape, QTransform(), Qt::blue, nullptr, k.comings)) first = coming;
        }
        EXPECT_EQ(first, k.firstCopied) << k.comings;
    }
    // Counted while told not to make any: the next asking makes it at once.
    QImage image = white();
    StampCache cache;
    const QPainterPath shape = triangle(QPointF(30, 30), 8);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(cache.paint(ImagePixels(image), image.rect(), shape, QTransform(), Qt::blue, nullptr, StampCache::never));
    EXPECT_TRUE(cache.paint(ImagePixels(image), image.rect(), shape, QTransform(), Qt::blue, nullptr, 4));
}

// The picture found last stands in for a later path only when that path
// is the same shape: one corner moved by a fraction of a pixel, another
// colour, another pen width or another matrix is a shape of its own, while
// the same shape moved by whole pixels (or with rounding noise in its
// points) is copied and looks as painted.
TEST(StampCache, OnlyTheSameShapeIsTakenForThePictureFoundLast) {
    const QPainterPath shape = triangle(QPointF(30, 30.25), 8);
    QPainterPath bent = shape;
    bent.setElementPositionAt(2, bent.elementAt(2).x + 0.3, bent.elementAt(2).y);
    QPainterPath noisy = shape.translated(7, -4);
    noisy.setElementPositionAt(1, noisy.elementAt(1).x + 1e-9, noisy.elementAt(1).y - 1e-9);
    QPen thin(Qt::black, 1), wide(Qt::black, 2);
    struct Case {
        const char* name;
        QPainterPath path;
        QTransform matrix;
        QColor colour;
        const QPen* pen;
        bool copied;
    };
    const Case cases[] = {
        {"bent", bent, QTransform(), Qt::blue, nullptr, false},
        {"other colour", shape, QTransform(), Qt::red, nullptr, false},
        {"scaled", shape, QTransform::fromScale(1.5, 1.5), Qt::blue, nullptr, false},
        {"moved with noise", noisy, QTransform(), Qt::blue, nullptr, true},
        {"stroked", shape, QTransform(), Qt::blue, &thin, true},
        {"wider pen", shape, QTransform(), Qt::blue, &wide, false},
    };
    for (const Case& k : cases) {
        QImage image = white();
        StampCache cache;
        // The shape made a picture, and the picture found (of the stroke too).
        for (int i = 0; i < 3; ++i) cache.paint(ImagePixels(image), image.rect(), shape, QTransform(), Qt::blue, nullptr);
        for (int i = 0; i < 3; ++i) cache.paint(ImagePixels(image), image.rect(), shape, QTransform(), Qt::blue, &thin);
        QImage stamped = white(), direct = white();
        const bool copied = cache.paint(ImagePixels(stamped), stamped.rect(), k.path, k.matrix, k.colour, k.pen);
        EXPECT_EQ(copied, k.copied) << k.name;
        if (!copied) continue;
        QPainter painter(&direct);
        antialiasedUnder(painter, k.matrix);
        paintShape(painter, k.path, k.colour, k.pen);
        painter.end();
        EXPECT_LE(mostDiffering(direct, stamped), 2) << k.name;
    }
}

// Through the paint engine, a copied marker that waits to pair is laid
// down before anything the painter paints after it, and by the end of the
// drawing at the latest.
TEST(StampCache, TheEngineLaysDownWaitingPicturesInTheirTurn) {
    QImage image = white();
    {
        QPainter painter(&image);
        PaintEngine engine(&painter);
        auto marker = [&engine](double x, double y) {
            engine.newPath();
            engine.moveTo(x - 3, y - 3);
            engine.lineTo(x + 3, y - 3);
            engine.lineTo(x, y + 3);
            engine.closePath();
            engine.fill();
        };
        engine.setRgbColor(0, 0, 1);
        marker(10.25, 10);
        marker(20.25, 10);  // copied: waits
        // A red square over the second marker, which the painter paints.
        engine.setAntialiasing(false);
        engine.setRgbColor(1, 0, 0);
        engine.newPath();
        engine.moveTo(14, 4);
        engine.lineTo(14 + StampCache::maxExtent + 4, 4);
        engine.lineTo(14 + StampCache::maxExtent + 4, 16);
        engine.lineTo(14, 16);
        engine.closePath();
        engine.fill();
        engine.setAntialiasing(true);
        engine.setRgbColor(0, 0, 1);
        marker(10.25, 40);
        marker(20.25, 40);
        marker(30.25, 40);  // copied: waits for the end
        engine.paintWaiting();
    }
    EXPECT_EQ(image.pixel(20, 10), qRgb(255, 0, 0)) << "the square is painted over the marker";
    EXPECT_EQ(image.pixel(30, 40), qRgb(0, 0, 255)) << "the last marker is laid down";
}

}  // namespace vorn

namespace vorn {

// Rows of every length up to a few groups of four pixels, of clear, partly
// covered and opaque pixels mixed, blended onto a noisy background: each
// pixel is the picture's plus the background's times what the picture
// leaves uncovered, rounded as the painter rounds it (t + (t >> 8) + 128)
// >> 8, whether the picture lies wholly inside or is cut by the clip;
// nothing outside the clip changes.
TEST(StampCache, BlendedPixelsAreSourceOverRoundedAsThePainterDoes) {
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    auto premultiplied = [&next](uint a) {
        return qRgba(static_cast<int>(next() % (a + 1)), static_cast<int>(next() % (a + 1)),
                     static_cast<int>(next() % (a + 1)), static_cast<int>(a));
    };
    QImage canvas(14, 26, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(0);
    for (int y = 1; y < canvas.height() - 1; ++y) {
        const int n = y % 13 + 1;
        const int first = (y * 5) % (14 - n);
        for (int x = first; x < first + n; ++x) {
            const uint kind = next() % 4;
            const uint a = kind == 0 ? 0 : kind == 1 ? 255 : (x == first ? 1 : next() % 255 + 1);
            canvas.setPixel(x, y, premultiplied(a));
        }
    }
    const StampCache::Stamp stamp = StampCache::fromCanvas(canvas);
    // Inside, cut by the clip, and against the image's right edge.
    const std::pair<QPoint, QRect> places[] = {{QPoint(3, 2), QRect(0, 0, 40, 40)},
                                               {QPoint(3, 2), QRect(8, 5, 5, 30)},
                                               {QPoint(3, 2), QRect(0, 0, 10, 40)},
                                               {QPoint(40 - stamp.width, 9), QRect(0, 0, 40, 40)}};
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        for (const auto& [at, clip] : places) {
            QImage image(40, 40, format);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixel(x, y, premultiplied(format == QImage::Format_RGB32 ? 255 : next() % 256));
            QImage expected = image.copy();
            for (int y = 0; y < canvas.height(); ++y)
                for (int x = 0; x < canvas.width(); ++x) {
                    const QPoint p = at + QPoint(x, y) - stamp.offset;
                    const QRgb s = canvas.pixel(x, y);
                    if (!clip.contains(p) || qAlpha(s) == 0) continue;
                    const QRgb d = expected.pixel(p);
                    const uint left = 255 - qAlpha(s);
                    auto over = [&](uint sc, uint dc) {
                        const uint t = dc * left;
                        return static_cast<int>(sc + ((t + (t >> 8) + 128) >> 8));
                    };
                    const int alpha = format == QImage::Format_RGB32 ? 255 : over(qAlpha(s), qAlpha(d));
                    expected.setPixel(p, qRgba(over(qRed(s), qRed(d)), over(qGreen(s), qGreen(d)),
                                               over(qBlue(s), qBlue(d)), alpha));
                }
            StampCache::blend(ImagePixels(image), clip, stamp, at);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    ASSERT_EQ(image.pixel(x, y), expected.pixel(x, y))
                        << x << "," << y << " format " << format << " at " << at.x() << " clip " << clip.x() << "," << clip.width();
        }
    }
    // Where the two roundings part (253 * 191 / 255 = 189.502), the painter
    // gives 189.
    QImage dot(1, 1, QImage::Format_ARGB32_Premultiplied);
    dot.fill(qRgba(0, 0, 0, 64));
    QImage byPainter(4, 1, QImage::Format_ARGB32_Premultiplied);
    byPainter.fill(qRgba(253, 253, 253, 255));
    QImage byStamp = byPainter.copy();
    {
        QPainter painter(&byPainter);
        painter.drawImage(1, 0, dot);
    }
    StampCache::blend(ImagePixels(byStamp), byStamp.rect(), StampCache::fromCanvas(dot), QPoint(1, 0));
    EXPECT_EQ(qRed(byPainter.pixel(1, 0)), 189);
    EXPECT_EQ(byStamp, byPainter);
}

}  // namespace vorn
