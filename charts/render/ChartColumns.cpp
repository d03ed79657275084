/*
 * Draws grouped and stacked bar charts, upright or lying, and hit-tests them with the same
 * rectangles. The four public draw methods only choose a direction and pass on to columns or
 * stackedColumns, which read the matrix through BarReading and send their rectangles to barRect.
 * There a rectangle is either painted or tested against the point, and the first hit ends the
 * walk. finishBars comes last, with the optional line over the bars and then the border, so a bar
 * is found before the line.
 */
#include "charts/render/ChartPainter.h"

#include "charts/DrawChart.h"
#include "engine/pFont.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace vorn {

namespace {

// Stands in for an infinite or NaN size setting, which would otherwise spread into the coordinates
// worked out from it.
double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

void ChartPainter::drawColumn(int hitMode, const VPoint* p, int& hitRow, int& hitColumn) {
    columns(false, hitMode, p, hitRow, hitColumn);
}
void ChartPainter::drawBar(int hitMode, const VPoint* p, int& hitRow, int& hitColumn) {
    columns(true, hitMode, p, hitRow, hitColumn);
}
void ChartPainter::drawStackedColumn(int hitMode, const VPoint* p, int& hitRow, int& hitColumn) {
    stackedColumns(false, hitMode, p, hitRow, hitColumn);
}
void ChartPainter::drawStackedBar(int hitMode, const VPoint* p, int& hitRow, int& hitColumn) {
    stackedColumns(true, hitMode, p, hitRow, hitColumn);
}

namespace {

// The reading of a bar-family matrix: categories and series by orientation.
struct BarReading {
    const ChartData& d;
    bool byRows;  // orientation 0: categories are the data rows
    int categories() const { return byRows ? d.rows : d.cols; }
    int series() const { return byRows ? d.cols : d.rows; }
    double value(int k, int s) const { return byRows ? d.value(k, s) : d.value(s, k); }
    // Turns category and series back into a data row and column, the reverse of the swap in value,
    // so that a hit names the cell the bar was read from.
    void cell(int k, int s, int& row, int& column) const {
        row = byRows ? k : s;
        column = byRows ? s : k;
    }
};

}  // namespace

void ChartPainter::categoryLabelsAt(int k, double slot, bool horizontal) {
    const bool fromRows = c_.orientation_ == 0;
    const std::string& label = categoryLabel(fromRows, k);
    // An empty label shows nothing, and the font it would set is the one the
    // first label of the walk set: a chart of ten thousand blank categories
    // sends nothing for them.
    if (label.empty() && k > 0) return;
    if (!horizontal) {
        const double lh = useFont(graphFont(0), true);
        // The label is centred under its slot: with slots 100 wide, category 2 is centred 250 from
        // the left edge.
        const double x = c_.plotLeft + k * slot + slot / 2, y = Y(c_.yBase) - 1.5 * lh;
        rotatedText(x, y, xRotation(), -textWidth(label) / 2, label);
    } else {
        const double lh = useFont(graphFont(1), true);
        const double angle = yRotation();
        double x = X(c_.xBase) - 5.0;
        // Makes the same leftward shift for negative angles as axisLabel does for value labels.
        if (angle < 0) x -= lh * std::sin(-angle * std::numbers::pi / 180.0);
        const double y = c_.plotBottom + k * slot + 1.0 + descent();
        rotatedText(x, y, angle, -textWidth(label), label);
    }
}

// Draws or tests series 0 as a line through the slot centres. The result is true only for a hit,
// so when drawing it is false and finishBars goes on to the border. The caller must have ruled out
// zero categories, which would divide by zero here.
bool ChartPainter::overlayLine(bool horizontal, int categories, int hitMode, const VPoint* p) {
    if (!c_.hasBarColumnLine) return false;
    const BarReading read{d_, c_.orientation_ == 0};
    const double slot = (horizontal ? c_.plotTop - c_.plotBottom : c_.plotRight - c_.plotLeft) / categories;
    const double width = finiteOr(c_.barColumnLineWidth, 1.0);
    // A line needs two points, and a run of 1500 or more categories gets none.
    const bool drawn = categories >= 2 && categories <= 1499;
    if (!hitMode) setColor(seriesColor(0));
    bool hitLine = false;
    if (drawn) {
        std::vector<float> points;
        points.reserve(static_cast<std::size_t>(categories) * 2);
        for (int k = 0; k < categories; ++k) {
            const double centre = (horizontal ? c_.plotBottom : c_.plotLeft) + k * slot + slot / 2;
            const double v = horizontal ? X(read.value(k, 0)) : Y(read.value(k, 0));
            points.push_back(float(horizontal ? v : centre));
            points.push_back(float(horizontal ? centre : v));
        }
        if (hitMode) {
            hitLine = p && pointOnPolyline(*p, points, width);
        } else {
            // The first point is passed by itself, and the count is of the floats left, not of
            // points: 4 categories give 8 floats and a count of 6.
            dpsc->strokeline(points[0], points[1], points.data() + 2, static_cast<int>(points.size()) - 2, float(width));
        }
    }
    // The series colour must not carry over into the border that finishBars draws next.
    if (!hitMode) setColor(c_.inkColor);
    return hitLine;
}

void ChartPainter::columns(bool horizontal, int hitMode, const VPoint* p, int& hitRow, int& hitColumn) {
    const BarReading read{d_, c_.orientation_ == 0};
    const double base = horizontal ? X(c_.xBase) : Y(c_.yBase);
    auto map = [&](double v) { return horizontal ? X(v) : Y(v); };
    // The value axis comes before the check for empty data, so a chart without categories or
    // series still shows its scale.
    if (!hitMode) {
        if (horizontal) {
            if (c_.logScale) LdrawiXAxis(0); else drawiXAxis(0);
            if (c_.logScale) LdoXLabel(graphFont(0), 0, nullptr, 0); else doXLabel(graphFont(0), 0, nullptr, 0);
        } else {
            if (c_.logScale) LdrawiYAxis(0); else drawiYAxis(0);
            if (c_.logScale) LdoYLabel(graphFont(1), 0, nullptr, 0); else doYLabel(graphFont(1), 0, nullptr, 0);
        }
    }
    const int categories = read.categories(), series = read.series();
    if (categories <= 0 || series <= 0) return;
    const double origin = horizontal ? c_.plotBottom : c_.plotLeft;
    const double slot = (horizontal ? c_.plotTop - c_.plotBottom : c_.plotRight - c_.plotLeft) / categories;
    const double sub = slot / series;
    const double size = finiteOr(c_.barColumnSize, 0.75);
    if (!hitMode) {
        if (horizontal) drawWordedYAxis(categories, 1); else drawWordedXAxis(categories, 1);
    }
    // With the line on, series 0 is drawn as that line and not as bars. Its share of the slot
    // stays reserved, because sub still divides by all series.
    const int first = c_.hasBarColumnLine ? 1 : 0;
    for (int k = 0; k < categories; ++k) {
        for (int s = first; s < series; ++s) {
            const double v = read.value(k, s);
            if (v == 0) continue;
            if (v < 0 && c_.logScale) continue;  // the empty rectangle: nothing drawn or hit
            // The bar is centred in its share of the slot. With a slot of 100, 2 series and a size
            // of 0.75, the share is 50 and the bar 37.5 thick; category 1, series 1 starts at 100
            // + 50 + 25 - 18.75 = 156.25.
            const double across = origin + k * slot + s * sub + sub / 2 - sub * size / 2, thick = sub * size;
            // A rectangle starts at its lower end, so a negative value starts at its own position
            // and reaches up to the base. With the base at 100 and v mapped to 70, it starts at 70
            // with a length of 30.
            const double start = v > 0 ? base : map(v);
            const double length = v > 0 ? map(v) - base : base - map(v);
            const double x = horizontal ? start : across, y = horizontal ? across : start;
            const double w = horizontal ? length : thick, h = horizontal ? thick : length;
            if (barRect(hitMode, p, x, y, w, h, s)) {
                read.cell(k, s, hitRow, hitColumn);
                return;
            }
        }
        if (!hitMode) categoryLabelsAt(k, slot, horizontal);
    }
    // A hit on the line stands for the line as a whole and is reported as cell 0, 0, whichever
    // point was struck.
    if (finishBars(horizontal, categories, hitMode, p)) hitRow = hitColumn = 0;
}

bool ChartPainter::barRect(int hitMode, const VPoint* p, double x, double y, double w, double h, int series) {
    // Hit mode paints nothing, and drawing returns false so that the callers' loops run on to the
    // last bar.
    if (hitMode) return p && pointInRect(*p, x, y, w, h);
    drawSeriesRect(x, y, w, h, seriesColor(series));
    return false;
}

bool ChartPainter::finishBars(bool horizontal, int categories, int hitMode, const VPoint* p) {
    if (overlayLine(horizontal, categories, hitMode, p)) return true;
    if (!hitMode) {
        // The border's extra line runs through the base of the value axis, which is horizontal for
        // lying bars.
        if (horizontal) doBorder(0, 1); else doBorder(1, 0);
    }
    return false;
}

void ChartPainter::stackedColumns(bool horizontal, int hitMode, const VPoint* p, int& hitRow, int& hitColumn) {
    const BarReading read{d_, c_.orientation_ == 0};
    const int categories = read.categories(), series = read.series();
    // Unlike in columns, this check comes first, so empty data draws no axis either.
    if (categories <= 0 || series <= 0) return;
    auto map = [&](double v) { return horizontal ? X(v) : Y(v); };
    if (!hitMode) {
        if (horizontal) {
            drawWordedYAxis(categories, 1);
            if (c_.logScale) LdrawiXAxis(0); else drawiXAxis(0);
            if (c_.logScale) LdoXLabel(graphFont(0), 0, nullptr, 0); else doXLabel(graphFont(0), 0, nullptr, 0);
        } else {
            drawWordedXAxis(categories, 1);
            if (c_.logScale) LdrawiYAxis(0); else drawiYAxis(0);
            if (c_.logScale) LdoYLabel(graphFont(1), 0, nullptr, 0); else doYLabel(graphFont(1), 0, nullptr, 0);
        }
    }
    const double origin = horizontal ? c_.plotBottom : c_.plotLeft;
    const double slot = (horizontal ? c_.plotTop - c_.plotBottom : c_.plotRight - c_.plotLeft) / categories;
    const double size = finiteOr(c_.barColumnSize, 0.75);
    // All series of a category share one position and thickness, so both are worked out once,
    // before the loops.
    const double across = slot / 2 - slot * size / 2, thick = slot * size;
    const int first = c_.hasBarColumnLine ? 1 : 0;
    for (int k = 0; k < categories; ++k) {
        // A log stack has to start from the base, since zero has no place on its axis: with a base
        // of 1, the values 9 and 90 cover 1 to 10 and 10 to 100.
        double total = c_.logScale ? (horizontal ? c_.xBase : c_.yBase) : 0;
        for (int s = first; s < series; ++s) {
            const double v = read.value(k, s);
            if (v == 0) continue;
            if (v < 0 && c_.logScale) continue;
            const double from = v > 0 ? map(total) : map(total + v);
            // The length is the distance between two mapped ends. Mapping v alone would fail on a
            // log axis, where the same amount takes less room higher up.
            const double length = v > 0 ? map(total + v) - map(total) : map(total) - map(total + v);
            // One total serves both signs: after 5, a value of -2 covers 3 to 5 and the next bar
            // starts from 3.
            total += v;
            const double a = origin + k * slot + across;
            const double x = horizontal ? from : a, y = horizontal ? a : from;
            const double w = horizontal ? length : thick, h = horizontal ? thick : length;
            if (barRect(hitMode, p, x, y, w, h, s)) {
                read.cell(k, s, hitRow, hitColumn);
                return;
            }
        }
        if (!hitMode) categoryLabelsAt(k, slot, horizontal);
    }
    if (finishBars(horizontal, categories, hitMode, p)) hitRow = hitColumn = 0;
}

}  // namespace vorn
