/*
 * Maps data values to plot coordinates and draws the axis ticks, grid lines, value labels and
 * border. X and Y pick linear or logarithmic mapping from c_.logScale and the chart type, and the
 * drawing code goes through them. linearWalk and logWalk produce the axis values and pass them to
 * a lambda, so ticks and labels built on the same walk fall on the same values. The label methods
 * also have a measuring mode, which draws nothing and reports the largest extent, so it can run
 * before the plot rectangle is settled.
 */
#include "charts/render/ChartPainter.h"

#include "charts/ChartScale.h"
#include "charts/DrawChart.h"
#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/DisplayFormatter.h"
#include "engine/pFont.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/TbMetrics.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace vorn {

namespace {

constexpr unsigned kGridColor = 0xaaaaaa;

// Keeps far-off coordinates within a finite range before they are narrowed to float for drawing:
// with a limit of 100000, 3e7 becomes 100000.
double clampTo(double v, double limit) {
    if (!(v >= -limit)) return -limit;  // also a value that is not a number
    return v > limit ? limit : v;
}

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Under a log scale, types 4 and 7 are logarithmic only horizontally, 11 in both directions, 5 in
// neither, and the other types only vertically.
bool logVertical(int type) { return !(type == 4 || type == 5 || type == 7); }
bool logHorizontal(int type) { return type == 4 || type == 7 || type == 11; }

// The values of a linear axis: downward from -step (or the base) while not
// below min, then upward from the base while not above max; each walk makes
// at most kMaxAxisMarks marks.
template <class Mark>
void linearWalk(double base, double step, double min, double max, Mark mark) {
    // A step of zero or less, or one that is not finite, yields no marks at all.
    if (!(step > 0) || !std::isfinite(step)) return;
    if (base <= 0) {
        // A base of 0 is left to the upward walk so that it is marked once: base 0, step 10 and
        // range -20 to 25 give -10, -20, then 0, 10, 20. A negative base is marked here and gets
        // no upward walk.
        double v = base == 0 ? -step : base;
        for (int n = 0; v >= min && n < kMaxAxisMarks; ++n, v -= step) mark(v, true);
    }
    if (base >= 0) {
        double v = base;
        // The count also ends a walk whose step is too small to change v in double arithmetic.
        for (int n = 0; v <= max && n < kMaxAxisMarks; ++n, v += step) mark(v, false);
    }
}

double logFactor(double min, double max) {
    // The factor is a power of ten chosen to give roughly five marks: a range of 1 to 1e10 gives
    // 100. A range of 1 to 100 rounds to a factor of 1, which would never advance, so 10 is used
    // instead.
    const double f = std::pow(10.0, std::rint(std::log10(max / min) / 5));
    return f >= 10 && std::isfinite(f) ? f : 10.0;
}

// The values of a logarithmic axis: min, min x factor, ... while not above
// max, then max itself when the walk stopped short of it.
template <class Mark>
void logWalk(double min, double max, Mark mark) {
    if (!(min > 0) || !std::isfinite(min) || !std::isfinite(max)) return;
    const double factor = logFactor(min, max);
    double v = min;
    for (int n = 0; v <= max && n < kMaxAxisMarks; ++n, v *= factor) mark(v, factor, false);
    // Dividing by factor gives back the last value marked. For 1 to 500 the walk marks 1, 10 and
    // 100, so 500 is added; for 1 to 1000 it ends on 1000 and nothing is added.
    if (v / factor < max) mark(max, factor, true);
}

std::string numberText(double value) {
    char buffer[64];
    // Six significant digits hide the error that repeated addition builds up: 0.30000000000000004
    // prints as 0.3.
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

}  // namespace

double ChartPainter::linearX(double v) const {
    // With xMin 0, xMax 50 and a plot from 100 to 400, the value 10 lands at 160. An empty range
    // divides by zero, and the clamp turns the result into a finite coordinate.
    return clampTo(c_.plotLeft + (v - c_.xMin) / (c_.xMax - c_.xMin) * (c_.plotRight - c_.plotLeft), 100000.0);
}

double ChartPainter::linearY(double v) const {
    return clampTo(c_.plotBottom + (v - c_.yMin) / (c_.yMax - c_.yMin) * (c_.plotTop - c_.plotBottom), 100000.0);
}

double ChartPainter::LconvertX(double v) const {
    if (!logHorizontal(c_.chartType)) return linearX(v);
    // Zero, negative and NaN values have no logarithm here and are placed on the left edge.
    if (!(v > 0)) return c_.plotLeft;
    const double d = std::log10(v / c_.xMin) / std::log10(c_.xMax / c_.xMin) * (c_.plotRight - c_.plotLeft);
    return c_.plotLeft + clampTo(d, 50000.0);
}

double ChartPainter::LconvertY(double v) const {
    if (!logVertical(c_.chartType)) return linearY(v);
    if (!(v > 0)) return c_.plotBottom;
    // Equal ratios take equal distances: with yMin 1, yMax 1000 and a plot height of 300, the
    // value 10 lies 100 above the bottom. The clamp applies to this offset, before plotBottom is
    // added.
    const double d = std::log10(v / c_.yMin) / std::log10(c_.yMax / c_.yMin) * (c_.plotTop - c_.plotBottom);
    return c_.plotBottom + clampTo(d, 50000.0);
}

// The flag alone does not make an axis logarithmic; LconvertX and LconvertY still fall back to
// linear for types whose axis in that direction is not.
double ChartPainter::X(double v) const { return c_.logScale ? LconvertX(v) : linearX(v); }
double ChartPainter::Y(double v) const { return c_.logScale ? LconvertY(v) : linearY(v); }

void ChartPainter::doBorder(int useYBase, int useXBase) {
    const float l = float(c_.plotLeft), r = float(c_.plotRight), b = float(c_.plotBottom), t = float(c_.plotTop);
    setColor(c_.inkColor);
    dpsc->newpath();
    if (c_.hasXBorder) {
        dpsc->moveto(l, b);
        dpsc->lineto(r, b);
        dpsc->moveto(l, t);
        dpsc->lineto(r, t);
    }
    if (c_.hasYBorder) {
        dpsc->moveto(l, b);
        dpsc->lineto(l, t);
        dpsc->moveto(r, b);
        dpsc->lineto(r, t);
    }
    // The two axis lines are drawn even when both border flags are off. Each one runs through the
    // base value on request, and otherwise along the bottom or left edge.
    const float y = useYBase ? float(Y(c_.yBase)) : b;
    dpsc->moveto(l, y);
    dpsc->lineto(r, y);
    const float x = useXBase ? float(X(c_.xBase)) : l;
    dpsc->moveto(x, b);
    dpsc->lineto(x, t);
    dpsc->stroke();
}

namespace {

// A tick on one axis, with its grid line first when asked.
struct TickPen {
    ChartPainter* painter;
    DrawChart* chart;
    bool vertical;  // ticks of the vertical axis run rightward
    // Adds one tick to the current path and leaves it unstroked, so the caller must stroke after
    // its last mark. The start is an absolute coordinate, while the length is relative to it.
    void mark(double at, double start, double length, int hair) const {
        const float a = float(at);
        if (hair) {
            // Ticks already in the path are stroked first, while the ink colour is still set;
            // otherwise they would come out in the grid colour.
            dpsc->stroke();
            dpsc->setcolor(kGridColor);
            if (vertical) {
                dpsc->moveto(float(chart->plotLeft), a);
                dpsc->lineto(float(chart->plotRight), a);
            } else {
                dpsc->moveto(a, float(chart->plotBottom));
                dpsc->lineto(a, float(chart->plotTop));
            }
            dpsc->stroke();
            dpsc->setcolor(chart->inkColor);
        }
        if (vertical) {
            dpsc->moveto(float(start), a);
            dpsc->rlineto(float(length), 0);
        } else {
            dpsc->moveto(a, float(start));
            dpsc->rlineto(0, float(length));
        }
    }
};

}  // namespace

void ChartPainter::linearTicks(bool vertical, int useBase) {
    const DrawChart& c = c_;
    // The tick row follows the other axis's base value when useBase is set, and the plot edge
    // otherwise.
    const double axis = vertical ? (useBase ? X(c.xBase) : c.plotLeft) : (useBase ? Y(c.yBase) : c.plotBottom);
    const double majStart = axis + (vertical ? c.yMajTickStart : c.xMajTickStart);
    const double minStart = axis + (vertical ? c.yMinTickStart : c.xMinTickStart);
    const double majLength = vertical ? c.yMajTickLength : c.xMajTickLength;
    const double minLength = vertical ? c.yMinTickLength : c.xMinTickLength;
    const int majHair = vertical ? c.yMajHair : c.xMajHair, minHair = vertical ? c.yMinHair : c.xMinHair;
    const double low = vertical ? c.plotBottom : c.plotLeft, high = vertical ? c.plotTop : c.plotRight;
    auto at = [&](double v) { return vertical ? Y(v) : X(v); };
    const TickPen pen{this, &c_, vertical};
    dpsc->newpath();
    setColor(c.inkColor);
    const double step = vertical ? c.yStep : c.xStep, d = step / 5;
    linearWalk(vertical ? c.yBase : c.xBase, step, vertical ? c.yMin : c.xMin, vertical ? c.yMax : c.xMax,
               [&](double v, bool downward) {
                   pen.mark(at(v), majStart, majLength, majHair);
                   if (downward) {
                       // Going down, the minor ticks cover the gaps on both sides of v, because
                       // the upward walk never fills the one between the base and the first mark
                       // below it. With step 10 and v at -10 they run -2, -4 and so on to -18; the
                       // fifth falls on v itself.
                       for (int i = 1; i <= 9; ++i) {
                           const double m = at(v + step - i * d);
                           // Minor ticks can reach past the last major one, so those outside the
                           // plot are dropped.
                           if (m >= low) pen.mark(m, minStart, minLength, minHair);
                       }
                   } else {
                       // Going up, only the gap above v is filled: with step 10 and v at 10, the
                       // ticks are 12, 14, 16 and 18.
                       for (int i = 1; i <= 4; ++i) {
                           const double m = at(v + i * d);
                           if (m <= high) pen.mark(m, minStart, minLength, minHair);
                       }
                   }
               });
    dpsc->stroke();
}

void ChartPainter::drawiYAxis(int useXBase) { linearTicks(true, useXBase); }

void ChartPainter::drawiXAxis(int useYBase) { linearTicks(false, useYBase); }

void ChartPainter::LdrawiYAxis(int useXBase) {
    // Types with no vertical log axis get linear ticks even when the log scale is on.
    if (!logVertical(c_.chartType)) {
        drawiYAxis(useXBase);
        return;
    }
    const double axis = useXBase ? X(c_.xBase) : c_.plotLeft;
    const TickPen pen{this, &c_, true};
    setColor(c_.inkColor);
    logWalk(c_.yMin, c_.yMax, [&](double v, double factor, bool last) {
        pen.mark(Y(v), axis + c_.yMajTickStart, c_.yMajTickLength, c_.yMajHair);
        // A last, partial interval gets no minor ticks, since its next major mark would lie beyond
        // yMax.
        if (last || v * factor > c_.yMax) return;
        // The minor ticks are evenly spaced in value, not on the page: between 10 and 100 they are
        // 28, 46, 64 and 82, which crowd toward the upper end.
        const double d = (v * factor - v) / 5;
        for (int i = 1; i <= 4; ++i) pen.mark(Y(v + i * d), axis + c_.yMinTickStart, c_.yMinTickLength, c_.yMinHair);
    });
    dpsc->stroke();
}

void ChartPainter::LdrawiXAxis(int useYBase) {
    if (!logHorizontal(c_.chartType)) {
        drawiXAxis(useYBase);
        return;
    }
    const double axis = useYBase ? Y(c_.yBase) : c_.plotBottom;
    const TickPen pen{this, &c_, false};
    setColor(c_.inkColor);
    logWalk(c_.xMin, c_.xMax, [&](double v, double factor, bool last) {
        pen.mark(X(v), axis + c_.xMajTickStart, c_.xMajTickLength, c_.xMajHair);
        if (last || v * factor > c_.xMax) return;
        const double d = (v * factor - v) / 5;
        for (int i = 1; i <= 4; ++i) pen.mark(X(v + i * d), axis + c_.xMinTickStart, c_.xMinTickLength, c_.xMinHair);
    });
    dpsc->stroke();
}

void ChartPainter::drawWordedXAxis(int n, int useYBase) {
    if (n <= 0) return;
    const double start = c_.xMajTickStart + (useYBase ? Y(c_.yBase) : c_.plotBottom);
    const TickPen pen{this, &c_, false};
    dpsc->newpath();
    setColor(c_.inkColor);
    const double step = (c_.plotRight - c_.plotLeft) / n;
    // Ticks mark the right-hand end of each slot, so none is drawn at the left edge: 4 categories
    // over a width of 400 give offsets of 100, 200, 300 and 400.
    for (int k = 1; k <= n; ++k) pen.mark(c_.plotLeft + k * step, start, c_.xMajTickLength, c_.xMajHair);
    dpsc->stroke();
}

void ChartPainter::drawWordedYAxis(int n, int useXBase) {
    if (n <= 0) return;
    const double start = c_.yMajTickStart + (useXBase ? X(c_.xBase) : c_.plotLeft);
    const TickPen pen{this, &c_, true};
    dpsc->newpath();
    setColor(c_.inkColor);
    const double step = (c_.plotTop - c_.plotBottom) / n;
    // As on the horizontal axis, the ticks close the slots, counted here from the bottom up.
    for (int k = 1; k <= n; ++k) pen.mark(c_.plotBottom + k * step, start, c_.yMajTickLength, c_.yMajHair);
    dpsc->stroke();
}

void ChartPainter::startLabels(int measure, double* extent) {
    if (measure) {
        // The extent must start from zero because axisLabel only ever raises it.
        if (extent) *extent = 0;
    } else {
        setColor(c_.inkColor);
    }
}

void ChartPainter::axisLabel(bool vertical, double v, double lh, double angle, int measure, double* extent,
                             int useBase) {
    const std::string text = getAxisString(v);
    // Measuring returns before any plot coordinate is read, so the result does not depend on the
    // current plot rectangle.
    if (measure) {
        double w = 0, h = 0;
        dpm->getMaxSizeOf(text.c_str(), angle, w, h);
        // The extra 5 is the gap that the drawing branch leaves between a label and the axis.
        const double size = vertical ? w + 5 : h;
        if (extent && size > *extent) *extent = size;
        return;
    }
    if (vertical) {
        double x = (useBase ? X(c_.xBase) : c_.plotLeft) - 5;
        // Text turned by a negative angle is moved further left by the line height's sideways
        // share: a height of 12 at -30 degrees gives 6.
        if (angle < 0) x -= lh * std::sin(radians(-angle));
        // Position 1 puts the text's start point level with the value; otherwise it drops by half
        // a line so that the text is centred on it.
        const double y = c_.labelPosition == 1 ? Y(v) : Y(v) - lh / 2;
        rotatedText(x, y, angle, -textWidth(text), text);
    } else {
        const double y = (useBase ? Y(c_.yBase) : c_.plotBottom) - 1.5 * lh;
        rotatedText(X(v), y, angle, -textWidth(text) / 2, text);
    }
}

void ChartPainter::doYLabel(const pFont* font, int measure, double* extent, int useXBase) {
    startLabels(measure, extent);
    const double lh = useFont(font, !measure), angle = yRotation();
    // This is the same walk that linearTicks makes, so the labels meet the major ticks.
    linearWalk(c_.yBase, c_.yStep, c_.yMin, c_.yMax,
               [&](double v, bool) { axisLabel(true, v, lh, angle, measure, extent, useXBase); });
}

void ChartPainter::doXLabel(const pFont* font, int measure, double* extent, int useYBase) {
    startLabels(measure, extent);
    const double lh = useFont(font, !measure), angle = xRotation();
    linearWalk(c_.xBase, c_.xStep, c_.xMin, c_.xMax,
               [&](double v, bool) { axisLabel(false, v, lh, angle, measure, extent, useYBase); });
}

void ChartPainter::LdoYLabel(const pFont* font, int measure, double* extent, int useXBase) {
    startLabels(measure, extent);
    const double lh = useFont(font, !measure), angle = yRotation();
    // The walk includes yMax when the factor steps past it, so the top of the axis is labelled as
    // well.
    logWalk(c_.yMin, c_.yMax,
            [&](double v, double, bool) { axisLabel(true, v, lh, angle, measure, extent, useXBase); });
}

void ChartPainter::LdoXLabel(const pFont* font, int measure, double* extent, int useYBase) {
    startLabels(measure, extent);
    const double lh = useFont(font, !measure), angle = xRotation();
    logWalk(c_.xMin, c_.xMax,
            [&](double v, double, bool) { axisLabel(false, v, lh, angle, measure, extent, useYBase); });
}

std::string ChartPainter::getAxisString(double value) const {
    const std::string plain = numberText(value);
    // The plain number is the fallback throughout: for format 0, for a missing cells object,
    // bridge or formatter, and for a formatter that returns no text.
    if (c_.displayFormat == 0 || !c_.cells || !c_.cells->bridge()) return plain;
    const DisplayFormatter* formatter = c_.cells->bridge()->formatterAtIndex(c_.displayFormat);
    if (!formatter) return plain;
    // Numbers are read back from the rounded text so that the formatter does not show addition
    // error. Dates keep the full value, since six digits would turn 123456789 into 123457000.
    const double shown = formatter->isDateFormatter() ? value : std::strtod(plain.c_str(), nullptr);
    return formatter->stringFor(shown).value_or(plain);
}

}  // namespace vorn
