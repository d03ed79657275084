/*
 * Paints paths, rectangles, glyph runs and images straight through the QPainter in target_, with
 * the path and brush taken from host_. The six paint methods start with prepare, which lets
 * waiting work go ahead and brings the clip and the antialiasing hint up to date. They count on
 * the painter's world transform being target_.base, so one that needs another transform puts base
 * back before it returns.
 */
#include "platform/dps/raster/PlainRaster.h"

#include "platform/dps/PostScriptError.h"

#include <cmath>

namespace vorn {

void PlainRaster::prepare(bool antialias) {
    paintWaiting();
    if (target_.clipDirty) host_.applyClip();
    const int wanted = antialias ? 1 : 0;
    // target_.hints mirrors the painter's flag, so a run of like calls sets it once; -1 (not
    // known) matches neither 0 nor 1 and forces the setting.
    if (target_.hints != wanted) {
        target_.painter->setRenderHint(QPainter::Antialiasing, antialias);
        target_.hints = wanted;
    }
}

void PlainRaster::fillPath() {
    prepare(target_.antialias);
    target_.painter->fillPath(host_.builtPath(), host_.currentBrush());
}

void PlainRaster::strokePath(const QPen& pen) {
    prepare(target_.antialias);
    target_.painter->strokePath(host_.builtPath(), pen);
}

void PlainRaster::strokeUserPath(const QPainterPath& user, const QPen& pen, const QTransform& userToBase) {
    prepare(target_.antialias);
    // A QTransform product applies its left side first: user space to base, then base to the
    // painter.
    target_.painter->setWorldTransform(userToBase * target_.base);
    target_.painter->strokePath(user, pen);
    target_.painter->setWorldTransform(target_.base);
}

void PlainRaster::fillRects(const double* rects, std::size_t count) {
    prepare(false);
    const GraphicsState& state = *target_.state;
    QPainter* painter = target_.painter;
    const QBrush brush = host_.currentBrush();
    const bool solid = state.pattern == 0;
    const QTransform& m = state.ctm;
    const bool axisAligned = m.m12() == 0 && m.m21() == 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double* r = rects + 4 * i;
        // Checked one rectangle at a time, so those before a bad one are already painted when this
        // throws.
        if (!std::isfinite(r[0]) || !std::isfinite(r[1]) || !std::isfinite(r[2]) || !std::isfinite(r[3]))
            throw PostScriptError("undefinedresult");
        if (axisAligned) {
            // With m22 = -1 and dy = 100, y 10 and height 20 come to 90 and -20, which normalized
            // turns into 70 to 90.
            QRectF box = QRectF(r[0] * m.m11() + m.dx(), r[1] * m.m22() + m.dy(), r[2] * m.m11(), r[3] * m.m22())
                             .normalized();
            // A strip thinner than a pixel (a cell border's hairline) still
            // paints the pixels it touches, as a PostScript fill does; an
            // aliased fill would round it away to nothing.
            if (box.width() > 0 && box.width() < 1) box = QRectF(std::floor(box.left()), box.top(), 1, box.height());
            if (box.height() > 0 && box.height() < 1) box = QRectF(box.left(), std::floor(box.top()), box.width(), 1);
            if (solid) {
                painter->fillRect(box, state.color);
            } else {
                painter->fillRect(box, brush);
            }
        } else {
            QPainterPath p;
            p.addPolygon(m.map(QPolygonF(QRectF(r[0], r[1], r[2], r[3]))));
            painter->fillPath(p, brush);
        }
    }
}

void PlainRaster::drawGlyphs(const QGlyphRun& run, const QTransform* world) {
    prepare(true);
    QPainter* painter = target_.painter;
    painter->setPen(QPen(host_.currentBrush(), 0));
    if (!world) {
        painter->drawGlyphRun(QPointF(0, 0), run);
        return;
    }
    painter->setWorldTransform(*world * target_.base);
    painter->drawGlyphRun(QPointF(0, 0), run);
    painter->setWorldTransform(target_.base);
}

void PlainRaster::drawImage(const QRectF& rect, const QImage& image, QPainter::CompositionMode mode) {
    prepare(false);
    QPainter* painter = target_.painter;
    const QTransform toDevice = target_.state->ctm * target_.base;
    // A negative determinant is taken as y pointing up, so the image is turned over: its top edge
    // goes to rect.y() + height and its bottom edge to rect.y().
    const QTransform place = toDevice.determinant() < 0
                                 ? QTransform(1, 0, 0, -1, rect.x(), rect.y() + rect.height())
                                 : QTransform::fromTranslate(rect.x(), rect.y());
    // prepare has run before this save, so restore does not undo its clip and hint, and clipDirty
    // and hints still match the painter.
    painter->save();
    painter->setWorldTransform(place * toDevice);
    painter->setCompositionMode(mode);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(QRectF(0, 0, rect.width(), rect.height()), image);
    painter->restore();
}

}  // namespace vorn
