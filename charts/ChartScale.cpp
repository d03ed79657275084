/*
 * Computes the limits, step and base of both axes and writes them into the DrawChart. In
 * setChartScales the limits come from the data when the chart scales itself, are made finite and
 * ordered, and are then corrected for a log scale or spread if equal. Steps follow from those
 * limits, and a self-scaled linear axis is widened to whole steps. The order matters: a step needs
 * a span above zero, and linear bases are taken from the final limits.
 */
#include "charts/ChartScale.h"

#include "charts/ChartData.h"
#include "charts/DrawChart.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// The limits mean nothing until seen is set. The first value sets both, so values that are all
// negative do not pick up the initial 0 as their maximum.
struct Range {
    double min = 0, max = 0;
    bool seen = false;
    void add(double v) {
        if (!seen) {
            min = max = v;
            seen = true;
        } else {
            min = std::min(min, v);
            max = std::max(max, v);
        }
    }
};

// Sums running along rows (alongRows) or down columns; every partial sum counts.
Range partialSums(const ChartData& d, bool alongRows) {
    Range range;
    const int lines = alongRows ? d.rows : d.cols;
    const int length = alongRows ? d.cols : d.rows;
    for (int a = 0; a < lines; ++a) {
        // Values 5, -3, 4 give the sums 5, 2, 6 and so the range 2 to 6. A place without a number
        // adds 0.
        double sum = 0;
        for (int b = 0; b < length; ++b) {
            sum += alongRows ? d.value(a, b) : d.value(b, a);
            range.add(sum);
        }
    }
    return range;
}

// A group is a row when orientation_ is 0 and a column otherwise. With singleXRange the first
// group holds the x values for all the others; without it groups pair up as x and y.
void xyLimits(DrawChart& c, const ChartData& d, int singleXRange) {
    Range x, y;
    const bool byRows = c.orientation_ == 0;
    const int groups = byRows ? d.rows : d.cols;
    const int points = byRows ? d.cols : d.rows;
    auto at = [&](int group, int point) { return byRows ? d.value(group, point) : d.value(point, group); };
    if (singleXRange) {
        for (int p = 0; p < points && groups > 0; ++p) x.add(at(0, p));
        for (int g = 1; g < groups; ++g)
            for (int p = 0; p < points; ++p) y.add(at(g, p));
    } else {
        // An odd last group has no partner and is left out: five groups give the pairs 0-1 and
        // 2-3.
        for (int g = 0; g + 1 < groups; g += 2) {
            for (int p = 0; p < points; ++p) {
                x.add(at(g, p));
                y.add(at(g + 1, p));
            }
        }
    }
    c.xMin = x.seen ? x.min : 0;
    c.xMax = x.seen ? x.max : 0;
    c.yMin = y.seen ? y.min : 0;
    c.yMax = y.seen ? y.max : 0;
    if (c.xMax == c.xMin) c.xMax += 1;
    if (c.yMax == c.yMin) c.yMax += 1;
}

void dataLimits(DrawChart& c, const ChartData& d, int type, int singleXRange) {
    Range range;
    if (type == 6 || type == 7) {
        range = partialSums(d, c.orientation_ == 0);
    } else if (type == 8) {
        range = partialSums(d, c.orientation_ != 0);
    } else if (type == 11) {
        xyLimits(c, d, singleXRange);
        return;
    } else {
        for (double v : d.data) range.add(v);
    }
    // Both axes get the range of the values here; only type 11 has separate x and y data.
    c.xMin = c.yMin = range.seen ? range.min : 0;
    c.xMax = c.yMax = range.seen ? range.max : 0;
}

// Limits a walk can use: finite, in order.
void orderLimits(double& min, double& max) {
    // Replaced before the comparison, since NaN compares false with everything. Limits 5 and
    // infinity become 5 and 0, and are then swapped to 0 and 5.
    if (!std::isfinite(min)) min = 0;
    if (!std::isfinite(max)) max = 0;
    if (max < min) std::swap(min, max);
}

// Compares against the rounded exponent, so an exact power of ten stays put even if its logarithm
// comes out slightly off and floor or ceil would move it a decade.
bool isPowerOfTen(double v) { return std::pow(10.0, std::rint(std::log10(v))) == v; }

void logCorrect(double& min, double& max) {
    // A logarithm needs positive limits. Limits 3 and 450 widen to 1 and 1000; 10 and 10 become 1
    // and 10.
    if (min <= 0) min = 1e-12;
    if (max < min) max = min;
    if (!isPowerOfTen(max)) max = std::pow(10.0, std::ceil(std::log10(max)));
    if (!isPowerOfTen(min)) min = std::pow(10.0, std::floor(std::log10(min)));
    if (max == min) min /= 10.0;
}

// The major step of a scale and the rounding unit of its limits.
double stepOf(double min, double max, double& unit) {
    // For 0 to 87 the span becomes 100, a quarter of it is 25, and the step is 20.
    const double r = nicenum(max - min, 0);
    double step = nicenum(r / 4, 1);
    unit = step != 0 ? step : 1.0;
    if (!(step > 0) || !std::isfinite(step)) {
        // A range too wide or too narrow for a nice step still walks.
        step = std::isfinite(max - min) && max > min ? (max - min) / 4 : 1.0;
        if (!(step > 0) || !std::isfinite(step)) step = 1.0;
        unit = step;
    }
    return step;
}

void roundLimits(double& min, double& max, double& step, double unit) {
    // Widens outwards to multiples of the unit: 0 to 87 with unit 20 becomes 0 to 100. If that
    // overflows, the limits stay as they were.
    const double lo = std::floor(min / unit) * unit, hi = std::ceil(max / unit) * unit;
    if (std::isfinite(lo) && std::isfinite(hi)) {
        min = lo;
        max = hi;
    }
    if (min == 0 && max == 0) {
        max = 1.0;
        step = 0.25;
    }
}

// The base is 0 when the scale contains it, otherwise the limit nearest to 0: 5 for 5 to 20, and
// -5 for -20 to -5.
double baseOf(double min, double max) {
    if (min <= 0 && 0 <= max) return 0;
    return max > 0 ? min : max;
}

}  // namespace

double nicenum(double x, int round) {
    if (!(x > 0) || !std::isfinite(x)) return 0;
    // The floor of the logarithm leaves f from 1 up to 10. For x = 25, f is 2.5, which gives 20
    // with rounding and 50 without.
    const double e = std::rint(std::floor(std::log10(x)));
    const double power = std::pow(10.0, e);
    const double f = x / power;
    double digit;
    if (round) {
        digit = f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10;
    } else {
        digit = f <= 1.5 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10;
    }
    return digit * power;
}

void setChartScales(DrawChart& c, const ChartData& d, int type, int singleXRange) {
    if (c.autoScale) dataLimits(c, d, type, singleXRange);
    orderLimits(c.xMin, c.xMax);
    orderLimits(c.yMin, c.yMax);
    const bool autoLinear = c.autoScale && !c.logScale;

    if (c.logScale) {
        logCorrect(c.xMin, c.xMax);
        logCorrect(c.yMin, c.yMax);
        c.yBase = (type == 4 || type == 5 || type == 7) ? 0 : c.yMin;
        c.xBase = (type == 4 || type == 7 || type == 11) ? c.xMin : 0;
    } else {
        if (c.xMax == c.xMin) c.xMax += 1;
        if (c.yMax == c.yMin) c.yMax += 1;
        // Limits so large that adding 1 changes nothing still need a range.
        if (c.xMax == c.xMin) c.xMax = c.xMin + std::fabs(c.xMin);
        if (c.yMax == c.yMin) c.yMax = c.yMin + std::fabs(c.yMin);
    }

    if (autoLinear) {
        const double range = c.xMax - c.xMin;
        if (c.xMin > 0 && c.xMax > 0) {
            // A narrow x range far from 0 keeps its place: 90 to 100 starts at 89, while 20 to 100
            // starts at 0 because its span of 80 is not below 20.
            if (range < c.xMin) c.xMin -= range / 10; else c.xMin = 0;
        } else if (c.xMin < 0 && c.xMax < 0) {
            if (range < -c.xMax) c.xMax += range / 10; else c.xMax = 0;
        }
    }
    double unit = 1.0;
    c.xStep = stepOf(c.xMin, c.xMax, unit);
    if (autoLinear) roundLimits(c.xMin, c.xMax, c.xStep, unit);

    if (autoLinear) {
        // Unlike x, the y axis takes in 0 however narrow its range: 90 to 100 becomes 0 to 100.
        if (c.yMin > 0 && c.yMax > 0) c.yMin = 0;
        else if (c.yMin < 0 && c.yMax < 0) c.yMax = 0;
    }
    c.yStep = stepOf(c.yMin, c.yMax, unit);
    if (autoLinear) roundLimits(c.yMin, c.yMax, c.yStep, unit);

    // Taken after the rounding, which may have moved the limits; the log bases set above stay.
    if (!c.logScale) {
        c.xBase = baseOf(c.xMin, c.xMax);
        c.yBase = baseOf(c.yMin, c.yMax);
    }
}

}  // namespace vorn
