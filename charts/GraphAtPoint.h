#pragma once
// What a colour or pattern dropped on a chart changes: the series or element
// the chart's drawing finds under the point, else the chart's ink. The
// drawing layer installs how a chart finds what lies under a point.

#include "engine/Geometry.h"

namespace vorn {

class DrawChart;
class Graph;

// True when point (object coordinates) lies on an element of the chart
// drawn in bounds; row and column then name it.
using ChartHitRoutine = bool (*)(DrawChart& chart, const VRect& bounds, VPoint point, int& row, int& column);

// Returns the routine it replaces.
ChartHitRoutine setChartHitRoutine(ChartHitRoutine routine);

// Whether the chart's ranges give a matrix with at least one data entry
// beside its label row and column.
bool chartHasData(Graph& graph);

}  // namespace vorn
