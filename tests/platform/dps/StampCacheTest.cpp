// Small repeated shapes copied from cached pictures look as the painter
// paints them, stay inside the clip, and large or new shapes are left to it.

#include "platform/dps/StampCache.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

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

QImage white(QImage::Format format = QImage::Format_ARGB32_Premultiplied) {
    QImage image(80, 60, format);
    image.fill(0xffffffff);
    return image;
}

// The largest difference of any channel over the image.
int mostDiffering(const QImage& a, const QImage& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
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
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setWorldTransform(flip);
                QPainter other(&stamped);
                other.setRenderHint(QPainter::Antialiasing);
                other.setWorldTransform(flip);
                for (int i = 0; i < 40; ++i) {
                    const QPainterPath shape = triangle(QPointF(6 + (i % 8) * 9.25, 8 + (i / 8) * 10.5), 6);
                    const QColor ink = withPen ? Qt::black : colour;
                    if (withPen) {
                        painter.strokePath(shape, pen);
                    } else {
                        painter.fillPath(shape, ink);
                    }
                    const bool copied = cache.paint(stamped, stamped.rect(), shape, flip, ink, withPen);
                    if (!copied) {
                        if (withPen) {
                            other.strokePath(shape, pen);
                        } else {
                            other.fillPath(shape, ink);
                        }
                    }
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

TEST(StampCache, CopiesStayInsideTheClipAndLargeShapesAreLeftToThePainter) {
    QImage image = white();
    StampCache cache;
    const QRect clip(0, 0, 20, 60);
    const QPainterPath across = triangle(QPointF(20, 30), 10);  // half in, half out
    EXPECT_FALSE(cache.paint(image, clip, across, QTransform(), Qt::blue, nullptr));
    EXPECT_TRUE(cache.paint(image, clip, across, QTransform(), Qt::blue, nullptr));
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

    const QPainterPath large = triangle(QPointF(40, 30), StampCache::maxExtent + 2);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(cache.paint(image, image.rect(), large, QTransform(), Qt::blue, nullptr));
    QPainterPath empty;
    EXPECT_FALSE(cache.paint(image, image.rect(), empty, QTransform(), Qt::blue, nullptr));
}

}  // namespace vorn
