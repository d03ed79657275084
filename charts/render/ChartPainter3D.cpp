/*
 * Paints the bar, pyramid, ribbon and area charts in three dimensions, or finds the element of one
 * under a point. A renderer first has draw3DBase fit a turned unit box into the plot rectangle
 * and, unless it is a hit test, paint walls, grid and labels. It then queues faces in that box,
 * each with its data row and column and a depth to sort by, and finish flushes them to the page or
 * tests them against the point. Hit tests use the same projection as painting. When draw3DBase
 * refuses, the renderer returns with the hit results untouched.
 */
#include "charts/render/ChartPainter.h"

#include "charts/ChartScale.h"
#include "charts/DrawChart.h"
#include "charts/Perspective.h"
#include "charts/render/SurfacePainter.h"
#include "engine/TbColor.h"
#include "platform/dps/DrawingContext.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"

#include <cmath>

namespace vorn {

namespace {

constexpr double kPi = 3.141592653589793;
// A divisor this near 0 makes the box fill no finite page.
constexpr double kNearZero = 1e-9;

double radians(double degrees) { return degrees / 180.0 * kPi; }
double degrees(double radians) { return radians * 180.0 / kPi; }

// Points (model x) and series (model z) of a 3-D chart by orientation.
struct Reading3D {
    // Held by reference, so a Reading3D must not outlive the matrix.
    const ChartData& d;
    bool pointsAreColumns;  // orientation 1
    int points() const { return pointsAreColumns ? d.cols : d.rows; }
    int series() const { return pointsAreColumns ? d.rows : d.cols; }
    // The matrix takes row, then column: with orientation 1, point 2 of series 0 is row 0, column
    // 2; otherwise it is row 2, column 0.
    double value(int p, int s) const { return pointsAreColumns ? d.value(s, p) : d.value(p, s); }
    int row(int p, int s) const { return pointsAreColumns ? s : p; }
    int column(int p, int s) const { return pointsAreColumns ? p : s; }
};

// The place of category k of n along its unit edge; a lone category on lines
// from edge to edge sits in the middle.
double categoryAt(int k, int n, bool centred) {
    // For n = 4 the centred places are 0.125, 0.375, 0.625 and 0.875; from edge to edge they are
    // 0, 1/3, 2/3 and 1.
    if (centred) return double(k) / n + 1.0 / (2.0 * n);
    if (n == 1) return 0.5;
    return double(k) / (n - 1);
}

// The angle on the page, in degrees, of the line from the box's origin to a point. Only the
// direction counts, so callers pass a step of 1 along one axis. With atan2 an upright line gives
// 90 instead of a division by zero.
double angleOf(const Perspective& mp, double x, double y, double z) {
    double x0, y0, x1, y1;
    mp.project(0, 0, 0, x0, y0);
    mp.project(x, y, z, x1, y1);
    return degrees(std::atan2(y1 - y0, x1 - x0));
}

// Shades the sides of bars: each colour part falls to 0.6 of itself and the pattern is kept.
ColorWord darker(ColorWord color) {
    float red, green, blue;
    int pattern;
    TbGetRGB(color, red, green, blue, pattern);
    return TbColorFromRGB(red * 0.6f, green * 0.6f, blue * 0.6f, pattern);
}

// One face, sort key and all; a face the projection refuses is left out
// (its index is then -1).
int face(Perspective& mp, std::initializer_list<double> points, ColorWord color, int row, int column,
         double sortKey) {
    int index = -1;
    if (!mp.doSurface(points.begin(), static_cast<int>(points.size() / 3), 1, color, row, column, index)) return -1;
    // The caller's key replaces the face's own, so the faces of one bar or one ribbon share a
    // single place in the depth order.
    mp.setZ(index, sortKey);
    return index;
}

}  // namespace

// Shows text at the current point, its height scaled by squash to follow the tilt of the box. The
// scaling stays in the graphics state, so callers wrap this in gsave and grestore; they also skip
// a squash of 0, which would flatten the text to nothing.
void ChartPainter::show3DText(const std::string& text, double squash) {
    const DrawingContext* context = DrawingContext::current();
    const bool flipped = printing_ || (context && !context->isDrawingToScreen());
    dpsc->scale(1, float(squash));
    if (flipped) dpsc->scale(1, -1);
    dpsc->show(text.c_str(), static_cast<int>(text.size()));
}

// Sets up the projection and, unless hitMode is set, paints the frame. On success base is the
// floor's height as Y gives it. The centre flags say whether labels sit in the middle of their
// slots or run from edge to edge, and must agree with where the renderer puts its faces.
bool ChartPainter::draw3DBase(Perspective& mp, int hitMode, double& base, int centrePoints, int centreSeries) {
    const double plotHeight = c_.plotTop - c_.plotBottom, plotWidth = c_.plotRight - c_.plotLeft;
    // Written as !(x > 0) so that a size that is not a number is refused too.
    if (!std::isfinite(c_.xRot) || !std::isfinite(c_.yRot) || !(plotHeight > 0) || !(plotWidth > 0)) return false;
    const double a = radians(c_.xRot), b = radians(c_.yRot);
    // The turned box is c wide and, once tipped, d high, for a unit cube. With both angles at 30
    // degrees c is 0.866 + 0.5 = 1.366 and d is 0.866 + 0.5 * 1.366 = 1.549. A yRot of 135 makes c
    // practically 0 and is refused below.
    const double c = std::cos(b) + std::sin(std::fabs(b));
    const double d = std::cos(a) + std::sin(a) * c;
    if (std::fabs(c) <= kNearZero || std::fabs(d) <= kNearZero) return false;
    if (!std::isfinite(1 / c) || !std::isfinite(1 / d) || !std::isfinite(1 / plotHeight)) return false;

    mp.bkgUnderPattern = 0;
    mp.setup(float(c_.plotLeft), float(c_.plotBottom), float(plotWidth), float(plotHeight));
    // Dividing by the extents makes the turned box fill the plot rectangle exactly, whatever the
    // angles.
    mp.scale(1 / c, 1 / d, 1);
    // Turning pushes one corner past the origin, to the left for a positive yRot and downwards for
    // a negative one; the shift brings it back inside.
    mp.translate(b > 0 ? std::sin(b) : 0, b < 0 ? std::sin(a) * std::sin(std::fabs(b)) : 0, 0);
    mp.rotateX(c_.xRot);
    mp.rotateY(c_.yRot);
    // The last step set here acts first on a point: plotBottom is taken off, then the height
    // divided out. Faces can therefore give y straight from Y(), while x and z run from 0 to 1.
    mp.scale(1, 1 / plotHeight, 1);
    mp.translate(0, -c_.plotBottom, 0);
    base = Y(c_.yMin);
    const double top = Y(c_.yMax);
    mp.wireFrame = c_.wireFrame;

    const int clear = c_.graph ? c_.graph->hasClear3D : 0;
    const ColorWord wallColor = c_.graph ? c_.graph->threeDColor : 0xaaaaaa;
    if (!hitMode) {
        setColor(c_.inkColor);
        const int filled = clear ? 0 : 1;
        // The side wall stands on the right for yRot >= 0 and on the left otherwise, so it stays
        // behind the data.
        const double xs = c_.yRot >= 0 ? 1 : 0;
        int index = -1;
        const double floor[] = {0, base, 0, 1, base, 0, 1, base, 1, 0, base, 1};
        const double back[] = {0, base, 1, 1, base, 1, 1, top, 1, 0, top, 1};
        const double side[] = {xs, base, 0, xs, base, 1, xs, top, 1, xs, top, 0};
        // Row and column -1 mark faces that stand for no data.
        mp.doSurface(floor, 4, filled, wallColor, -1, -1, index);
        mp.doSurface(back, 4, filled, wallColor, -1, -1, index);
        mp.doSurface(side, 4, filled, wallColor, -1, -1, index);
        // Walls, grid lines and data are flushed as separate batches, so depth sorting cannot put
        // a wall over a grid line or a bar.
        flushPerspective(mp, 0, nullptr, nullptr, nullptr);
        mp.bkgUnderPattern = 0;

        // The value labels and the grid lines of both walls share one walk.
        useFont(graphFont(1), true);
        const double labelAngle = angleOf(mp, 0, 1, 0) - 90;
        const bool logGrid = c_.logScale != 0;
        // Long ranges skip decades to keep about five steps: yMax / yMin = 1e12 gives rint(2.4) =
        // 2, a step of 100. A ratio of 100 gives rint(0.4) = 0, a step of 1, which the next line
        // lifts to 10.
        double logStep = logGrid ? std::pow(10.0, std::rint(std::log10(c_.yMax / c_.yMin) / 5)) : 0;
        if (!(logStep >= 10) || !std::isfinite(logStep)) logStep = 10.0;
        const bool walks = logGrid ? c_.yMin > 0 && std::isfinite(c_.yMin) && std::isfinite(c_.yMax)
                                   : c_.yStep > 0 && std::isfinite(c_.yStep) && std::isfinite(c_.yMin);
        auto walk = [&](auto mark) {
            if (!walks) return;
            double v = c_.yMin;
            // The count bounds the walk when the step is tiny against the range or yMax is
            // infinite.
            for (int n = 0; v <= c_.yMax && n < kMaxAxisMarks; ++n) {
                mark(v);
                const double next = logGrid ? v * logStep : v + c_.yStep;
                // A step too small to change v in floating point would mark the same place again
                // and again.
                if (!(next > v)) break;
                v = next;
            }
        };
        const double cosA = std::cos(a);
        // Value labels go to the upright edge of the walls that is free on the left: the back
        // wall's for yRot >= 0, the side wall's front edge otherwise.
        const double zl = c_.yRot >= 0 ? 1 : 0;
        // Seen edge on, the back wall has neither labels nor grid.
        if (cosA != 0) walk([&](double v) {
            const double y = Y(v);
            double ax, ay;
            mp.project(0, y, zl, ax, ay);
            ax -= 5;
            // Text leaning clockwise reaches to the right with its upper part; moving it left by
            // that reach keeps it off the wall.
            if (labelAngle < 0) ax -= (capHeight() + descent()) * std::sin(radians(-labelAngle));
            const std::string text = getAxisString(v);
            dpsc->gsave();
            dpsc->translate(float(ax), float(ay));
            dpsc->rotate(float(labelAngle));
            // Starting one text width back makes the label end at the anchor.
            dpsc->moveto(float(-textWidth(text)), 0);
            show3DText(text, cosA);
            dpsc->grestore();
            const double line[] = {0, y, 1, 1, y, 1};
            mp.doSurface(line, 2, 0, 0, -1, -1, index);
        });
        walk([&](double v) {
            const double y = Y(v);
            const double line[] = {xs, y, 0, xs, y, 1};
            mp.doSurface(line, 2, 0, 0, -1, -1, index);
        });
        flushPerspective(mp, 0, nullptr, nullptr, nullptr);
        mp.bkgUnderPattern = 0;

        // Category labels: the points along the front edge, the series along
        // the side edge.
        useFont(graphFont(0), true);
        const Reading3D read{d_, c_.orientation_ == 1};
        const double sinB = std::sin(std::fabs(b)), cosB = std::cos(b), sinA = std::sin(a);
        // How far label heights shrink or grow on each floor edge. With both angles 0, fx is 1 and
        // fz is 0: the series edge is seen end on and gets no labels. At 30 and 30 they are 1.116
        // and 0.933.
        const double fx = cosB + sinB * sinA;
        if (fx != 0) {
            const double angle = angleOf(mp, 1, 0, 0) + 90;
            const int n = read.points();
            for (int p = 0; p < n; ++p) {
                const std::string& label = categoryLabel(!read.pointsAreColumns, p);
                // An empty label is skipped but keeps its slot, so the others do not move.
                if (label.empty()) continue;
                double ax, ay;
                mp.project(categoryAt(p, n, centrePoints != 0), base, 0, ax, ay);
                dpsc->gsave();
                dpsc->translate(float(ax), float(ay));
                dpsc->rotate(float(angle));
                if (c_.yRot >= 0) {
                    // The half turn makes the text read away from the edge, starting 3 points off
                    // it; in the other branch it reads towards the edge and ends 3 points short.
                    // Either way it lies outside the box.
                    dpsc->scale(-1, -1);
                    dpsc->moveto(3, 0);
                } else {
                    dpsc->moveto(float(-textWidth(label) - 3), 0);
                }
                show3DText(label, fx);
                dpsc->grestore();
            }
        }
        const double fz = sinB + cosB * sinA;
        if (fz != 0) {
            const double angle = angleOf(mp, 0, 0, 1) - 90;
            // The series labels take the floor edge opposite the side wall.
            const double xa = c_.yRot >= 0 ? 0 : 1;
            const int n = read.series();
            for (int s = 0; s < n; ++s) {
                const std::string& label = categoryLabel(read.pointsAreColumns, s);
                if (label.empty()) continue;
                double ax, ay;
                mp.project(xa, base, categoryAt(s, n, centreSeries != 0), ax, ay);
                dpsc->gsave();
                dpsc->translate(float(ax), float(ay));
                dpsc->rotate(float(angle));
                if (c_.yRot < 0) dpsc->moveto(3, 0);
                else dpsc->moveto(float(-textWidth(label) - 3), 0);
                show3DText(label, fz);
                dpsc->grestore();
            }
        }
    }
    if (!clear) mp.setBkgColor(wallColor);
    // Applies to the data faces queued after this; the frame was painted with it off.
    mp.bkgUnderPattern = 1;
    return true;
}

namespace {

// Ends a renderer: paints the faces over the frame, or finds the one hit.
void finish(Perspective& mp, int hitMode, const VPoint* p, int& hitRow, int& hitColumn) {
    if (hitMode) {
        flushPerspective(mp, 1, p, &hitRow, &hitColumn);
    } else {
        flushPerspective(mp, 0, nullptr, nullptr, nullptr);
        dpsc->flush();
    }
}

}  // namespace

// Draws type 14 as pyramids standing on their tips and other types as boxes, both centred in their
// slots.
void ChartPainter::draw3DBar(int hitMode, const VPoint* p, int& hitRow, int& hitColumn) {
    Perspective mp;
    double base = 0;
    if (!draw3DBase(mp, hitMode, base, 1, 1)) return;
    const Reading3D read{d_, c_.orientation_ == 1};
    const int nP = read.points(), nS = read.series();
    const bool pyramid = c_.chartType == 14;
    // A value that is not a number stands on the floor, as does one below it.
    auto height = [&](double v) {
        const double h = std::isfinite(v) ? Y(v) : base;
        return h < base ? base : h;
    };
    // The side of a bar turned away from the eye lies, seen flat, within
    // its top, front and near side; depth grows with x when the left sides
    // are the far ones. Under wire frame every outline shows; a hit tries
    // every face.
    const double depthAlongX = mp.matrix[2][0];
    // Pyramids are left out because the reasoning above holds for boxes only.
    const bool cull = !hitMode && !mp.wireFrame && !pyramid && depthAlongX != 0 && std::isfinite(depthAlongX);
    // Four faces a bar at most; 4LL makes the product 64-bit before it can overflow.
    mp.expect(4LL * nP * nS);
    for (int s = 0; s < nS; ++s) {
        const double sz = double(s) / nS + 1.0 / (2.0 * nS), hz = 1.0 / (4.0 * nS);
        const ColorWord color = seriesColor(s);
        const ColorWord dark = darker(color);
        for (int k = 0; k < nP; ++k) {
            // A bar fills the middle half of its slot: with four points, bar 1 is centred on 0.375
            // and runs from 0.3125 to 0.4375. The centre equals categoryAt's, so labels line up.
            const double px = double(k) / nP + 1.0 / (2.0 * nP), hx = 1.0 / (4.0 * nP);
            const double v = height(read.value(k, s));
            const int row = read.row(k, s), column = read.column(k, s);
            const double zref = mp.depthOf(px, base, sz);
            const double l = px - hx, r = px + hx, f = sz - hz, bk = sz + hz;
            const int top = face(mp, {l, v, f, r, v, f, r, v, bk, l, v, bk}, color, row, column, zref);
            // A bar of no height is just its flat top; its sides would have no area.
            if (v == base) continue;
            if (!pyramid) {
                const int front = face(mp, {l, base, f, l, v, f, r, v, f, r, base, f}, color, row, column, zref);
                const int left = face(mp, {l, base, f, l, v, f, l, v, bk, l, base, bk}, dark, row, column, zref);
                const int right = face(mp, {r, base, f, r, v, f, r, v, bk, r, base, bk}, dark, row, column, zref);
                if (cull) {
                    // The hidden side is named first, then the three faces that cover it.
                    if (depthAlongX < 0) mp.hideUnder(left, {top, front, right});
                    else mp.hideUnder(right, {top, front, left});
                }
            } else {
                face(mp, {px, base, sz, l, v, f, r, v, f}, color, row, column, zref);
                face(mp, {px, base, sz, l, v, f, l, v, bk}, dark, row, column, zref);
                face(mp, {px, base, sz, r, v, f, r, v, bk}, dark, row, column, zref);
            }
        }
    }
    finish(mp, hitMode, p, hitRow, hitColumn);
}

// Draws each series as a band of sloping faces, one between each pair of neighbouring points.
void ChartPainter::drawRibbon(int hitMode, const VPoint* p, int& hitRow, int& hitColumn) {
    Perspective mp;
    double base = 0;
    if (!draw3DBase(mp, hitMode, base, 0, 1)) return;
    const Reading3D read{d_, c_.orientation_ == 1};
    const int nP = read.points(), nS = read.series();
    // One point makes no segment and would leave dx infinite. The frame is already painted by now.
    if (nP < 2) return;
    auto height = [&](double v) {
        const double h = std::isfinite(v) ? Y(v) : base;
        return h < base ? base : h;
    };
    const double dz = 1.0 / nS, dx = 1.0 / (nP - 1);
    mp.expect(static_cast<long long>(nS) * (nP - 1));
    for (int s = 0; s < nS; ++s) {
        const double zref = mp.depthOf(0, 0, s * dz);
        // A ribbon takes the middle half of its slot: with two series, the second runs in z from
        // 0.625 to 0.875.
        const double zc = s * dz + dz / 2, near = zc - dz / 4, far = zc + dz / 4;
        const ColorWord color = seriesColor(s);
        for (int k = 0; k + 1 < nP; ++k) {
            const double x0 = k * dx, x1 = x0 + dx;
            const double ya = height(read.value(k, s)), yb = height(read.value(k + 1, s));
            // A segment reports the point at its left end, so a hit never names the last point.
            face(mp, {x0, ya, near, x0, ya, far, x1, yb, far, x1, yb, near}, color, read.row(k, s), read.column(k, s),
                 zref);
        }
    }
    finish(mp, hitMode, p, hitRow, hitColumn);
}

// Draws one surface over all series: each face joins two neighbouring points of two neighbouring
// series, so 5 points and 3 series give 4 * 2 = 8 faces.
void ChartPainter::draw3DArea(int hitMode, const VPoint* p, int& hitRow, int& hitColumn) {
    Perspective mp;
    double base = 0;
    if (!draw3DBase(mp, hitMode, base, 0, 0)) return;
    const Reading3D read{d_, c_.orientation_ == 1};
    const int nP = read.points(), nS = read.series();
    if (nP < 2 || nS < 2) return;
    auto height = [&](double v) {
        const double h = std::isfinite(v) ? Y(v) : base;
        return h < base ? base : h;
    };
    const double dx = 1.0 / (nP - 1), dz = 1.0 / (nS - 1);
    mp.expect(static_cast<long long>(nS - 1) * (nP - 1));
    for (int s = 0; s + 1 < nS; ++s) {
        const double z0 = s * dz, z1 = z0 + dz;
        const double zref = mp.depthOf(0, 0, z0);
        const ColorWord color = seriesColor(s);
        for (int k = 0; k + 1 < nP; ++k) {
            const double x0 = k * dx, x1 = x0 + dx;
            // The corners go round the cell in order, since a crossed order would fold the face.
            // Colour, row and column come from the corner at k, s, so the last series lends only
            // its heights.
            face(mp,
                 {x0, height(read.value(k, s)), z0, x1, height(read.value(k + 1, s)), z0, x1,
                  height(read.value(k + 1, s + 1)), z1, x0, height(read.value(k, s + 1)), z1},
                 color, read.row(k, s), read.column(k, s), zref);
        }
    }
    finish(mp, hitMode, p, hitRow, hitColumn);
}

}  // namespace vorn
