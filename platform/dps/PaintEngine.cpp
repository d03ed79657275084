#include "platform/dps/PaintEngine.h"

#include "platform/dps/PathGeometry.h"
#include "platform/dps/PatternTiles.h"
#include "platform/dps/PostScriptError.h"

#include <cmath>

namespace vorn {

namespace {

QPainterPath emptyPath() {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    return path;
}

bool isFiniteNumber(double v) { return std::isfinite(v); }

void checkFinite(std::initializer_list<double> values) {
    for (double v : values) {
        if (!isFiniteNumber(v)) throw PostScriptError("undefinedresult");
    }
}

double channel(double v) { return std::clamp(isFiniteNumber(v) ? v : 0.0, 0.0, 1.0); }

} // namespace

PaintEngine::PaintEngine(QPainter* painter) : painter_(painter) {
    base_ = painter->worldTransform();
    baseClipped_ = painter->hasClipping();
    if (baseClipped_) baseClip_ = painter->clipPath();
    state_.path = emptyPath();
    const QTransform device = painter->combinedTransform();
    deviceScale_ = std::sqrt(std::fabs(device.determinant()));
    if (!isFiniteNumber(deviceScale_) || deviceScale_ <= 0) deviceScale_ = 1.0;
    deviceYDown_ = device.m22() >= 0;
}

void PaintEngine::setPainter(QPainter* painter) {
    painter_ = painter;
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
    const bool clipChanged = stack_.back().clipped != state_.clipped || state_.clipped;
    state_ = std::move(stack_.back());
    stack_.pop_back();
    if (clipChanged) clipDirty_ = true;
}

void PaintEngine::setLineWidth(double width) {
    checkFinite({width});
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
    state_.color = QColor::fromRgbF(static_cast<float>(channel(r)), static_cast<float>(channel(g)),
                                    static_cast<float>(channel(b)));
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
    checkFinite({x, y});
    state_.ctm = QTransform::fromTranslate(x, y) * state_.ctm;
}

void PaintEngine::scale(double x, double y) {
    checkFinite({x, y});
    state_.ctm = QTransform::fromScale(x, y) * state_.ctm;
}

void PaintEngine::rotate(double degrees) {
    checkFinite({degrees});
    QTransform r;
    r.rotate(degrees);
    state_.ctm = r * state_.ctm;
}

void PaintEngine::concat(const QTransform& m) { state_.ctm = m * state_.ctm; }

void PaintEngine::setMatrix(const QTransform& m) {
    checkFinite({m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()});
    state_.ctm = m;
}

bool PaintEngine::ctmIsTranslation() const {
    const QTransform& m = state_.ctm;
    return m.m11() == 1 && m.m12() == 0 && m.m21() == 0 && m.m22() == 1;
}

double PaintEngine::ctmScale() const { return std::sqrt(std::fabs(state_.ctm.determinant())); }

// ---- paths

void PaintEngine::newPath() {
    state_.path = emptyPath();
    state_.hasCurrentPoint = false;
}

QPointF PaintEngine::currentPointInUserSpace() const {
    if (!state_.hasCurrentPoint) throw PostScriptError("nocurrentpoint");
    bool invertible = false;
    const QTransform inverse = state_.ctm.inverted(&invertible);
    if (!invertible) throw PostScriptError("undefinedresult");
    return inverse.map(state_.currentPoint);
}

void PaintEngine::moveTo(double x, double y) {
    checkFinite({x, y});
    PathBuilder{state_.path, state_.ctm, state_.hasCurrentPoint, state_.currentPoint}.moveTo({x, y});
}

void PaintEngine::rMoveTo(double dx, double dy) {
    const QPointF p = currentPointInUserSpace();
    moveTo(p.x() + dx, p.y() + dy);
}

void PaintEngine::lineTo(double x, double y) {
    checkFinite({x, y});
    if (!state_.hasCurrentPoint) throw PostScriptError("nocurrentpoint");
    PathBuilder{state_.path, state_.ctm, state_.hasCurrentPoint, state_.currentPoint}.lineTo({x, y});
}

void PaintEngine::rLineTo(double dx, double dy) {
    const QPointF p = currentPointInUserSpace();
    lineTo(p.x() + dx, p.y() + dy);
}

void PaintEngine::curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    checkFinite({x1, y1, x2, y2, x3, y3});
    if (!state_.hasCurrentPoint) throw PostScriptError("nocurrentpoint");
    PathBuilder{state_.path, state_.ctm, state_.hasCurrentPoint, state_.currentPoint}.curveTo({x1, y1}, {x2, y2},
                                                                                             {x3, y3});
}

void PaintEngine::rCurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    const QPointF p = currentPointInUserSpace();
    curveTo(p.x() + x1, p.y() + y1, p.x() + x2, p.y() + y2, p.x() + x3, p.y() + y3);
}

void PaintEngine::arc(double x, double y, double r, double a1, double a2, bool clockwise) {
    checkFinite({x, y, r, a1, a2});
    if (r < 0) throw PostScriptError("rangecheck");
    PathBuilder{state_.path, state_.ctm, state_.hasCurrentPoint, state_.currentPoint}.arc({x, y}, r, a1, a2,
                                                                                         clockwise);
}

void PaintEngine::arcTo(double x1, double y1, double x2, double y2, double r) {
    checkFinite({x1, y1, x2, y2, r});
    if (r < 0) throw PostScriptError("rangecheck");
    const QPointF p0 = currentPointInUserSpace();
    PathBuilder{state_.path, state_.ctm, state_.hasCurrentPoint, state_.currentPoint}.arcTo(p0, {x1, y1}, {x2, y2},
                                                                                           r);
}

void PaintEngine::closePath() {
    if (!state_.hasCurrentPoint) return;
    state_.path.closeSubpath();
    state_.currentPoint = state_.path.currentPosition();
}

// ---- painting

QBrush PaintEngine::currentBrush() const {
    if (state_.pattern == 0) return QBrush(state_.color);
    return fillPatternBrush(state_.pattern, state_.color, deviceScale_, deviceYDown_, forPrinting_);
}

void PaintEngine::prepare(bool antialias) {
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
    if (!any) {
        painter_->setClipping(false);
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
    if (!state_.path.isEmpty()) {
        prepare(antialias_);
        painter_->fillPath(state_.path, currentBrush());
    }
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
    QPainterPath outline = stroker.createStroke(inverse.map(state_.path));
    outline = state_.ctm.map(outline);
    outline.setFillRule(Qt::WindingFill);
    return outline;
}

void PaintEngine::stroke() {
    if (!state_.path.isEmpty()) {
        prepare(antialias_);
        QPen pen(currentBrush(), state_.lineWidth);
        pen.setCapStyle(state_.lineCap == 1 ? Qt::RoundCap : state_.lineCap == 2 ? Qt::SquareCap : Qt::FlatCap);
        pen.setJoinStyle(state_.lineJoin == 1 ? Qt::RoundJoin : state_.lineJoin == 2 ? Qt::BevelJoin : Qt::MiterJoin);
        pen.setMiterLimit(state_.miterLimit / 2.0);
        const QTransform& m = state_.ctm;
        const bool uniform = std::fabs(m.m11() - m.m22()) < 1e-9 && std::fabs(m.m12() + m.m21()) < 1e-9;
        if (uniform) {
            // Width scales with the matrix; the path is already in base space.
            pen.setWidthF(state_.lineWidth * ctmScale());
            if (state_.lineWidth == 0) pen.setWidthF(0);
            painter_->strokePath(state_.path, pen);
        } else {
            bool invertible = false;
            const QTransform inverse = m.inverted(&invertible);
            if (invertible) {
                painter_->setWorldTransform(m * base_);
                painter_->strokePath(inverse.map(state_.path), pen);
                painter_->setWorldTransform(base_);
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
    QPainterPath area = state_.path;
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

void PaintEngine::rectStroke(const double* rects, std::size_t count) {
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
        checkFinite({r[0], r[1], r[2], r[3]});
        const QRectF box = m.mapRect(QRectF(r[0], r[1], r[2], r[3]).normalized());
        QPainterPath p;
        p.addRect(box);
        clipWith(p, true, box);
    } else {
        QPainterPath p = emptyPath();
        for (std::size_t i = 0; i < count; ++i) {
            const double* r = rects + 4 * i;
            checkFinite({r[0], r[1], r[2], r[3]});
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
        checkFinite({r[0], r[1], r[2], r[3]});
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
    return state_.path.contains(state_.ctm.map(QPointF(x, y)));
}

bool PaintEngine::inStroke(double x, double y) const {
    if (!isFiniteNumber(x) || !isFiniteNumber(y) || state_.path.isEmpty()) return false;
    return strokeOutline().contains(state_.ctm.map(QPointF(x, y)));
}

bool PaintEngine::inFill(const QPainterPath& aperture) const {
    if (state_.path.isEmpty() || aperture.isEmpty()) return false;
    return state_.path.intersects(aperture) || state_.path.contains(aperture);
}

bool PaintEngine::inStroke(const QPainterPath& aperture) const {
    if (state_.path.isEmpty() || aperture.isEmpty()) return false;
    const QPainterPath outline = strokeOutline();
    return outline.intersects(aperture) || outline.contains(aperture) || aperture.contains(outline);
}

}  // namespace vorn
