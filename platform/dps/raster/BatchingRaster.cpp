#include "platform/dps/raster/BatchingRaster.h"

#include "platform/dps/LinePath.h"
#include "platform/dps/PostScriptError.h"

#include <cmath>

namespace vorn {

namespace {

// How often a shape must come ("comings": requests to paint the same shape
// in the same colour and pen at the same quarter-pixel phase), while others
// wait in bands, before it is made into a picture.
constexpr int busyComings = 4;

template <class... Numbers>
void checkFinite(Numbers... values) {
    if (!(std::isfinite(values) && ...)) throw PostScriptError("undefinedresult");
}

// QTransform::mapRect under a matrix that only scales and moves, inline:
// the same sums in the same order, for the rectangles marks are made of by
// the ten thousand.
inline QRectF scaledRect(const QTransform& t, const QRectF& r) {
    double x = t.m11() * r.x() + t.dx();
    double y = t.m22() * r.y() + t.dy();
    double w = t.m11() * r.width();
    double h = t.m22() * r.height();
    if (w < 0) {
        w = -w;
        x -= w;
    }
    if (h < 0) {
        h = -h;
        y -= h;
    }
    return QRectF(x, y, w, h);
}

}  // namespace

BatchingRaster::BatchingRaster(RasterTarget& target, RasterHost& host) : PlainRaster(target, host) {
    stamps_.setPairing(true);
    // With shapes waiting in bands, pictures join them, so that each keeps
    // its place among them; else a picture is blended at once, which costs
    // less than keeping it.
    stamps_.setSink([this](const StampCache::Picture& picture, const ImagePixels& image, const QRect& clip, QPoint at) {
        layPicture(picture, image, clip, at);
    });
}

void BatchingRaster::layPicture(const StampCache::Picture& picture, const ImagePixels& image, const QRect& clip,
                                QPoint at) {
    if (paths_.idle()) {
        StampCache::blend(image, clip, *picture, at);
        return;
    }
    paths_.addPicture(picture, at, clip);
    if (paths_.size() >= BandedPaths::limit) startPaths();
}

void BatchingRaster::paintWaiting() {
    stamps_.flush();
    paintPaths();
    paintMarks();
}

std::vector<std::string> BatchingRaster::takePaintFailures() {
    std::vector<std::string> failures = paths_.takeFailures();
    for (std::string& failure : marks_.takeFailures()) failures.push_back(std::move(failure));
    return failures;
}

bool BatchingRaster::mayWait() const {
    const QPainter* painter = target_.painter;
    return target_.batchable && target_.state->pattern == 0 &&
           painter->compositionMode() == QPainter::CompositionMode_SourceOver && painter->opacity() == 1.0;
}

void BatchingRaster::startPaths() {
    if (target_.imageReachable()) {
        paths_.start(target_.pixels);
    } else {
        paintPaths();
    }
}

void BatchingRaster::paintPaths() {
    if (paths_.empty()) {
        paths_.finish();
        return;
    }
    if (target_.imageReachable()) {
        paths_.paint(target_.pixels);
        return;
    }
    // Something copied the image since the painter began: the painter
    // itself paints what waits, one shape after another.
    const double ratio = target_.devicePixelRatio;
    paths_.paint(*target_.painter, QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
    target_.painter->setWorldTransform(target_.base);
    target_.hints = -1;
    target_.clipDirty = true;
}

void BatchingRaster::paintMarks() {
    if (marks_.empty() && !marks_.paintsIntoAnImage()) return;
    paths_.finish();
    // Straight into the image's pixels when nothing has copied it since
    // the painter began and the clip is a known rectangle; the painter
    // itself is left as it is.
    if (target_.imageReachable() && marks_.paintsIntoAnImage()) {
        marks_.paint();
        return;
    }
    if (target_.imageReachable() && target_.deviceClipKnown) {
        marks_.paint(target_.pixels, target_.deviceClip);
        return;
    }
    // Marks that went into runs for an image since copied go down through
    // the painter as those runs.
    QPainter* painter = target_.painter;
    const double ratio = target_.devicePixelRatio;
    painter->setWorldTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
    if (target_.hints != 0) {
        painter->setRenderHint(QPainter::Antialiasing, false);
        target_.hints = 0;
    }
    marks_.paint(*painter);
    painter->setWorldTransform(target_.base);
}

void BatchingRaster::readyForMarks() {
    // Pictures and shapes waiting came before these marks.
    stamps_.flush();
    if (target_.clipDirty) {
        paintWaiting();
        host_.applyClip();
    }
    paintPaths();
    markInto();
}

void BatchingRaster::markInto() {
    const bool direct = target_.imageReachable() && target_.deviceClipKnown;
    if (direct && marks_.paintsInto(target_.pixels, target_.deviceClip)) return;
    if (marks_.paintsIntoAnImage() || (direct && !marks_.empty())) paintMarks();
    if (direct) marks_.paintInto(target_.pixels, target_.deviceClip);
}

void BatchingRaster::fillPath() {
    if (!stamped(nullptr) && !queued(host_.builtPath(), nullptr, target_.toDevice)) PlainRaster::fillPath();
}

void BatchingRaster::strokePath(const QPen& pen) {
    if (!markUprightStroke(pen) && !stamped(&pen) && !queued(host_.builtPath(), &pen, target_.toDevice))
        PlainRaster::strokePath(pen);
}

void BatchingRaster::strokeUserPath(const QPainterPath& user, const QPen& pen, const QTransform& userToBase) {
    if (!queued(user, &pen, userToBase * target_.toDevice)) PlainRaster::strokeUserPath(user, pen, userToBase);
}

bool BatchingRaster::stamped(const QPen* pen) {
    if (!mayWait() || !target_.antialias || !target_.imageReachable()) return false;
    // A picture waiting may pair with this one; marks go first, as they
    // came before it.
    paintMarks();
    if (target_.clipDirty) host_.applyClip();
    if (!target_.deviceClipKnown) {
        stamps_.flush();
        return false;
    }
    // While shapes wait in bands, a new picture costs this thread more than
    // the bands spend painting the shape beside the rest, unless the shape
    // keeps coming: a marker does by the thousand, a face of a 3-D chart
    // (drawn by its two or three neighbours) does not.
    const int comings = paths_.idle() ? 2 : busyComings;
    const GraphicsState& state = *target_.state;
    if (!state.path.inlined)
        return stamps_.paint(target_.pixels, target_.deviceClip, host_.builtPath(), target_.toDevice, state.color, pen,
                             comings);
    // The cache reads the elements; the path itself is built only for a
    // new picture.
    int count = 0;
    const QPainterPath::Element* elements = host_.inlineElements(count);
    const StampCache::Shape shape{elements, count, Qt::WindingFill,
                                  [](const void* host) -> const QPainterPath& {
                                      return static_cast<const RasterHost*>(host)->builtPath();
                                  },
                                  &host_};
    return stamps_.paint(target_.pixels, target_.deviceClip, shape, target_.toDevice, state.color, pen, comings);
}

bool BatchingRaster::queued(const QPainterPath& path, const QPen* pen, const QTransform& toDevice) {
    if (!mayWait() || !target_.imageReachable()) return false;
    // A band clips the painter, and the painter rounds the shade of a pen
    // thinner than a device pixel one way clipped and another not.
    if (pen && pen->widthF() > 0 && !pen->isCosmetic() && pen->widthF() * BandedPaths::scaleOf(toDevice) < 1)
        return false;
    // Each waiting shape keeps its own clip; the marks are painted within
    // the clip of the moment.
    if (target_.clipDirty) {
        paintMarks();
        host_.applyClip();
    }
    if (!target_.deviceClipKnown) return false;
    // What waits elsewhere came before this shape.
    stamps_.flush();
    paintMarks();
    if (pen) {
        paths_.addStroke(path, toDevice, *pen, target_.antialias, target_.deviceClip);
    } else {
        // A brush is made only when the colour changes: shapes share it.
        const QColor& color = target_.state->color;
        if (fillBrush_.color() != color) fillBrush_ = QBrush(color);
        paths_.addFill(path, toDevice, fillBrush_, target_.antialias, target_.deviceClip);
    }
    // A full batch is painted while the next one is gathered.
    if (paths_.full()) startPaths();
    return true;
}

void BatchingRaster::fillRects(const double* rects, std::size_t count) {
    const QTransform& m = target_.state->ctm;
    if (!mayWait() || m.m12() != 0 || m.m21() != 0) {
        PlainRaster::fillRects(rects, count);
        return;
    }
    markRectFill(rects, count, target_.state->color.rgba(), false);
}

bool BatchingRaster::strokeRects(const double* rects, std::size_t count) {
    return markRectStroke(rects, count, false);
}

bool BatchingRaster::fillAndStrokeRects(QColor fill, const double* rects, std::size_t count, const double* outline,
                                        bool& outlineLeft) {
    // The fill and the outline wait as marks in the same state but for the
    // colour, which leaves mayWait as it is when both are plain colours.
    if (!mayWait()) return false;
    readyForMarks();
    markRectFill(rects, count, fill.rgba(), true);
    // Painted at the limit, the marks are readied again for the outline.
    const bool painted = marks_.size() > MarkBatch::limit;
    if (painted) paintWaiting();
    outlineLeft = !markRectStroke(outline, 1, !painted);
    if (!outlineLeft && !painted && marks_.size() > MarkBatch::limit) paintWaiting();
    return true;
}

void BatchingRaster::markRectFill(const double* rects, std::size_t count, QRgb color, bool ready) {
    const QTransform& m = target_.state->ctm;
    if (!ready) readyForMarks();
    const QTransform& toDevice = target_.toDevice;
    for (std::size_t i = 0; i < count; ++i) {
        const double* r = rects + 4 * i;
        if (!std::isfinite(r[0]) || !std::isfinite(r[1]) || !std::isfinite(r[2]) || !std::isfinite(r[3]))
            throw PostScriptError("undefinedresult");
        QRectF box = QRectF(r[0] * m.m11() + m.dx(), r[1] * m.m22() + m.dy(), r[2] * m.m11(), r[3] * m.m22())
                         .normalized();
        // As the painter's aliased rectangle fill: a strip thinner than a
        // pixel is widened to the pixel it starts in, then the edges round
        // to the nearest pixel boundary.
        if (box.width() > 0 && box.width() < 1) box = QRectF(std::floor(box.left()), box.top(), 1, box.height());
        if (box.height() > 0 && box.height() < 1) box = QRectF(box.left(), std::floor(box.top()), box.width(), 1);
        // Far past any image the rectangle is cut back, so its edges round
        // to ints.
        constexpr double far = 1 << 28;
        const QRectF d = scaledRect(toDevice, box).intersected(QRectF(-far, -far, 2 * far, 2 * far));
        if (d.isEmpty()) continue;
        const int x1 = qRound(d.left()), x2 = qRound(d.right()), y1 = qRound(d.top()), y2 = qRound(d.bottom());
        if (x2 > x1 && y2 > y1) marks_.add(QRect(x1, y1, x2 - x1, y2 - y1), color);
    }
    if (!ready && marks_.size() > MarkBatch::limit) paintWaiting();
}

bool BatchingRaster::markRectStroke(const double* rects, std::size_t count, bool ready) {
    const GraphicsState& state = *target_.state;
    const QTransform& m = state.ctm;
    if ((!ready && !mayWait()) || !target_.antialias || m.m12() != 0 || m.m21() != 0) return false;
    // The engine strokes the path in base space with the width scaled by
    // the matrix when it scales evenly (else in user space, left to it),
    // and the painter draws a pen of no width or of one device pixel as a
    // one-pixel line, each side on its own: the marks lay exactly that. A
    // wider pen is filled as its outline, and a thinner one has its shade
    // scaled, rounded one way with the painter clipped and another
    // without; both are left to the painter.
    if (std::fabs(m.m11() - m.m22()) >= 1e-9) return false;
    const QTransform& toDevice = target_.toDevice;
    const double penWidth = state.lineWidth != 0 ? state.lineWidth * std::sqrt(std::fabs(m.determinant())) : 0;
    // The painter's scale of the pen, which must scale both ways alike.
    const double sx = std::fabs(toDevice.m11()), sy = std::fabs(toDevice.m22());
    const double scale = BandedPaths::scaleOf(toDevice);
    if (penWidth != 0) {
        if (toDevice.type() > QTransform::TxTranslate && !qFuzzyCompare(sx, sy)) return false;
        if (!(penWidth * scale <= 1) || static_cast<int>(256 * penWidth * scale) < 256) return false;
    }
    // The corners as the engine's path holds them, then as the painter
    // maps them.
    auto corners = [&](const double* r, QPointF& from, QPointF& to) {
        from = toDevice.map(QPointF(m.m11() * r[0] + m.dx(), m.m22() * r[1] + m.dy()));
        to = toDevice.map(QPointF(m.m11() * (r[0] + r[2]) + m.dx(), m.m22() * (r[1] + r[3]) + m.dy()));
    };
    for (std::size_t i = 0; i < count; ++i) {
        const double* r = rects + 4 * i;
        checkFinite(r[0], r[1], r[2], r[3]);
        QPointF from, to;
        corners(r, from, to);
        if (!MarkBatch::outlinable(from, to)) return false;
    }
    if (!ready) readyForMarks();
    // Only marks going straight into the image are laid as the painter's.
    if (!marks_.paintsIntoAnImage()) return false;
    const QRgb color = state.color.rgba64().premultiplied().toArgb32();
    for (std::size_t i = 0; i < count; ++i) {
        QPointF from, to;
        corners(rects + 4 * i, from, to);
        marks_.addOutline(from, to, color);
    }
    if (!ready && marks_.size() > MarkBatch::limit) paintWaiting();
    return true;
}

bool BatchingRaster::markUprightStroke(const QPen& pen) {
    // Stroked whole, a path of many short lines side by side is painted by
    // one thread; beside the marks each stripe of columns strokes its own.
    constexpr int fewest = 256;
    const CurrentPath& current = target_.state->path;
    // A path kept inline is far shorter.
    if (current.inlined || !mayWait()) return false;
    bool ordered = false;
    if (const std::shared_ptr<LinePath>& lines = current.lines) {
        lines->bring();
        if (lines->count < 2 * fewest || !MarkBatch::upright(lines->elements.data(), lines->count, &ordered))
            return false;
    } else if (host_.builtPath().elementCount() < 2 * fewest || !MarkBatch::upright(host_.builtPath(), &ordered)) {
        return false;
    }
    readyForMarks();
    if (!marks_.paintsIntoAnImage()) return false;
    if (const std::shared_ptr<LinePath>& lines = current.lines) {
        // Read where it is: the stripes build their own lines from it.
        marks_.addUprightStroke(std::shared_ptr<const QPainterPath::Element>(lines, lines->elements.data()),
                                lines->count, target_.toDevice, pen, target_.antialias, ordered);
    } else {
        marks_.addUprightStroke(host_.builtPath(), target_.toDevice, pen, target_.antialias, ordered);
    }
    if (marks_.size() > MarkBatch::limit) paintWaiting();
    return true;
}

}  // namespace vorn
