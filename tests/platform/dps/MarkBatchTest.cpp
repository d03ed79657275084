// Marks composited per pixel column come out as painting each through the
// painter does, over any backdrop, in the order they came, inside the clip.

#include "platform/dps/MarkBatch.h"

#include "platform/dps/BosBuilder.h"
#include "platform/dps/PainterContext.h"
#include "platform/dps/SystemNames.h"
#include "tests/platform/dps/ImageDifference.h"

#include <QImage>
#include <QPainter>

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
    bool join = false;  // laid down as the second side of a thin outline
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

QImage byBatch(QImage image, const std::vector<Mark>& marks, const QRect& clip) {
    MarkBatch batch;
    for (const Mark& m : marks) {
        if (m.join)
            batch.addCoverage(QRectF(m.pixels), m.color, true);
        else
            batch.add(m.pixels, m.color);
    }
    batch.paint(image, clip);
    EXPECT_TRUE(batch.empty());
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
        // Joined where nothing between touches their pixels, kept apart
        // where something does.
        {"partial marks of one colour on the same pixels",
         {{QRect(6, 4, 1, 20), faint}, {QRect(7, 4, 1, 20), half}, {QRect(6, 4, 1, 20), QColor(10, 180, 90, 200), true},
          {QRect(6, 10, 1, 3), half}, {QRect(6, 4, 1, 20), faint, true}},
         QRect(0, 0, 48, 40)},
        {"columns thinner than a pixel", denseColumns(), QRect(0, 0, 48, 40)},
    };
    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        const QImage under = backdrop(format);
        for (const Case& t : cases) {
            const QImage want = byPainter(under, t.marks, t.clip);
            const QImage got = byBatch(under, t.marks, t.clip);
            // Rounding once per run in place of once per mark moves a
            // channel a level or two.
            EXPECT_LE(mostDiffering(want, got), 2) << t.what << ", format " << format;
        }
    }
}

TEST(MarkBatch, BandsFarPastTheImageAreCutToIt) {
    QImage image(16, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xffffffff);
    MarkBatch batch;
    batch.addCoverage(QRectF(QPointF(-1e12, 3), QPointF(1e12, 4)), QColor(0, 0, 0));
    batch.addCoverage(QRectF(QPointF(2, -1e15), QPointF(3, -1e14)), QColor(0, 0, 0));
    batch.addCoverage(QRectF(QPointF(std::nan(""), 0), QPointF(4, 4)), QColor(0, 0, 0));
    batch.paint(image, image.rect());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            EXPECT_EQ(image.pixel(x, y), y == 3 ? 0xff000000u : 0xffffffffu) << x << "," << y;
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

}  // namespace vorn
