// Paths painted in bands on several threads come out as one painter paints
// them in turn: overlapping translucent shapes keep their order, clips and
// antialiasing stay each shape's own, and the pool runs every job once.

#include "platform/dps/raster/BandedPaths.h"
#include "platform/dps/raster/StampCache.h"
#include "tests/platform/dps/ImageDifference.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace vorn {

namespace {

struct Face {
    QPainterPath path;
    QColor colour;
    bool stroke;
    bool antialias;
    QRect clip;
};

// Quadrilaterals big enough to cross several bands, half of them
// translucent, some stroked, some clipped, one with a point far outside;
// as tall or as wide as the sizes say, so that the bands are cut across
// rows or across columns.
std::vector<Face> faces(int count, double widest, double tallest) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(-20, 420), y(-20, 320), wide(3, widest), tall(3, tallest);
    std::vector<Face> out;
    for (int i = 0; i < count; ++i) {
        const double left = x(random), top = y(random), w = wide(random), h = tall(random);
        QPainterPath p;
        p.moveTo(left, top);
        p.lineTo(left + w, top + h / 5);
        p.lineTo(left + w * 0.8, top + h);
        p.lineTo(left - w / 7, top + h * 0.7);
        p.closeSubpath();
        if (i == 5) p.lineTo(1e6, 1e6);
        const QColor colour = QColor::fromHsv((i * 37) % 360, 200, 220, i % 2 ? 255 : 120);
        const QRect clip = i % 5 == 0 ? QRect(40, 30, 300, 200) : QRect(0, 0, 400, 300);
        out.push_back({p, colour, i % 3 == 0, i % 7 != 0, clip});
    }
    return out;
}

}  // namespace

TEST(BandedPaths, PaintsAsOnePainterInTurn) {
    const QTransform flip(1, 0, 0, -1, 0, 300);
    struct Case {
        double widest, tallest;
        QImage::Format format;
        // The pen of the stroked ones: a wide one is filled as its outline,
        // one of a pixel or none drawn as a line a side at a time.
        double pen = 1.5;
    };
    for (const Case& c : {Case{160, 160, QImage::Format_ARGB32_Premultiplied}, Case{160, 160, QImage::Format_RGB32},
                          Case{20, 250, QImage::Format_ARGB32_Premultiplied}, Case{300, 15, QImage::Format_RGB32},
                          Case{160, 160, QImage::Format_ARGB32_Premultiplied, 1},
                          Case{20, 250, QImage::Format_RGB32, 0}, Case{300, 15, QImage::Format_RGB32, 1}}) {
        const std::vector<Face> shapes = faces(300, c.widest, c.tallest);
        const QImage::Format format = c.format;
        QImage direct(400, 300, format), banded(400, 300, format);
        direct.fill(0x00000000);
        banded.fill(0x00000000);
        {
            QPainter painter(&direct);
            for (const Face& f : shapes) {
                painter.setClipRect(f.clip);
                painter.setRenderHint(QPainter::Antialiasing, f.antialias);
                painter.setWorldTransform(flip);
                if (f.stroke) {
                    painter.strokePath(f.path, QPen(f.colour, c.pen));
                } else {
                    painter.fillPath(f.path, f.colour);
                }
                painter.resetTransform();
            }
        }
        BandedPaths batch;
        auto queue = [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i) {
                const Face& f = shapes[i];
                if (f.stroke) {
                    batch.addStroke(f.path, flip, QPen(f.colour, c.pen), f.antialias, f.clip);
                } else {
                    batch.addFill(f.path, flip, QBrush(f.colour), f.antialias, f.clip);
                }
            }
        };
        // The first half is painted while the second is gathered.
        queue(0, shapes.size() / 2);
        batch.start(ImagePixels(banded));
        EXPECT_TRUE(batch.empty());
        queue(shapes.size() / 2, shapes.size());
        batch.paint(ImagePixels(banded));
        EXPECT_TRUE(batch.empty());
        // Integer shifts leave the rasteriser's coverage as it was, up to
        // the rounding of a coordinate now and then; lines are drawn on the
        // whole image, and so exactly.
        EXPECT_LE(mostDiffering(direct, banded), c.pen > 1 ? 2 : 0)
            << "format " << int(format) << " size " << c.widest << "x" << c.tallest << " pen " << c.pen;

        // On a painter, one shape after another, when the image cannot be
        // written directly.
        QImage onPainter(400, 300, format);
        onPainter.fill(0x00000000);
        queue(0, shapes.size());
        {
            QPainter painter(&onPainter);
            batch.paint(painter, QTransform());
        }
        EXPECT_TRUE(batch.empty());
        EXPECT_EQ(mostDiffering(direct, onPainter), 0)
            << "format " << int(format) << " size " << c.widest << "x" << c.tallest;
    }
}

TEST(BandedPaths, ShapesAreKeptOnlyWhereTheirInkCanReachTheClip) {
    BandedPaths batch;
    const QRect clip(0, 0, 100, 100);
    QPainterPath outside;
    outside.addRect(500, 500, 10, 10);
    batch.addFill(outside, QTransform(), QBrush(Qt::red), true, clip);
    QPainterPath line;
    line.moveTo(104, 10);
    line.lineTo(104, 90);
    batch.addStroke(line, QTransform(), QPen(Qt::red, 1), true, clip);
    EXPECT_TRUE(batch.empty());
    // A wide pen reaches back into the clip, and so does a scaled one.
    batch.addStroke(line, QTransform(), QPen(Qt::red, 12), true, clip);
    EXPECT_EQ(batch.size(), 1u);
    batch.addStroke(line, QTransform::fromScale(1, 1), QPen(Qt::red, 1), true, clip);
    EXPECT_EQ(batch.size(), 1u);
    QPainterPath near;
    near.moveTo(52, 5);
    near.lineTo(52, 45);
    batch.addStroke(near, QTransform::fromScale(2, 2), QPen(Qt::red, 6), true, clip);
    EXPECT_EQ(batch.size(), 2u);

    QImage image(120, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xffffffff);
    batch.paint(ImagePixels(image));
    EXPECT_NE(image.pixel(99, 50), 0xffffffffu) << "the wide line's ink inside the clip";
    EXPECT_EQ(image.pixel(104, 50), 0xffffffffu) << "nothing outside the clip";
}

// A picture of a shape laid down between two fills stays between them,
// on a band boundary too, and through a painter.
TEST(BandedPaths, PicturesKeepTheirPlaceAmongShapes) {
    // Left half opaque blue, right half half-covered blue.
    QImage canvas(40, 40, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(0x80000080u);
    for (int row = 0; row < 40; ++row)
        for (int x = 0; x < 20; ++x) canvas.setPixel(x, row, 0xff0000ffu);
    auto picture = std::make_shared<StampCache::Stamp>(StampCache::fromCanvas(canvas));
    const QRect clip(0, 0, 400, 300);
    QPainterPath under, over;
    under.addRect(0, 0, 400, 300);
    over.addRect(50, 20, 300, 260);
    const QColor red(230, 20, 20), green(20, 200, 40, 100);
    for (const QPoint at : {QPoint(100, 130), QPoint(100, 3), QPoint(380, 290)}) {
        QImage direct(400, 300, QImage::Format_ARGB32_Premultiplied);
        direct.fill(0xffffffff);
        {
            QPainter painter(&direct);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(under, red);
            StampCache::blend(ImagePixels(direct), clip, *picture, at);
            painter.fillPath(over, green);
        }
        QImage banded(400, 300, QImage::Format_ARGB32_Premultiplied), onPainter = banded;
        banded.fill(0xffffffff);
        onPainter.fill(0xffffffff);
        BandedPaths batch;
        auto queue = [&] {
            batch.addFill(under, QTransform(), QBrush(red), true, clip);
            batch.addPicture(picture, at, clip);
            batch.addFill(over, QTransform(), QBrush(green), true, clip);
        };
        queue();
        batch.paint(ImagePixels(banded));
        EXPECT_LE(mostDiffering(direct, banded), 1) << at.x() << "," << at.y();
        queue();
        {
            QPainter painter(&onPainter);
            batch.paint(painter, QTransform());
        }
        EXPECT_LE(mostDiffering(direct, onPainter), 1) << at.x() << "," << at.y();
    }
}

}  // namespace vorn
