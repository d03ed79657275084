#include "platform/dps/PaintEngine.h"

#include "platform/dps/PathGeometry.h"
#include "platform/dps/PatternTiles.h"
#include "platform/dps/PostScriptError.h"

#include <QImage>
#include <QPaintEngine>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

QPainterPath emptyPath() {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    return path;
}

bool isFiniteNumber(double v) { return std::isfinite(v); }

// Without building a list: the operators of every path check their numbers.
template <class... Numbers>
void checkFinite(Numbers... values) {
    if (!(isFiniteNumber(values) && ...)) throw PostScriptError("undefinedresult");
}

// How often a shape must come, while others wait in bands, before it is
// made into a picture.
constexpr int busyComings = 4;

double channel(double v) { return std::clamp(isFiniteNumber(v) ? v : 0.0, 0.0, 1.0); }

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

} // namespace

PaintEngine::PaintEngine(QPainter* painter) : painter_(painter) {
    base_ = painter->worldTransform();
    baseClipped_ = painter->hasClipping();
    if (baseClipped_) baseClip_ = painter->clipPath();
    empty_ = emptyPath();
    const QTransform device = painter->combinedTransform();
    deviceScale_ = std::sqrt(std::fabs(device.determinant()));
    if (!isFiniteNumber(deviceScale_) || deviceScale_ <= 0) deviceScale_ = 1.0;
    deviceYDown_ = device.m22() >= 0;
    devicePixelRatio_ = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    if (!isFiniteNumber(devicePixelRatio_) || devicePixelRatio_ <= 0) devicePixelRatio_ = 1.0;
    // The painter's combined matrix already holds the device pixel ratio.
    toDevice_ = device;
    batchable_ = toDevice_.m12() == 0 && toDevice_.m21() == 0 && toDevice_.type() <= QTransform::TxScale &&
                 painter->compositionMode() == QPainter::CompositionMode_SourceOver && painter->opacity() == 1.0;
    findImage();
    stamps_.setPairing(true);
    // With shapes waiting in bands, pictures join them, so that each keeps
    // its place among them; else a picture is blended at once, which costs
    // less than keeping it.
    stamps_.setSink([this](const StampCache::Picture& picture, QImage& image, const QRect& clip, QPoint at) {
        layPicture(picture, image, clip, at);
    });
}

void PaintEngine::layPicture(const StampCache::Picture& picture, QImage& image, const QRect& clip, QPoint at) {
    if (paths_.idle()) {
        StampCache::blend(image, clip, *picture, at);
        return;
    }
    paths_.addPicture(picture, at, clip);
    if (paths_.size() >= BandedPaths::limit) startPaths();
}

void PaintEngine::findImage() {
    image_ = nullptr;
    imageBits_ = nullptr;
    QPaintDevice* device = painter_->device();
    if (!device || device->devType() != QInternal::Image || painter_->paintEngine() == nullptr ||
        painter_->paintEngine()->type() != QPaintEngine::Raster)
        return;
    auto* image = static_cast<QImage*>(device);
    if (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32) return;
    image_ = image;
    imageBits_ = image->constBits();
}

void PaintEngine::setBatching(bool on) {
    paintWaiting();
    markerMemo_.clear();
    batching_ = on;
}

void PaintEngine::paintWaiting() {
    stamps_.flush();
    paintPaths();
    paintMarks();
}

std::vector<std::string> PaintEngine::takePaintFailures() {
    std::vector<std::string> failures = paths_.takeFailures();
    for (std::string& failure : marks_.takeFailures()) failures.push_back(std::move(failure));
    return failures;
}

bool PaintEngine::imageReachable() const { return image_ && image_->constBits() == imageBits_; }

bool PaintEngine::mayWait() const {
    return batching_ && batchable_ && state_.pattern == 0 &&
           painter_->compositionMode() == QPainter::CompositionMode_SourceOver && painter_->opacity() == 1.0;
}

void PaintEngine::startPaths() {
    if (imageReachable()) {
        paths_.start(*image_);
    } else {
        paintPaths();
    }
}

void PaintEngine::paintPaths() {
    if (paths_.empty()) {
        paths_.finish();
        return;
    }
    if (imageReachable()) {
        paths_.paint(*image_);
        return;
    }
    // Something copied the image since the painter began: the painter
    // itself paints what waits, one shape after another.
    paths_.paint(*painter_, QTransform::fromScale(1.0 / devicePixelRatio_, 1.0 / devicePixelRatio_));
    painter_->setWorldTransform(base_);
    hints_ = -1;
    clipDirty_ = true;
}

void PaintEngine::paintMarks() {
    if (marks_.empty() && !marks_.paintsIntoAnImage()) return;
    paths_.finish();
    // Straight into the image's pixels when nothing has copied it since
    // the painter began and the clip is a known rectangle; the painter
    // itself is left as it is.
    if (imageReachable() && marks_.paintsIntoAnImage()) {
        marks_.paint();
        return;
    }
    if (imageReachable() && deviceClipKnown_) {
        marks_.paint(*image_, deviceClip_);
        return;
    }
    // Marks that went into runs for an image since copied go down through
    // the painter as those runs.
    painter_->setWorldTransform(QTransform::fromScale(1.0 / devicePixelRatio_, 1.0 / devicePixelRatio_));
    if (hints_ != 0) {
        painter_->setRenderHint(QPainter::Antialiasing, false);
        hints_ = 0;
    }
    marks_.paint(*painter_);
    painter_->setWorldTransform(base_);
}

void PaintEngine::readyForMarks() {
    // Pictures and shapes waiting came before these marks.
    stamps_.flush();
    if (clipDirty_) {
        paintWaiting();
        applyClip();
    }
    paintPaths();
    markInto();
}

void PaintEngine::markInto() {
    const bool direct = imageReachable() && deviceClipKnown_;
    if (direct && marks_.paintsInto(image_, deviceClip_)) return;
    if (marks_.paintsIntoAnImage() || (direct && !marks_.empty())) paintMarks();
    if (direct) marks_.paintInto(*image_, deviceClip_);
}

void PaintEngine::setPainter(QPainter* painter) {
    paintWaiting();
    markerMemo_.clear();
    painter_ = painter;
    findImage();
    painter_->setWorldTransform(base_);
    hints_ = -1;
    clipDirty_ = true;
}

// ---- graphics state

void PaintEngine::gsave() {
    if (stack_.size() >= maxSaveDepth) throw PostScriptError("limitcheck");
    stack_.push_back(state_);
}

void PaintEngine::grestore() {
    // A grestore without a gsave leaves the state as it is.
    if (stack_.empty()) return;
    const GraphicsState& back = stack_.back();
    // A clip saved and put back unchanged keeps what waits to be painted.
    const bool sameClip = back.clipped == state_.clipped &&
                          (!state_.clipped || (back.clipIsRect == state_.clipIsRect &&
                                               (state_.clipIsRect ? back.clipRect == state_.clipRect
                                                                  : back.clipPath == state_.clipPath)));
    const bool clipChanged = !sameClip;
    state_ = std::move(stack_.back());
    stack_.pop_back();
    if (clipChanged) clipDirty_ = true;
}

void PaintEngine::fillInSavedState(const double* rgb) {
    if (stack_.size() >= maxSaveDepth) throw PostScriptError("limitcheck");
    // Only the colour and the path change in between, so only they are
    // kept and put back, not the whole state.
    const QColor color = state_.color;
    const int pattern = state_.pattern;
    const CurrentPath path = state_.path;
    const bool hasCurrentPoint = state_.hasCurrentPoint;
    const QPointF currentPoint = state_.currentPoint;
    auto restore = [&] {
        state_.color = color;
        state_.pattern = pattern;
        state_.path = path;
        state_.hasCurrentPoint = hasCurrentPoint;
        state_.currentPoint = currentPoint;
    };
    std::size_t step = 1;
    try {
        if (rgb) setRgbColor(rgb[0], rgb[1], rgb[2]);
        step = 2;
        fill();
    } catch (...) {
        keepSaveOnFailure(restore);
        rethrowAtStep(step);
    }
    restore();
}

void PaintEngine::keepSaveOnFailure(const std::function<void()>& restore) {
    // As a failed operator between gsave and grestore would leave it: one
    // more state saved, the rest as it came to be.
    GraphicsState now = state_;
    restore();
    stack_.push_back(state_);
    state_ = std::move(now);
}

void PaintEngine::rectFillInSavedState(const double* rgb, const double* rects, std::size_t count) {
    if (stack_.size() >= maxSaveDepth) throw PostScriptError("limitcheck");
    // A rectangle fill leaves the path alone: only the colour comes back.
    const QColor color = state_.color;
    const int pattern = state_.pattern;
    auto restore = [&] {
        state_.color = color;
        state_.pattern = pattern;
    };
    std::size_t step = 1;
    try {
        if (rgb) setRgbColor(rgb[0], rgb[1], rgb[2]);
        step = 2;
        rectFill(rects, count);
    } catch (...) {
        keepSaveOnFailure(restore);
        rethrowAtStep(step);
    }
    restore();
}

void PaintEngine::rectFillAndStrokeInSavedState(const double* rgb, const double* rects, std::size_t count,
                                                 const double* outline) {
    const QTransform& m = state_.ctm;
    // The fill and the outline wait as marks in the same state but for the
    // colour, which leaves mayWait as it is when both are plain colours.
    if (count == 0 || state_.pattern != 0 || stack_.size() >= maxSaveDepth || !mayWait() || m.m12() != 0 ||
        m.m21() != 0) {
        rectFillInSavedState(rgb, rects, count);
        try {
            rectStroke(outline, 1);
        } catch (...) {
            rethrowAtStep(3);
        }
        return;
    }
    readyForMarks();
    const QColor color = state_.color;
    if (rgb) setRgbColor(rgb[0], rgb[1], rgb[2]);
    batchedRectFill(rects, count, true);
    state_.color = color;
    // Painted at the limit, the marks are readied again for the outline.
    const bool painted = marks_.size() > MarkBatch::limit;
    if (painted) paintWaiting();
    if (!batchedRectStroke(outline, 1, !painted)) {
        rectStroke(outline, 1);
    } else if (!painted && marks_.size() > MarkBatch::limit) {
        paintWaiting();
    }
}

void PaintEngine::setLineWidth(double width) {
    checkFinite(width);
    state_.lineWidth = std::fabs(width);
}

void PaintEngine::setLineCap(int cap) {
    if (cap < 0 || cap > 2) throw PostScriptError("rangecheck");
    state_.lineCap = cap;
}

void PaintEngine::setLineJoin(int join) {
    if (join < 0 || join > 2) throw PostScriptError("rangecheck");
    state_.lineJoin = join;
}

void PaintEngine::setMiterLimit(double limit) {
    if (!isFiniteNumber(limit) || limit < 1.0) throw PostScriptError("rangecheck");
    state_.miterLimit = limit;
}

void PaintEngine::setRgbColor(double r, double g, double b) {
    const std::array<float, 3> rgb{static_cast<float>(channel(r)), static_cast<float>(channel(g)),
                                   static_cast<float>(channel(b))};
    // Charts set one series colour over and over.
    if (rgb != lastRgb_) {
        lastRgb_ = rgb;
        lastColor_ = QColor::fromRgbF(rgb[0], rgb[1], rgb[2]);
    }
    state_.color = lastColor_;
    state_.pattern = 0;
}

void PaintEngine::setGray(double gray) { setRgbColor(gray, gray, gray); }

void PaintEngine::setPattern(int number, double r, double g, double b) {
    if (number < 1 || number > 87) throw PostScriptError("rangecheck");
    setRgbColor(r, g, b);
    state_.pattern = number;
}

// ---- coordinates

void PaintEngine::translate(double x, double y) {
    checkFinite(x, y);
    state_.ctm = QTransform::fromTranslate(x, y) * state_.ctm;
}

void PaintEngine::scale(double x, double y) {
    checkFinite(x, y);
    state_.ctm = QTransform::fromScale(x, y) * state_.ctm;
}

void PaintEngine::rotate(double degrees) {
    checkFinite(degrees);
    QTransform r;
    r.rotate(degrees);
    state_.ctm = r * state_.ctm;
}

void PaintEngine::concat(const QTransform& m) { state_.ctm = m * state_.ctm; }

void PaintEngine::setMatrix(const QTransform& m) {
    checkFinite(m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy());
    state_.ctm = m;
}

bool PaintEngine::ctmIsTranslation() const {
    const QTransform& m = state_.ctm;
    return m.m11() == 1 && m.m12() == 0 && m.m21() == 0 && m.m22() == 1;
}

double PaintEngine::ctmScale() const { return std::sqrt(std::fabs(state_.ctm.determinant())); }

// ---- paths

void PaintEngine::newPath() {
    // Inline calls start afresh without an allocation; a whole path is let
    // go for the inline form again.
    CurrentPath& p = state_.path;
    p.count = 0;
    p.id = ++pathIds_;
    if (!p.inlined) {
        p.path = empty_;
        p.lines.reset();
        p.inlined = true;
    }
    state_.hasCurrentPoint = false;
}

const QPainterPath& PaintEngine::path() const {
    const CurrentPath& p = state_.path;
    if (!p.inlined && !p.lines) return p.path;
    if (builtId_ == p.id) return built_;
    // Built by the same calls as a whole path would be, so it is the same
    // path; clear keeps the memory unless a copy is still out.
    built_.clear();
    built_.setFillRule(Qt::WindingFill);
    const CurrentPath::Call* calls = p.lines ? p.lines->calls.data() : p.calls;
    const std::size_t count = p.lines ? p.lines->calls.size() : static_cast<std::size_t>(p.count);
    if (p.lines) built_.reserve(static_cast<int>(count) + 1);
    for (std::size_t i = 0; i < count; ++i) {
        const CurrentPath::Call& c = calls[i];
        if (c.type == CurrentPath::Move) built_.moveTo(c.x, c.y);
        else if (c.type == CurrentPath::Line) built_.lineTo(c.x, c.y);
        else built_.closeSubpath();
    }
    builtId_ = p.id;
    return built_;
}

QPainterPath& PaintEngine::ownPath() {
    CurrentPath& p = state_.path;
    if (p.inlined) {
        p.path = p.count == 0 ? empty_ : path();
        // A copy that detaches forgets a close last: it is told again.
        if (p.count > 0 && p.calls[p.count - 1].type == CurrentPath::Close) p.path.closeSubpath();
        p.inlined = false;
    } else if (p.lines) {
        p.path = path();
        // A copy that detaches forgets that a line after a close starts a
        // subpath: closing it again, as its own, tells it.
        p.lines->bring();
        if (p.lines->moveFirst) p.path.closeSubpath();
        p.lines.reset();
    }
    // Whoever asks is about to change it.
    p.id = ++pathIds_;
    return p.path;
}

void PaintEngine::addCall(CurrentPath::CallType type, QPointF point) {
    CurrentPath& p = state_.path;
    p.id = ++pathIds_;
    if (p.add(type, point)) return;
    // Past the inline calls a path of moves and lines goes on as calls; a
    // point a QPainterPath would refuse is left to it.
    if ((p.inlined || p.lines) && (type == CurrentPath::Close || CurrentPath::takes(point))) {
        if (p.inlined) {
            auto lines = std::make_shared<LinePath>();
            lines->calls.reserve(4 * CurrentPath::capacity);
            lines->start = p.subpathStart;
            for (int i = 0; i < p.count; ++i) lines->add(p.calls[i]);
            p.lines = std::move(lines);
            p.inlined = false;
        } else if (p.lines.use_count() > 1) {
            // A saved state or a stroke waiting still reads it.
            p.lines = std::make_shared<LinePath>(*p.lines);
        }
        p.lines->add({point.x(), point.y(), type});
        return;
    }
    QPainterPath& whole = p.inlined || p.lines ? ownPath() : p.path;
    if (type == CurrentPath::Move) whole.moveTo(point);
    else if (type == CurrentPath::Line) whole.lineTo(point);
    else whole.closeSubpath();
}

const QPainterPath::Element* PaintEngine::inlineElements(int& count) const {
    const CurrentPath& p = state_.path;
    if (elementsId_ != p.id) {
        elementCount_ = p.elements(elements_);
        elementsId_ = p.id;
    }
    count = elementCount_;
    return elements_;
}

bool PaintEngine::pathIsEmpty() const {
    const CurrentPath& p = state_.path;
    if (!p.inlined) return p.lines ? p.lines->isEmpty() : p.path.isEmpty();
    int count = 0;
    inlineElements(count);
    return count == 1;
}

QPointF PaintEngine::currentPointInUserSpace() const {
    if (!state_.hasCurrentPoint) throw PostScriptError("nocurrentpoint");
    // Relative moves and lines come in runs under one matrix.
    if (!(inverseOf_ == state_.ctm) || !inverseKnown_) {
        inverse_ = state_.ctm.inverted(&invertible_);
        inverseOf_ = state_.ctm;
        inverseKnown_ = true;
    }
    if (!invertible_) throw PostScriptError("undefinedresult");
    return inverse_.map(state_.currentPoint);
}

QPointF PaintEngine::toBase(double x, double y) const {
    // Mapped here rather than through a call for each point when the
    // matrix is affine, as the operators keep it.
    const QTransform& m = state_.ctm;
    if (m.m13() != 0 || m.m23() != 0 || m.m33() != 1) return m.map(QPointF(x, y));
    return {m.m11() * x + m.m21() * y + m.dx(), m.m12() * x + m.m22() * y + m.dy()};
}

void PaintEngine::moveTo(double x, double y) {
    checkFinite(x, y);
    state_.currentPoint = toBase(x, y);
    addCall(CurrentPath::Move, state_.currentPoint);
    state_.hasCurrentPoint = true;
}

void PaintEngine::rMoveTo(double dx, double dy) {
    const QPointF p = currentPointInUserSpace();
    moveTo(p.x() + dx, p.y() + dy);
}

void PaintEngine::lineTo(double x, double y) {
    checkFinite(x, y);
    if (!state_.hasCurrentPoint) throw PostScriptError("nocurrentpoint");
    state_.currentPoint = toBase(x, y);
    addCall(CurrentPath::Line, state_.currentPoint);
}

void PaintEngine::moveAndLinePairs(const double* values, std::size_t pairs) {
    std::size_t stage = 0;
    try {
        const QTransform& m = state_.ctm;
        const double det = m.m11() * m.m22() - m.m12() * m.m21();
        const bool affine = m.m13() == 0 && m.m23() == 0 && m.m33() == 1 && det != 0 && isFiniteNumber(det);
        const double m11 = m.m11(), m12 = m.m12(), m21 = m.m21(), m22 = m.m22(), tx = m.dx(), ty = m.dy();
        for (std::size_t k = 0; k < pairs; ++k) {
            const double* v = values + 4 * k;
            stage = 2 * k;
            if (!affine) {
                moveTo(v[0], v[1]);
                stage = 2 * k + 1;
                rLineTo(v[2], v[3]);
                continue;
            }
            // As moveTo and rLineTo do under an affine matrix, sum for sum.
            checkFinite(v[0], v[1]);
            const QPointF from(m11 * v[0] + m21 * v[1] + tx, m12 * v[0] + m22 * v[1] + ty);
            state_.currentPoint = from;
            addCall(CurrentPath::Move, from);
            state_.hasCurrentPoint = true;
            stage = 2 * k + 1;
            checkFinite(v[2], v[3]);
            const QPointF to = from + QPointF(m11 * v[2] + m21 * v[3], m12 * v[2] + m22 * v[3]);
            checkFinite(to.x(), to.y());
            state_.currentPoint = to;
            addCall(CurrentPath::Line, to);
        }
    } catch (...) {
        rethrowAtStep(static_cast<std::size_t>(stage));
    }
}


void PaintEngine::rLineTo(double dx, double dy) {
    const QTransform& m = state_.ctm;
    const double det = m.m11() * m.m22() - m.m12() * m.m21();
    if (state_.hasCurrentPoint && m.m13() == 0 && m.m23() == 0 && m.m33() == 1 && det != 0 && isFiniteNumber(det)) {
        // Under an affine matrix the step maps on its own: no need to take
        // the current point back to user space and out again, as a marker's
        // every side would.
        checkFinite(dx, dy);
        const QPointF to = state_.currentPoint + QPointF(m.m11() * dx + m.m21() * dy, m.m12() * dx + m.m22() * dy);
        checkFinite(to.x(), to.y());
        state_.currentPoint = to;
        addCall(CurrentPath::Line, to);
        return;
    }
    const QPointF p = currentPointInUserSpace();
    lineTo(p.x() + dx, p.y() + dy);
}

void PaintEngine::curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    checkFinite(x1, y1, x2, y2, x3, y3);
    if (!state_.hasCurrentPoint) throw PostScriptError("nocurrentpoint");
    PathBuilder{ownPath(), state_.ctm, state_.hasCurrentPoint, state_.currentPoint}.curveTo({x1, y1}, {x2, y2},
                                                                                             {x3, y3});
}

void PaintEngine::rCurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    const QPointF p = currentPointInUserSpace();
    curveTo(p.x() + x1, p.y() + y1, p.x() + x2, p.y() + y2, p.x() + x3, p.y() + y3);
}

void PaintEngine::arc(double x, double y, double r, double a1, double a2, bool clockwise) {
    checkFinite(x, y, r, a1, a2);
    if (r < 0) throw PostScriptError("rangecheck");
    PathBuilder{ownPath(), state_.ctm, state_.hasCurrentPoint, state_.currentPoint}.arc({x, y}, r, a1, a2,
                                                                                         clockwise);
}

void PaintEngine::arcTo(double x1, double y1, double x2, double y2, double r) {
    checkFinite(x1, y1, x2, y2, r);
    if (r < 0) throw PostScriptError("rangecheck");
    const QPointF p0 = currentPointInUserSpace();
    PathBuilder{ownPath(), state_.ctm, state_.hasCurrentPoint, state_.currentPoint}.arcTo(p0, {x1, y1}, {x2, y2},
                                                                                           r);
}

void PaintEngine::closePath() {
    if (!state_.hasCurrentPoint) return;
    const CurrentPath& p = state_.path;
    addCall(CurrentPath::Close, QPointF());
    // Closing ends where the subpath began.
    if (p.inlined) state_.currentPoint = p.subpathStart;
    else if (p.lines) state_.currentPoint = p.lines->start;
    else state_.currentPoint = p.path.currentPosition();
}

// ---- painting

QBrush PaintEngine::currentBrush() const {
    if (state_.pattern == 0) return QBrush(state_.color);
    return fillPatternBrush(state_.pattern, state_.color, deviceScale_, deviceYDown_, forPrinting_);
}

void PaintEngine::prepare(bool antialias) {
    paintWaiting();
    if (clipDirty_) applyClip();
    const int wanted = antialias ? 1 : 0;
    if (hints_ != wanted) {
        painter_->setRenderHint(QPainter::Antialiasing, antialias);
        hints_ = wanted;
    }
}

void PaintEngine::applyClip() {
    clipDirty_ = false;
    painter_->setWorldTransform(base_);
    const bool any = baseClipped_ || state_.clipped || viewClipped_;
    deviceClipKnown_ = false;
    if (!any) {
        painter_->setClipping(false);
        deviceClip_ = QRect(-(1 << 28), -(1 << 28), 1 << 29, 1 << 29);
        deviceClipKnown_ = true;
        return;
    }
    // Rectangles alone stay a rectangle, the cheap case.
    const bool allRects = !baseClipped_ && (!state_.clipped || state_.clipIsRect) &&
                          (!viewClipped_ || viewClipIsRect_);
    if (allRects) {
        QRectF r;
        bool first = true;
        if (state_.clipped) {
            r = state_.clipRect;
            first = false;
        }
        if (viewClipped_) r = first ? viewClipRect_ : r.intersected(viewClipRect_);
        painter_->setClipRect(r);
        // The painter keeps the pixels whose centres the rectangle holds.
        const QRectF d = toDevice_.mapRect(r);
        const int x1 = qRound(d.left()), x2 = qRound(d.right()), y1 = qRound(d.top()), y2 = qRound(d.bottom());
        deviceClip_ = QRect(x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1));
        deviceClipKnown_ = true;
        return;
    }
    QPainterPath area;
    bool first = true;
    auto meet = [&](const QPainterPath& p) {
        area = first ? p : area.intersected(p);
        first = false;
    };
    if (baseClipped_) meet(baseClip_);
    if (state_.clipped) {
        if (state_.clipIsRect) {
            QPainterPath p;
            p.addRect(state_.clipRect);
            meet(p);
        } else {
            meet(state_.clipPath);
        }
    }
    if (viewClipped_) meet(viewClip_);
    painter_->setClipPath(area);
}

void PaintEngine::fill() {
    if (!pathIsEmpty() && !stamped(nullptr) && !queued(path(), nullptr, toDevice_)) {
        prepare(antialias_);
        painter_->fillPath(path(), currentBrush());
    }
    newPath();
}

bool PaintEngine::stamped(const QPen* pen) {
    if (!mayWait() || !antialias_ || !imageReachable()) return false;
    // A picture waiting may pair with this one; marks go first, as they
    // came before it.
    paintMarks();
    if (clipDirty_) applyClip();
    if (!deviceClipKnown_) {
        stamps_.flush();
        return false;
    }
    // While shapes wait in bands, a new picture costs this thread more than
    // the bands spend painting the shape beside the rest, unless the shape
    // keeps coming: a marker does by the thousand, a face of a 3-D chart
    // (drawn by its two or three neighbours) does not.
    const int comings = paths_.idle() ? 2 : busyComings;
    const CurrentPath& current = state_.path;
    if (!current.inlined) return stamps_.paint(*image_, deviceClip_, path(), toDevice_, state_.color, pen, comings);
    // The cache reads the elements; the path itself is built only for a
    // new picture.
    int count = 0;
    const QPainterPath::Element* elements = inlineElements(count);
    const StampCache::Shape shape{elements, count, Qt::WindingFill,
                                  [](const void* engine) -> const QPainterPath& {
                                      return static_cast<const PaintEngine*>(engine)->path();
                                  },
                                  this};
    return stamps_.paint(*image_, deviceClip_, shape, toDevice_, state_.color, pen, comings);
}

bool PaintEngine::queued(const QPainterPath& path, const QPen* pen, const QTransform& toDevice) {
    if (!mayWait() || !imageReachable()) return false;
    // Each waiting shape keeps its own clip; the marks are painted within
    // the clip of the moment.
    if (clipDirty_) {
        paintMarks();
        applyClip();
    }
    if (!deviceClipKnown_) return false;
    // What waits elsewhere came before this shape.
    stamps_.flush();
    paintMarks();
    if (pen) {
        paths_.addStroke(path, toDevice, *pen, antialias_, deviceClip_);
    } else {
        // A brush is made only when the colour changes: shapes share it.
        if (fillBrush_.color() != state_.color) fillBrush_ = QBrush(state_.color);
        paths_.addFill(path, toDevice, fillBrush_, antialias_, deviceClip_);
    }
    // A full batch is painted while the next one is gathered.
    if (paths_.full()) startPaths();
    return true;
}

QPainterPath PaintEngine::strokeOutline() const {
    QPainterPathStroker stroker;
    const double width = state_.lineWidth;
    stroker.setCapStyle(state_.lineCap == 1 ? Qt::RoundCap : state_.lineCap == 2 ? Qt::SquareCap : Qt::FlatCap);
    stroker.setJoinStyle(state_.lineJoin == 1 ? Qt::RoundJoin : state_.lineJoin == 2 ? Qt::BevelJoin : Qt::MiterJoin);
    stroker.setMiterLimit(state_.miterLimit / 2.0);
    bool invertible = false;
    const QTransform inverse = state_.ctm.inverted(&invertible);
    if (!invertible) return QPainterPath();
    // The thinnest line is one device unit wide.
    const double scale = ctmScale();
    stroker.setWidth(std::max(width, scale > 0 ? 1.0 / scale : 1.0));
    QPainterPath outline = stroker.createStroke(inverse.map(path()));
    outline = state_.ctm.map(outline);
    outline.setFillRule(Qt::WindingFill);
    return outline;
}

void PaintEngine::stroke() {
    if (!pathIsEmpty()) {
        // One pen kept for every stroke: a brush is made only when the
        // colour changes, not for each of a chart's thousand outlines.
        QPen& pen = strokePen_;
        if (state_.pattern != 0 || strokePenPattern_ != 0 || !(strokePenColor_ == state_.color)) {
            pen.setBrush(currentBrush());
            strokePenColor_ = state_.color;
            strokePenPattern_ = state_.pattern;
        }
        // A pen left as it was stays shared with the strokes waiting in
        // bands, and the painter then takes it as the pen it already has
        // rather than setting it up again for each: every setter is called
        // only on a change (setting the miter limit copies the pen anyway).
        const QTransform& m = state_.ctm;
        const bool uniform = std::fabs(m.m11() - m.m22()) < 1e-9 && std::fabs(m.m12() + m.m21()) < 1e-9;
        // Under a uniform matrix the width scales with it, the path being
        // already in base space.
        const double width = uniform && state_.lineWidth != 0 ? state_.lineWidth * ctmScale() : state_.lineWidth;
        if (pen.widthF() != width) pen.setWidthF(width);
        const Qt::PenCapStyle cap =
            state_.lineCap == 1 ? Qt::RoundCap : state_.lineCap == 2 ? Qt::SquareCap : Qt::FlatCap;
        if (pen.capStyle() != cap) pen.setCapStyle(cap);
        const Qt::PenJoinStyle join =
            state_.lineJoin == 1 ? Qt::RoundJoin : state_.lineJoin == 2 ? Qt::BevelJoin : Qt::MiterJoin;
        if (pen.joinStyle() != join) pen.setJoinStyle(join);
        if (pen.miterLimit() != state_.miterLimit / 2.0) pen.setMiterLimit(state_.miterLimit / 2.0);
        if (uniform) {
            if (!batchedUprightStroke(pen) && !stamped(&pen) && !queued(path(), &pen, toDevice_)) {
                prepare(antialias_);
                painter_->strokePath(path(), pen);
            }
        } else {
            bool invertible = false;
            const QTransform inverse = m.inverted(&invertible);
            // The pen's width is in user space, which this matrix does not
            // scale evenly: the path is stroked there.
            if (invertible) {
                const QPainterPath user = inverse.map(path());
                if (!queued(user, &pen, m * toDevice_)) {
                    prepare(antialias_);
                    painter_->setWorldTransform(m * base_);
                    painter_->strokePath(user, pen);
                    painter_->setWorldTransform(base_);
                }
            }
        }
    }
    newPath();
}

void PaintEngine::clipWith(const QPainterPath& area, bool isRect, const QRectF& rect) {
    if (!state_.clipped) {
        state_.clipped = true;
        state_.clipIsRect = isRect;
        state_.clipRect = rect;
        state_.clipPath = area;
    } else if (isRect && state_.clipIsRect) {
        state_.clipRect = state_.clipRect.intersected(rect);
    } else {
        QPainterPath current;
        if (state_.clipIsRect) {
            current.addRect(state_.clipRect);
        } else {
            current = state_.clipPath;
        }
        state_.clipPath = current.intersected(area);
        state_.clipIsRect = false;
    }
    clipDirty_ = true;
}

void PaintEngine::clip() {
    QPainterPath area = path();
    area.setFillRule(Qt::WindingFill);
    clipWith(area, false, QRectF());
}

void PaintEngine::initClip() {
    state_.clipped = false;
    clipDirty_ = true;
}

void PaintEngine::drawImage(const QRectF& rect, const QImage& image, QPainter::CompositionMode mode) {
    if (image.isNull() || !isFiniteNumber(rect.x()) || !isFiniteNumber(rect.y()) || !isFiniteNumber(rect.width()) ||
        !isFiniteNumber(rect.height()) || rect.width() <= 0 || rect.height() <= 0)
        return;
    prepare(false);
    const QTransform toDevice = state_.ctm * base_;
    const QTransform place = toDevice.determinant() < 0
                                 ? QTransform(1, 0, 0, -1, rect.x(), rect.y() + rect.height())
                                 : QTransform::fromTranslate(rect.x(), rect.y());
    painter_->save();
    painter_->setWorldTransform(place * toDevice);
    painter_->setCompositionMode(mode);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_->drawImage(QRectF(0, 0, rect.width(), rect.height()), image);
    painter_->restore();
}

void PaintEngine::rectFill(const double* rects, std::size_t count) {
    if (count == 0) return;
    if (batchedRectFill(rects, count)) return;
    prepare(false);
    const QBrush brush = currentBrush();
    const bool solid = state_.pattern == 0;
    const QTransform& m = state_.ctm;
    const bool axisAligned = m.m12() == 0 && m.m21() == 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double* r = rects + 4 * i;
        if (!isFiniteNumber(r[0]) || !isFiniteNumber(r[1]) || !isFiniteNumber(r[2]) || !isFiniteNumber(r[3])) throw PostScriptError("undefinedresult");
        if (axisAligned) {
            QRectF box = QRectF(r[0] * m.m11() + m.dx(), r[1] * m.m22() + m.dy(), r[2] * m.m11(), r[3] * m.m22())
                             .normalized();
            // A strip thinner than a pixel (a cell border's hairline) still
            // paints the pixels it touches, as a PostScript fill does; an
            // aliased fill would round it away to nothing.
            if (box.width() > 0 && box.width() < 1) box = QRectF(std::floor(box.left()), box.top(), 1, box.height());
            if (box.height() > 0 && box.height() < 1) box = QRectF(box.left(), std::floor(box.top()), box.width(), 1);
            if (solid) {
                painter_->fillRect(box, state_.color);
            } else {
                painter_->fillRect(box, brush);
            }
        } else {
            QPainterPath p;
            p.addPolygon(m.map(QPolygonF(QRectF(r[0], r[1], r[2], r[3]))));
            painter_->fillPath(p, brush);
        }
    }
}

bool PaintEngine::batchedRectFill(const double* rects, std::size_t count, bool ready) {
    const QTransform& m = state_.ctm;
    if (!ready && (!mayWait() || m.m12() != 0 || m.m21() != 0)) return false;
    if (!ready) readyForMarks();
    const QRgb color = state_.color.rgba();
    for (std::size_t i = 0; i < count; ++i) {
        const double* r = rects + 4 * i;
        if (!isFiniteNumber(r[0]) || !isFiniteNumber(r[1]) || !isFiniteNumber(r[2]) || !isFiniteNumber(r[3]))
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
        const QRectF d = scaledRect(toDevice_, box).intersected(QRectF(-far, -far, 2 * far, 2 * far));
        if (d.isEmpty()) continue;
        const int x1 = qRound(d.left()), x2 = qRound(d.right()), y1 = qRound(d.top()), y2 = qRound(d.bottom());
        if (x2 > x1 && y2 > y1) marks_.add(QRect(x1, y1, x2 - x1, y2 - y1), color);
    }
    if (!ready && marks_.size() > MarkBatch::limit) paintWaiting();
    return true;
}

bool PaintEngine::batchedRectStroke(const double* rects, std::size_t count, bool ready) {
    const QTransform& m = state_.ctm;
    if ((!ready && !mayWait()) || !antialias_ || m.m12() != 0 || m.m21() != 0) return false;
    // The same scale both ways, either way up: a picture drawn with y up
    // over a y-down image is the common case.
    if (std::fabs(std::fabs(m.m11()) - std::fabs(m.m22())) > 1e-9 * std::fabs(m.m11())) return false;
    const double deviceWidth = state_.lineWidth * ctmScale() * std::sqrt(std::fabs(toDevice_.determinant()));
    // The painter draws a line no wider than a device pixel as a one-pixel
    // line, each side on its own, and scales the shade of a thinner one,
    // which is left to it. A wider one is the outline of the rectangle's
    // stroke filled once, its corners mitred (a right angle always is,
    // within the limit PostScript allows).
    const bool hairline = state_.lineWidth == 0 || std::fabs(deviceWidth - 1.0) <= 1e-6;
    if (!hairline && (deviceWidth < 1.0 || state_.lineJoin != 0 || state_.miterLimit < 1.5 ||
                      !isFiniteNumber(deviceWidth)))
        return false;
    const double h = hairline ? 0.5 : deviceWidth / 2;
    auto inDevice = [&](const double* r) {
        checkFinite(r[0], r[1], r[2], r[3]);
        return scaledRect(toDevice_, scaledRect(m, QRectF(r[0], r[1], r[2], r[3]).normalized()));
    };
    if (!hairline) {
        // A wide line round a rectangle narrower than itself leaves no hole,
        // and the painter's stroker then bulges past the grown rectangle at
        // the corners; that stays the stroker's.
        for (std::size_t i = 0; i < count; ++i) {
            const QRectF d = inDevice(rects + 4 * i);
            if (d.width() <= 2 * h || d.height() <= 2 * h) return false;
        }
    }
    if (!ready) readyForMarks();
    const QRgb color = state_.color.rgba();
    for (std::size_t i = 0; i < count; ++i) {
        const QRectF d = inDevice(rects + 4 * i);
        marks_.addOutline(d, h, color);
    }
    if (!ready && marks_.size() > MarkBatch::limit) paintWaiting();
    return true;
}

bool PaintEngine::batchedUprightStroke(const QPen& pen) {
    // Stroked whole, a path of many short lines side by side is painted by
    // one thread; beside the marks each stripe of columns strokes its own.
    constexpr int fewest = 256;
    const CurrentPath& current = state_.path;
    // A path kept inline is far shorter.
    if (current.inlined || !mayWait()) return false;
    bool ordered = false;
    if (const std::shared_ptr<LinePath>& lines = current.lines) {
        lines->bring();
        if (lines->count < 2 * fewest || !MarkBatch::upright(lines->elements.data(), lines->count, &ordered))
            return false;
    } else if (path().elementCount() < 2 * fewest || !MarkBatch::upright(path(), &ordered)) {
        return false;
    }
    readyForMarks();
    if (!marks_.paintsIntoAnImage()) return false;
    if (const std::shared_ptr<LinePath>& lines = current.lines) {
        // Read where it is: the stripes build their own lines from it.
        marks_.addUprightStroke(std::shared_ptr<const QPainterPath::Element>(lines, lines->elements.data()),
                                lines->count, toDevice_, pen, antialias_, ordered);
    } else {
        marks_.addUprightStroke(path(), toDevice_, pen, antialias_, ordered);
    }
    if (marks_.size() > MarkBatch::limit) paintWaiting();
    return true;
}

void PaintEngine::rectStroke(const double* rects, std::size_t count) {
    if (batchedRectStroke(rects, count)) return;
    GraphicsState saved = state_;
    newPath();
    for (std::size_t i = 0; i < count; ++i) {
        const double* r = rects + 4 * i;
        moveTo(r[0], r[1]);
        lineTo(r[0] + r[2], r[1]);
        lineTo(r[0] + r[2], r[1] + r[3]);
        lineTo(r[0], r[1] + r[3]);
        closePath();
    }
    stroke();
    state_.path = saved.path;
    state_.hasCurrentPoint = saved.hasCurrentPoint;
    state_.currentPoint = saved.currentPoint;
}

void PaintEngine::rectClip(const double* rects, std::size_t count) {
    const QTransform& m = state_.ctm;
    const bool axisAligned = m.m12() == 0 && m.m21() == 0;
    if (count == 1 && axisAligned) {
        const double* r = rects;
        checkFinite(r[0], r[1], r[2], r[3]);
        const QRectF box = m.mapRect(QRectF(r[0], r[1], r[2], r[3]).normalized());
        QPainterPath p;
        p.addRect(box);
        clipWith(p, true, box);
    } else {
        QPainterPath p = emptyPath();
        for (std::size_t i = 0; i < count; ++i) {
            const double* r = rects + 4 * i;
            checkFinite(r[0], r[1], r[2], r[3]);
            p.addPolygon(m.map(QPolygonF(QRectF(r[0], r[1], r[2], r[3]).normalized())));
            p.closeSubpath();
        }
        clipWith(p, false, QRectF());
    }
    newPath();
}

void PaintEngine::rectViewClip(const double* rects, std::size_t count) {
    const QTransform& m = state_.ctm;
    QPainterPath p = emptyPath();
    QRectF bounds;
    for (std::size_t i = 0; i < count; ++i) {
        const double* r = rects + 4 * i;
        checkFinite(r[0], r[1], r[2], r[3]);
        const QPolygonF poly = m.map(QPolygonF(QRectF(r[0], r[1], r[2], r[3]).normalized()));
        p.addPolygon(poly);
        p.closeSubpath();
        bounds = i == 0 ? poly.boundingRect() : bounds;
    }
    viewClipped_ = true;
    viewClip_ = p;
    viewClipIsRect_ = count == 1 && m.m12() == 0 && m.m21() == 0;
    viewClipRect_ = bounds;
    clipDirty_ = true;
    newPath();
}

void PaintEngine::initViewClip() {
    viewClipped_ = false;
    clipDirty_ = true;
}

// ---- hit tests

bool PaintEngine::inFill(double x, double y) const {
    if (!isFiniteNumber(x) || !isFiniteNumber(y)) return false;
    return path().contains(state_.ctm.map(QPointF(x, y)));
}

bool PaintEngine::inStroke(double x, double y) const {
    if (!isFiniteNumber(x) || !isFiniteNumber(y) || path().isEmpty()) return false;
    return strokeOutline().contains(state_.ctm.map(QPointF(x, y)));
}

bool PaintEngine::inFill(const QPainterPath& aperture) const {
    if (path().isEmpty() || aperture.isEmpty()) return false;
    return path().intersects(aperture) || path().contains(aperture);
}

bool PaintEngine::inStroke(const QPainterPath& aperture) const {
    if (path().isEmpty() || aperture.isEmpty()) return false;
    const QPainterPath outline = strokeOutline();
    return outline.intersects(aperture) || outline.contains(aperture) || aperture.contains(outline);
}

}  // namespace vorn
