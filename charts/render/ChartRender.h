#pragma once
// What the graph layer calls to draw a chart's content and to find the
// element of a chart under a point. Both read the chart's cells into a data
// matrix, run the layout pass and then the renderer of the chart type.

namespace vorn {

class DrawChart;
struct VPoint;
struct VRect;

// Draws axes, series, legend and titles through dpsc into the current
// context, in the graph's own coordinates: bounds is (0, 0, frame width,
// frame height), origin at the lower-left corner, y up. printing shows plain
// texts flipped for a context that is not the screen. False when the chart
// has no data to draw (nothing is drawn then).
bool drawChartContent(DrawChart& chart, const VRect& bounds, bool printing);

// The data row and column of the element under point (graph coordinates);
// a legend entry reports its series in both. False, with both -1, when
// nothing is hit or there is no data. Draws nothing.
bool hitChartContent(DrawChart& chart, const VRect& bounds, VPoint point, int& row, int& column);

}  // namespace vorn
