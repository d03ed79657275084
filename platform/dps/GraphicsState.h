#pragma once
// The graphics state of a painting context, saved by gsave and put back by
// grestore. Paths and clips are kept in the coordinates of the painter as
// the context found it (the "base" space); the current matrix maps user
// space into it.

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <array>
#include <memory>
#include <string>

namespace vorn {

struct PaintFont;

struct GraphicsState {
    QTransform ctm;
    QPainterPath path;
    bool hasCurrentPoint = false;
    QPointF currentPoint;

    QColor color = Qt::black;
    int pattern = 0; // 0 a plain colour, 1 to 87 a fill pattern in the colour

    double lineWidth = 1.0;
    int lineCap = 0;
    int lineJoin = 0;
    double miterLimit = 10.0;

    std::shared_ptr<const PaintFont> font;

    // No clip means everything the painter allows.
    bool clipped = false;
    bool clipIsRect = true;
    QRectF clipRect;
    QPainterPath clipPath;
};

}  // namespace vorn
