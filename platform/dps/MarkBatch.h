#pragma once
// Axis-aligned device-pixel rectangles of one colour and coverage each,
// waiting to be painted in the order they came. Rectangle fills and hairline
// rectangle outlines arrive by the thousand in a chart whose columns are
// thinner than a pixel; painting them one by one through the path
// rasteriser costs far more than the few pixels that stay visible. Source-over
// painting lets a mark be dropped when a later opaque one covers it wholly,
// which leaves every pixel exactly as painting both would.

#include <QColor>
#include <QRect>
#include <QRectF>

#include <cstddef>
#include <cstdint>
#include <vector>

class QImage;
class QPainter;

namespace vorn {

class MarkBatch {
public:
    // A rectangle of whole device pixels in a colour with its alpha.
    void add(const QRect& pixels, QColor color);
    // The band [left, right] x [top, bottom] in device space, each pixel at
    // the share of it the band covers (a box filter), times the colour's
    // alpha; what a one-pixel antialiased line along the band lays down.
    void addCoverage(const QRectF& band, QColor color);

    bool empty() const { return marks_.empty(); }
    std::size_t size() const { return marks_.size(); }
    // Paints what is waiting on painter, whose transform must map device
    // pixels to device pixels, and empties the batch.
    void paint(QPainter& painter);
    // Paints what is waiting straight into the pixels of a 32-bit image
    // (premultiplied ARGB or RGB) inside clip, blending as the painter does,
    // and empties the batch. The painter's own rectangle fill hands tall
    // rectangles to worker threads, which costs more than a thin mark.
    void paint(QImage& image, const QRect& clip);

    // How far back a new opaque mark looks for marks it hides: among the
    // marks starting in each pixel column it spans when it is narrow, else
    // among the latest marks.
    static constexpr std::size_t coverWindow = 96;
    static constexpr int narrow = 32;
    static constexpr int maxColumn = 1 << 15;
    // Past this many waiting marks the batch is painted anyway.
    static constexpr std::size_t limit = 8192;

private:
    struct Mark {
        QRect pixels;
        QColor color;
    };
    void clear();

    std::vector<Mark> marks_;
    // For each device column, the marks whose left edge is in it, oldest
    // first, and the columns that hold any.
    std::vector<std::vector<std::uint32_t>> columns_;
    std::vector<int> touched_;
};

}  // namespace vorn
