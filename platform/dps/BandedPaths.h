#pragma once
// Filled and stroked paths waiting to be painted into an image, in the
// order they came, and painted at once in horizontal bands on several
// threads. A 3-D chart sends thousands of small antialiased faces, each
// filled and outlined, and the rasteriser's time grows with the pixels each
// touches; bands split those pixels between cores, while each band paints
// every shape crossing it in the original order, so each pixel sees the
// same sequence of paints as on one painter.

#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <QTransform>

#include <cstddef>
#include <vector>

class QImage;
class QPainter;

namespace vorn {

class BandedPaths {
public:
    // path under transform (to the image's pixels), filled with brush or
    // stroked with pen, inside the device rectangle clip.
    void addFill(const QPainterPath& path, const QTransform& transform, const QBrush& brush, bool antialias,
                 const QRect& clip);
    void addStroke(const QPainterPath& path, const QTransform& transform, const QPen& pen, bool antialias,
                   const QRect& clip);

    bool empty() const { return shapes_.empty(); }
    std::size_t size() const { return shapes_.size(); }
    // Paints what is waiting into image (premultiplied ARGB or RGB, painted
    // on by nothing else meanwhile) and empties the batch.
    void paint(QImage& image);
    // Paints what is waiting on painter, one shape after another, and
    // empties the batch; toLogical maps device pixels to the painter's
    // logical space. The painter's transform, clip and hints are left
    // changed.
    void paint(QPainter& painter, const QTransform& toLogical);

    // Past this many waiting shapes the batch is painted anyway.
    static constexpr std::size_t limit = 4096;
    // Fewer shapes than this are painted on the calling thread alone.
    static constexpr std::size_t fewest = 32;
    // No band is made lower than this many rows.
    static constexpr int lowestBand = 32;

private:
    struct Shape {
        QPainterPath path;
        QTransform transform;
        QBrush brush;
        QPen pen;
        QRect clip;    // device pixels
        QRect bounds;  // device pixels the shape may touch, inside clip
        bool stroke;
        bool antialias;
    };
    void add(Shape shape, double reach);
    void paintBand(QImage& image, int top, int bottom) const;
    // Paints the shapes crossing rows [top, bottom) on painter, whose
    // device pixels are the image's shifted up by top.
    void paintShapes(QPainter& painter, int top, int bottom, const QTransform& toLogical, bool ownCopies) const;

    std::vector<Shape> shapes_;
};

}  // namespace vorn
