#pragma once
// Filled and stroked paths, and pictures of repeated shapes, waiting to be
// painted into an image in the order they came, and painted at once in
// bands, across rows or columns, on several threads. A 3-D chart sends
// thousands of small antialiased faces, each filled and outlined, and the
// rasteriser's time grows with the pixels each touches; bands split those
// pixels between cores, while each band paints every shape crossing it in the
// original order, so each pixel sees the same sequence of paints as on one
// painter.

#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <QTransform>

#include "platform/dps/raster/ImagePixels.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/dps/raster/StampCache.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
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
    // A picture from the stamp cache with its top left at at.
    void addPicture(const StampCache::Picture& picture, QPoint at, const QRect& clip);

    BandedPaths() = default;
    ~BandedPaths() { finish(); }
    BandedPaths(const BandedPaths&) = delete;
    BandedPaths& operator=(const BandedPaths&) = delete;

    bool empty() const { return waiting_.shapes.empty(); }
    // Nothing waits and nothing is being painted.
    bool idle() const { return waiting_.shapes.empty() && !run_; }
    std::size_t size() const { return waiting_.shapes.size(); }
    // Paints what is waiting into the pixels of an image (premultiplied
    // ARGB or RGB), through the access its holder grants, and empties the
    // batch; returns when the pixels are there.
    void paint(const ImagePixels& image);
    // Starts painting what is waiting into image and returns at once, the
    // batch empty for more shapes. Until finish, nothing else may touch the
    // image's pixels, and the image must stay.
    void start(const ImagePixels& image);
    // Returns when what start began is painted.
    void finish();
    // What went wrong in bands painted since the last call: each such band
    // is left unpainted.
    std::vector<std::string> takeFailures() { return std::exchange(failures_, {}); }
    // Paints what is waiting on painter, one shape after another, and
    // empties the batch; toLogical maps device pixels to the painter's
    // logical space. The painter's transform, clip and hints are left
    // changed.
    void paint(QPainter& painter, const QTransform& toLogical);

    // The scale the painter measures a pen's width by under transform.
    static double scaleOf(const QTransform& transform);

    // Past this many waiting shapes the batch is painted anyway.
    static constexpr std::size_t limit = 1024;
    // Whether the batch should be started now: a drawing's first batch is
    // kept small, so that the threads begin while the rest is gathered, and
    // each after it twice the one before, up to limit.
    bool full() const { return waiting_.shapes.size() >= batch_; }
    static constexpr std::size_t firstBatch = 128;
    // The work a shape costs, in pixels of its bounds plus what the
    // rasteriser spends on any path or the copy on any picture whatever its
    // size, and the least work a band is given: about what waking a thread
    // costs several times over. Less in all is painted in one band.
    static constexpr double pathWork = 1500;
    static constexpr double pictureWork = 40;
    static constexpr double bandWork = 50000;
    // Less work in all than this is painted by the calling thread at once,
    // more in a single band on another thread.
    static constexpr double soloWork = 20000;
    // What the rasteriser spends on each row of a path whose sides a band
    // of columns cuts off.
    static constexpr double rowWork = 8;
    // No band is made lower (or narrower) than this many rows.
    static constexpr int lowestBand = 32;

private:
    // A stroke whose pen is no wider than a device pixel is a line: the
    // painter draws it a side at a time, each clipped to its device first
    // in floating point, so that clipped to a band's own device a side
    // steps through other pixels. A line is painted on the whole image's
    // pixels, clipped to the band, as painting it alone does.
    enum class Kind : unsigned char { fill, stroke, line, picture };
    // A shape names its matrix, brush, pen or picture by its place in the
    // batch's lists, where shapes in a row that share one share a place:
    // a chart's thousand faces hold a few of each, and the shapes are
    // gathered on the thread that also interprets the drawing.
    struct Shape {
        QPainterPath path;
        QRect clip;    // device pixels
        QRect bounds;  // device pixels the shape may touch, inside clip
        QPoint at;     // of a picture's top left
        std::uint32_t matrix = 0;
        std::uint32_t style = 0;  // the brush, pen or picture
        Kind kind = Kind::fill;
        bool antialias = true;
    };
    struct Batch {
        std::vector<Shape> shapes;
        std::vector<QTransform> matrices;
        std::vector<QBrush> brushes;
        std::vector<QPen> pens;
        std::vector<StampCache::Picture> pictures;
        void clear();
        void swap(Batch& other);
    };
    // The place of value in list, the last one when equal to it.
    template <class T>
    static std::uint32_t placeOf(std::vector<T>& list, const T& value);
    // The device pixels path under transform may touch inside clip, its ink
    // reaching ink pixels past the points; nothing when not finite.
    static QRect reach(const QPainterPath& path, const QTransform& transform, double ink, const QRect& clip);
    // Keeps path under transform, filled or stroked with the brush or pen
    // at place style, its ink reaching ink pixels past its points.
    void keepPath(const QPainterPath& path, const QTransform& transform, std::uint32_t style, Kind kind,
                  bool antialias, const QRect& clip, double ink);
    // Keeps shape, touching touched (never empty), and counts its
    // work: fixedWork and its pixels.
    void keep(Shape shape, const QRect& touched, double fixedWork);
    // Paints those of shapes crossing the device rectangle band on painter,
    // whose device pixels are the image's shifted by band's top left;
    // pixels, when given, is the image painter paints on, for pictures to
    // be blended into.
    // Lines go on whole, the painter of the whole image, when given.
    void paintShapes(QPainter& painter, QImage* pixels, const QRect& band, const QTransform& toLogical, bool ownCopies,
                     const Batch& batch, const std::function<QPainter&()>& whole = {}) const;
    static QPainterPath ownCopy(const QPainterPath& path, bool copy);

    Batch waiting_;
    // Of the shapes waiting: their work, the sums of their widths, of their
    // heights and of their areas, and the pixels they may touch.
    double work_ = 0;
    double wide_ = 0;
    double tall_ = 0;
    double area_ = 0;
    QRect reach_;
    // What start is painting, and the run painting it.
    Batch painting_;
    WorkerPool::Ticket run_;
    std::vector<std::string> failures_;
    std::size_t batch_ = firstBatch;
};

}  // namespace vorn
