#include "platform/dps/raster/BandedPaths.h"

#include "platform/foundation/WorkerPool.h"
#include "platform/dps/PathGeometry.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace vorn {

void BandedPaths::Batch::clear() {
    shapes.clear();
    matrices.clear();
    brushes.clear();
    pens.clear();
    pictures.clear();
}

void BandedPaths::Batch::swap(Batch& other) {
    shapes.swap(other.shapes);
    matrices.swap(other.matrices);
    brushes.swap(other.brushes);
    pens.swap(other.pens);
    pictures.swap(other.pictures);
}

template <class T>
std::uint32_t BandedPaths::placeOf(std::vector<T>& list, const T& value) {
    if (list.empty() || !(list.back() == value)) list.push_back(value);
    return static_cast<std::uint32_t>(list.size() - 1);
}

void BandedPaths::addFill(const QPainterPath& path, const QTransform& transform, const QBrush& brush, bool antialias,
                          const QRect& clip) {
    keepPath(path, transform, placeOf(waiting_.brushes, brush), Kind::fill, antialias, clip, 0);
}

void BandedPaths::keepPath(const QPainterPath& path, const QTransform& transform, std::uint32_t style, Kind kind,
                           bool antialias, const QRect& clip, double ink) {
    const QRect touched = reach(path, transform, ink, clip);
    if (touched.isEmpty()) return;
    Shape shape;
    shape.path = path;
    shape.clip = clip;
    shape.matrix = placeOf(waiting_.matrices, transform);
    shape.style = style;
    shape.kind = kind;
    shape.antialias = antialias;
    keep(std::move(shape), touched, pathWork);
}

void BandedPaths::addPicture(const StampCache::Picture& picture, QPoint at, const QRect& clip) {
    if (!picture || picture->pixels.empty()) return;
    const QRect touched = QRect(at, QSize(picture->width, picture->height)).intersected(clip);
    if (touched.isEmpty()) return;
    Shape shape;
    shape.clip = clip;
    shape.at = at;
    shape.style = placeOf(waiting_.pictures, picture);
    shape.kind = Kind::picture;
    keep(std::move(shape), touched, pictureWork);
}

void BandedPaths::addStroke(const QPainterPath& path, const QTransform& transform, const QPen& pen, bool antialias,
                            const QRect& clip) {
    // The painter draws a pen no wider than a device pixel as a line of
    // its own (widths as the painter's raster engine measures them).
    const double width = pen.widthF();
    const bool line = width == 0 || (pen.isCosmetic() ? width <= 1 : width * scaleOf(transform) <= 1);
    keepPath(path, transform, placeOf(waiting_.pens, pen), line ? Kind::line : Kind::stroke, antialias, clip,
             strokeInk(pen, transform));
}

double BandedPaths::scaleOf(const QTransform& transform) {
    if (transform.type() <= QTransform::TxTranslate) return 1;
    if (transform.type() == QTransform::TxScale) return std::max(std::fabs(transform.m11()), std::fabs(transform.m22()));
    const double x = transform.m11() * transform.m11() + transform.m21() * transform.m21();
    const double y = transform.m12() * transform.m12() + transform.m22() * transform.m22();
    return std::sqrt(std::max(x, y));
}

QRect BandedPaths::reach(const QPainterPath& path, const QTransform& transform, double ink, const QRect& clip) {
    // In numbers rather than rectangles: this runs for every shape on the
    // thread that interprets the drawing.
    const QRectF points = path.controlPointRect();
    double left, right, top, bottom;
    if (transform.type() <= QTransform::TxScale) {
        left = points.left() * transform.m11() + transform.dx();
        right = points.right() * transform.m11() + transform.dx();
        top = points.top() * transform.m22() + transform.dy();
        bottom = points.bottom() * transform.m22() + transform.dy();
        if (right < left) std::swap(left, right);
        if (bottom < top) std::swap(top, bottom);
    } else {
        const QRectF box = transform.mapRect(points);
        left = box.left();
        right = box.right();
        top = box.top();
        bottom = box.bottom();
    }
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom) ||
        !std::isfinite(ink))
        return QRect();
    const double spill = ink + 2;
    // Cut to the clip before rounding out to whole pixels, so that no
    // coordinate far outside reaches an int.
    const double x0 = std::floor(std::max(left - spill, double(clip.left())));
    const double x1 = std::ceil(std::min(right + spill, double(clip.right()) + 1));
    const double y0 = std::floor(std::max(top - spill, double(clip.top())));
    const double y1 = std::ceil(std::min(bottom + spill, double(clip.bottom()) + 1));
    if (x1 <= x0 || y1 <= y0) return QRect();
    return QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
}

void BandedPaths::keep(Shape shape, const QRect& touched, double fixedWork) {
    shape.bounds = touched;
    waiting_.shapes.push_back(std::move(shape));
    work_ += fixedWork + static_cast<double>(touched.width()) * touched.height();
    wide_ += touched.width();
    tall_ += touched.height();
    area_ += static_cast<double>(touched.width()) * touched.height();
    reach_ |= touched;
}

QPainterPath BandedPaths::ownCopy(const QPainterPath& path, bool copy) {
    QPainterPath own = path;
    if (copy && own.elementCount() > 0) {
        // Each band reads the path through its own copy: the painter keeps a
        // converted form inside the path's shared data, which two threads
        // must not build at once.
        const QPainterPath::Element e = own.elementAt(0);
        own.setElementPositionAt(0, e.x, e.y);
    }
    return own;
}

namespace {

// What a painter of a band was last set up with. Its world is set up again
// only when a shape's matrix differs from the one before it (most share
// one) or the clip needed the logical one.
struct Setting {
    QRect clip;
    bool clipped = false;
    int hint = -1;
    std::uint32_t matrix = 0;
    bool inMatrix = false;

    // Sets painter up for a shape: its clip inside band, its antialiasing
    // and its matrix, then toLogical.
    void apply(QPainter& painter, const QRect& shapeClip, const QRect& band, bool antialias, std::uint32_t shapeMatrix,
               const QTransform& matrix, const QTransform& toLogical) {
        if (!clipped || shapeClip != clip) {
            painter.setWorldTransform(toLogical);
            painter.setClipRect(shapeClip.intersected(band));
            clip = shapeClip;
            clipped = true;
            inMatrix = false;
        }
        if (hint != int(antialias)) {
            painter.setRenderHint(QPainter::Antialiasing, antialias);
            hint = int(antialias);
        }
        if (!inMatrix || shapeMatrix != this->matrix) {
            painter.setWorldTransform(matrix * toLogical);
            this->matrix = shapeMatrix;
            inMatrix = true;
        }
    }
};

}  // namespace

void BandedPaths::paintShapes(QPainter& painter, QImage* pixels, const QRect& mine, const QTransform& toLogical,
                              bool ownCopies, const Batch& batch, const std::function<QPainter&()>& whole) const {
    // The band's painter, and the whole image's for lines.
    Setting onBand, onWhole;
    for (const Shape& s : batch.shapes) {
        if (!s.bounds.intersects(mine)) continue;
        if (s.kind == Kind::picture) {
            const StampCache::Stamp& picture = *batch.pictures[s.style];
            if (pixels) {
                // The painter writes straight into these pixels too, so
                // blending beside it keeps the order.
                StampCache::blend(ImagePixels(*pixels), s.clip.intersected(mine).translated(-mine.topLeft()), picture,
                                  s.at - mine.topLeft());
            } else {
                QImage canvas(picture.width, picture.height, QImage::Format_ARGB32_Premultiplied);
                canvas.fill(0);
                StampCache::blend(ImagePixels(canvas), canvas.rect(), picture, QPoint(0, 0));
                painter.setWorldTransform(toLogical);
                painter.setClipRect(s.clip.intersected(mine));
                painter.drawImage(s.at, canvas);
                onBand.clipped = false;
            }
            continue;
        }
        const QPainterPath own = ownCopy(s.path, ownCopies);
        if (s.kind == Kind::line && whole) {
            QPainter& on = whole();
            onWhole.apply(on, s.clip, mine, s.antialias, s.matrix, batch.matrices[s.matrix], QTransform());
            on.strokePath(own, batch.pens[s.style]);
            continue;
        }
        onBand.apply(painter, s.clip, mine, s.antialias, s.matrix, batch.matrices[s.matrix], toLogical);
        if (s.kind != Kind::fill) {
            painter.strokePath(own, batch.pens[s.style]);
        } else {
            painter.fillPath(own, batch.brushes[s.style]);
        }
    }
}

void BandedPaths::paint(QPainter& painter, const QTransform& toLogical) {
    finish();
    const int far = std::numeric_limits<int>::max() / 4;
    paintShapes(painter, nullptr, QRect(-far, -far, 2 * far, 2 * far), toLogical, false, waiting_);
    waiting_.clear();
    batch_ = firstBatch;
    work_ = wide_ = tall_ = area_ = 0;
    reach_ = QRect();
}

void BandedPaths::paint(const ImagePixels& image) {
    start(image);
    finish();
    batch_ = firstBatch;
}

void BandedPaths::start(const ImagePixels& image) {
    finish();
    if (waiting_.shapes.empty()) return;
    const QRect reach = reach_ & QRect(0, 0, image.width, image.height);
    const double work = work_, wide = wide_, tall = tall_, area = area_;
    const double count = static_cast<double>(waiting_.shapes.size());
    painting_.swap(waiting_);
    batch_ = std::min(batch_ * 2, limit);
    work_ = wide_ = tall_ = area_ = 0;
    reach_ = QRect();
    if (reach.isEmpty()) {
        painting_.clear();
        return;
    }
    WorkerPool& workers = WorkerPool::shared();
    // A band is worth a thread only with enough work in it to outweigh
    // waking one; twice as many as there are threads, so that a band
    // crowded with shapes does not hold up the rest.
    auto bandsOver = [&](int extent) {
        return std::clamp<std::size_t>(
            std::min(static_cast<std::size_t>(extent / lowestBand), static_cast<std::size_t>(work / bandWork)), 1,
            workers.width() * 2);
    };
    // Bands across whichever way costs less: a band pays the rasteriser's
    // setup again for every shape crossing it, and a band of columns also
    // each row of the shape, which the rasteriser walks though it paints
    // only the band's part; a chart's bars stand tall and narrow, while
    // its ribbons and walls do not. Of bands of one size, a shape crosses
    // about one more than its extent over theirs.
    const double rowBands = static_cast<double>(bandsOver(reach.height()));
    const double columnBands = static_cast<double>(bandsOver(reach.width()));
    const double byRows = pathWork * (count + rowBands * tall / reach.height());
    const double byColumns =
        pathWork * (count + columnBands * wide / reach.width()) + rowWork * (tall + columnBands * area / reach.width());
    const bool columns = byColumns < byRows;
    const int extent = columns ? reach.width() : reach.height();
    const std::size_t bands = columns ? static_cast<std::size_t>(columnBands) : static_cast<std::size_t>(rowBands);
    // The bands write through the pixels granted, never through the image
    // object (whose painter is still active on it).
    uchar* bits = image.bits;
    const qsizetype stride = image.stride;
    const int width = image.width, height = image.height;
    const QImage::Format format = image.format();
    auto paintBand = [this, bits, width, height, stride, format, reach, columns, extent, bands](std::size_t i,
                                                                                                bool ownCopies) {
        const int from = static_cast<int>(static_cast<std::size_t>(extent) * i / bands);
        const int to = static_cast<int>(static_cast<std::size_t>(extent) * (i + 1) / bands);
        if (to <= from) return;
        const QRect band = columns ? QRect(reach.left() + from, reach.top(), to - from, reach.height())
                                   : QRect(reach.left(), reach.top() + from, reach.width(), to - from);
        QImage pixels(bits + static_cast<qsizetype>(band.top()) * stride + band.left() * qsizetype(sizeof(QRgb)),
                      band.width(), band.height(), stride, format);
        QPainter painter(&pixels);
        // Lines go on the whole image's pixels, clipped to the band (see
        // Kind::line), made only when one comes.
        QImage whole;
        std::optional<QPainter> onWhole;
        auto wholePainter = [&]() -> QPainter& {
            if (!onWhole) {
                whole = QImage(bits, width, height, stride, format);
                onWhole.emplace(&whole);
            }
            return *onWhole;
        };
        paintShapes(painter, &pixels, band, QTransform::fromTranslate(-band.left(), -band.top()), ownCopies, painting_,
                    wholePainter);
    };
    if (bands == 1 && work < soloWork) {
        // Too few shapes to be worth handing to another thread.
        paintBand(0, false);
        painting_.clear();
        return;
    }
    // A batch too small to split still goes to a thread of its own: the
    // calling thread interprets the rest of the drawing meanwhile, and is
    // the one a chart of many small shapes waits on.
    run_ = workers.start(bands, [paintBand](std::size_t i) { paintBand(i, true); });
}

void BandedPaths::finish() {
    if (!run_) return;
    if (std::string failure = WorkerPool::shared().wait(run_); !failure.empty())
        failures_.push_back(std::move(failure));
    run_.reset();
    painting_.clear();
}

}  // namespace vorn
