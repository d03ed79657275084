/*
 * Builds a device path from user space lines, curves and arcs, and estimates how far a stroke's
 * ink spreads. The builder holds references, so the path, matrix and current point stay the
 * caller's and must outlive it. arcTo ends in arc, which joins up with lineTo or moveTo and then
 * adds curves. lineTo and curveTo do not set hasCurrentPoint, so a moveTo has to come first.
 */
#include "platform/dps/PathGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

namespace {

constexpr double degrees = std::numbers::pi / 180.0;

} // namespace

double strokeInk(const QPen& pen, const QTransform& toDevice) {
    double width = pen.widthF();
    // The root of the determinant is the mean scale: width 2 under a scale of 3 gives 6 pixels,
    // and with a round join a reach of 6 * 1.5 / 2 + 1 = 5.5.
    if (!pen.isCosmetic() && width > 0) width *= std::sqrt(std::fabs(toDevice.determinant()));
    const double join = pen.joinStyle() == Qt::MiterJoin ? std::max(pen.miterLimit(), 1.5) : 1.5;
    return std::max(width, 1.0) * join / 2 + 1;
}

void PathBuilder::moveTo(QPointF user) {
    currentPoint = ctm.map(user);
    path.moveTo(currentPoint);
    hasCurrentPoint = true;
}

void PathBuilder::lineTo(QPointF user) {
    currentPoint = ctm.map(user);
    path.lineTo(currentPoint);
}

void PathBuilder::curveTo(QPointF c1, QPointF c2, QPointF end) {
    currentPoint = ctm.map(end);
    path.cubicTo(ctm.map(c1), ctm.map(c2), currentPoint);
}

void PathBuilder::arc(QPointF centre, double radius, double startAngle, double endAngle, bool clockwise) {
    if (!std::isfinite(startAngle) || !std::isfinite(endAngle)) return;
    // Bring the end angle within one turn of the start, in the arc's direction.
    double sweep = endAngle - startAngle;
    // From 350 to 10 degrees the sweep is -340, which becomes 20 counterclockwise and stays -340
    // clockwise. More than a full turn is cut to 360.
    if (!clockwise) {
        if (sweep < 0) sweep = std::fmod(sweep, 360.0) + 360.0;
        if (sweep > 360.0) sweep = 360.0;
    } else {
        if (sweep > 0) sweep = std::fmod(sweep, 360.0) - 360.0;
        if (sweep < -360.0) sweep = -360.0;
    }
    const double r = std::fabs(radius);
    const QPointF start(centre.x() + r * std::cos(startAngle * degrees), centre.y() + r * std::sin(startAngle * degrees));
    if (hasCurrentPoint) {
        lineTo(start);
    } else {
        moveTo(start);
    }
    if (sweep == 0 || r == 0) return;
    // The small allowance keeps rounding from adding a segment at a multiple of 90 degrees.
    const int segments = static_cast<int>(std::ceil(std::fabs(sweep) / 90.0 - 1e-9));
    const double step = sweep / segments * degrees;
    // Handle length for a unit circle, about 0.5523 at 90 degrees. It is negative for clockwise
    // arcs, which turns both handles around.
    const double k = 4.0 / 3.0 * std::tan(step / 4.0);
    double a = startAngle * degrees;
    for (int i = 0; i < segments; ++i) {
        const double b = a + step;
        const QPointF p0(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
        const QPointF p3(centre.x() + r * std::cos(b), centre.y() + r * std::sin(b));
        const QPointF c1(p0.x() - k * r * std::sin(a), p0.y() + k * r * std::cos(a));
        const QPointF c2(p3.x() + k * r * std::sin(b), p3.y() - k * r * std::cos(b));
        curveTo(c1, c2, p3);
        a = b;
    }
}

void PathBuilder::arcTo(QPointF p0, QPointF p1, QPointF p2, double radius) {
    const QPointF d0 = p0 - p1;
    const QPointF d2 = p2 - p1;
    const double l0 = std::hypot(d0.x(), d0.y());
    const double l2 = std::hypot(d2.x(), d2.y());
    const double cross = d0.x() * d2.y() - d0.y() * d2.x();
    // Without a real corner there is no arc to fit, so the path runs straight to p1.
    if (radius <= 0 || l0 == 0 || l2 == 0 || std::fabs(cross) < 1e-12 * l0 * l2) {
        lineTo(p1);
        return;
    }
    const QPointF u = d0 / l0;
    const QPointF v = d2 / l2;
    const double cosTheta = std::clamp(u.x() * v.x() + u.y() * v.y(), -1.0, 1.0);
    const double theta = std::acos(cosTheta);
    // With p0 (0, 0), p1 (10, 0), p2 (10, 10) and radius 2, along is 2, the tangent points are (8,
    // 0) and (10, 2), and the centre is (8, 2).
    const double along = radius / std::tan(theta / 2.0);
    const QPointF t1 = p1 + u * along;
    const QPointF t2 = p1 + v * along;
    QPointF bisector = u + v;
    bisector /= std::hypot(bisector.x(), bisector.y());
    const QPointF centre = p1 + bisector * (radius / std::sin(theta / 2.0));
    lineTo(t1);
    const double a1 = std::atan2(t1.y() - centre.y(), t1.x() - centre.x()) / degrees;
    const double a2 = std::atan2(t2.y() - centre.y(), t2.x() - centre.x()) / degrees;
    // Turning left along p0 -> p1 -> p2 runs the arc counterclockwise.
    const double turn = (p1.x() - p0.x()) * (p2.y() - p1.y()) - (p1.y() - p0.y()) * (p2.x() - p1.x());
    arc(centre, radius, a1, a2, turn < 0);
}

}  // namespace vorn
