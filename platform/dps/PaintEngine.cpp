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

double channel(double v) { return std::clamp(isFiniteNumber(v) ? v : 0.0, 0.0, 1.0); }

} // namespace

PaintEngine::PaintEngine(QPainter* painter) {
    target_.state = &state_;
    target_.painter = painter;
    target_.base = painter->worldTransform();
    baseClipped_ = painter->hasClipping();
    if (baseClipped_) baseClip_ = painter->clipPath();
    empty_ = emptyPath();
    const QTransform device = painter->combinedTransform();
    deviceScale_ = std::sqrt(std::fabs(device.determinant()));
    if (!isFiniteNumber(deviceScale_) || deviceScale_ <= 0) deviceScale_ = 1.0;
    deviceYDown_ = device.m22() >= 0;
    double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    if (!isFiniteNumber(ratio) || ratio <= 0) ratio = 1.0;
    target_.devicePixelRatio = ratio;
    // The painter's combined matrix already holds the device pixel ratio.
    target_.toDevice = device;
    target_.batchable = device.m12() == 0 && device.m21() == 0 && device.type() <= QTransform::TxScale &&
                        painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
                        painter->opacity() == 1.0;
    findImage();
}

void PaintEngine::findImage() {
    target_.image = nullptr;
    target_.pixels = ImagePixels();
    QPainter* painter = target_.painter;
    QPaintDevice* device = painter->device();
    if (!device || device->devType() != QInternal::Image || painter->paintEngine() == nullptr ||
        painter->paintEngine()->type() != QPaintEngine::Raster)
        return;
    auto* image = static_cast<QImage*>(device);
    if (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32) return;
    target_.image = image;
    // The painter is active on the image, so its pixels are taken as they
    // are, those the painter draws on.
    target_.pixels = ImagePixels(*image);
}

void PaintEngine::setBatching(bool on) {
    paintWaiting();
    batching_.painterChanged();
    raster_ = on ? static_cast<Rasteriser*>(&batching_) : &plain_;
}

void PaintEngine::paintWaiting() { raster_->paintWaiting(); }

std::vector<std::string> PaintEngine::takePaintFailures() { return batching_.takePaintFailures(); }

void PaintEngine::setPainter(QPainter* painter) {
    paintWaiting();
    raster_->painterChanged();
    target_.painter = painter;
    findImage();
    painter->setWorldTransform(target_.base);
    target_.hints = -1;
    target_.clipDirty = true;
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
    if (clipChanged) target_.clipDirty = true;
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
    bool outlineLeft = false;
    bool done = false;
    if (count != 0 && state_.pattern == 0 && stack_.size() < maxSaveDepth && m.m12() == 0 && m.m21() == 0) {
        // The colour the fill would take, the state's left as it is.
        const QColor color = state_.color;
        if (rgb) setRgbColor(rgb[0], rgb[1], rgb[2]);
        const QColor fill = state_.color;
        state_.color = color;
        done = raster_->fillAndStrokeRects(fill, rects, count, outline, outlineLeft);
    }
    if (!done) {
        rectFillInSavedState(rgb, rects, count);
        try {
            rectStroke(outline, 1);
        } catch (...) {
            rethrowAtStep(3);
        }
        return;
    }
    if (outlineLeft) rectStroke(outline, 1);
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

void PaintEngine::applyClip() {
    QPainter* painter = target_.painter;
    target_.clipDirty = false;
    painter->setWorldTransform(target_.base);
    const bool any = baseClipped_ || state_.clipped || viewClipped_;
    target_.deviceClipKnown = false;
    if (!any) {
        painter->setClipping(false);
        target_.deviceClip = QRect(-(1 << 28), -(1 << 28), 1 << 29, 1 << 29);
        target_.deviceClipKnown = true;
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
        painter->setClipRect(r);
        // The painter keeps the pixels whose centres the rectangle holds.
        const QRectF d = target_.toDevice.mapRect(r);
        const int x1 = qRound(d.left()), x2 = qRound(d.right()), y1 = qRound(d.top()), y2 = qRound(d.bottom());
        target_.deviceClip = QRect(x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1));
        target_.deviceClipKnown = true;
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
    painter->setClipPath(area);
}

void PaintEngine::fill() {
    if (!pathIsEmpty()) raster_->fillPath();
    newPath();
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
            raster_->strokePath(pen);
        } else {
            bool invertible = false;
            const QTransform inverse = m.inverted(&invertible);
            // The pen's width is in user space, which this matrix does not
            // scale evenly: the path is stroked there.
            if (invertible) raster_->strokeUserPath(inverse.map(path()), pen, m);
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
    target_.clipDirty = true;
}

void PaintEngine::clip() {
    QPainterPath area = path();
    area.setFillRule(Qt::WindingFill);
    clipWith(area, false, QRectF());
}

void PaintEngine::initClip() {
    state_.clipped = false;
    target_.clipDirty = true;
}

void PaintEngine::drawImage(const QRectF& rect, const QImage& image, QPainter::CompositionMode mode) {
    if (image.isNull() || !isFiniteNumber(rect.x()) || !isFiniteNumber(rect.y()) || !isFiniteNumber(rect.width()) ||
        !isFiniteNumber(rect.height()) || rect.width() <= 0 || rect.height() <= 0)
        return;
    raster_->drawImage(rect, image, mode);
}

void PaintEngine::rectFill(const double* rects, std::size_t count) {
    if (count == 0) return;
    raster_->fillRects(rects, count);
}

void PaintEngine::rectStroke(const double* rects, std::size_t count) {
    if (raster_->strokeRects(rects, count)) return;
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
    target_.clipDirty = true;
    newPath();
}

void PaintEngine::initViewClip() {
    viewClipped_ = false;
    target_.clipDirty = true;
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
