#pragma once
// The scales of a chart, computed before anything is drawn: the limits
// (from the data when the chart scales itself), the major steps and the
// base values at which bars start and axis lines stand.

namespace vorn {

class DrawChart;
struct ChartData;

// No walk along an axis makes more marks than this.
inline constexpr int kMaxAxisMarks = 1000;

// The nice number near x: 1, 2, 5 or 10 times a power of ten; rounding
// picks the nearest, otherwise the one at or above x. 0 for an x that is
// not a positive finite number.
double nicenum(double x, int round);

// Writes the limits (only when the chart scales itself, or to correct
// them), the steps and the bases of both scales for a chart of that type.
// Limits that are not finite count as 0, a maximum below its minimum is
// swapped with it and equal limits are spread, so every step comes out
// finite and above 0.
void setChartScales(DrawChart& chart, const ChartData& data, int type, int singleXRange);

}  // namespace vorn
