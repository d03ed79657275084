#pragma once
// Path construction in user space for the operators that build curves:
// arcs become cubic Bézier segments of at most 90 degrees, and a tangent arc
// becomes a line and an arc. Points are mapped through the current matrix as
// they are added, as the path lives in the coordinates of the device.

#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QTransform>

namespace vorn {

struct PathBuilder {
    QPainterPath& path;
    const QTransform& ctm;
    bool& hasCurrentPoint;
    QPointF& currentPoint; // device coordinates

    void moveTo(QPointF user);
    void lineTo(QPointF user);
    void curveTo(QPointF c1, QPointF c2, QPointF end);
    // Angles in degrees; clockwise for arcn.
    void arc(QPointF centre, double radius, double startAngle, double endAngle, bool clockwise);
    // The tangent arc from the current point (given in user space).
    void arcTo(QPointF current, QPointF corner, QPointF towards, double radius);
};

// How far, in device pixels, the ink of a path stroked with pen under
// toDevice may reach past its points: half the width, times the miter
// limit at a sharp join, and a pixel for a hairline.
double strokeInk(const QPen& pen, const QTransform& toDevice);

}  // namespace vorn
