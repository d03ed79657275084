/*
 * Joins the graph layer to ChartPainter: each call reads the graph into a ChartData of its own,
 * makes the shared drawing objects if they are lacking, and hands the data to a painter that lives
 * for that call alone.
 */
#include "charts/render/ChartRender.h"

#include "charts/ChartData.h"
#include "charts/DrawChart.h"
#include "charts/render/ChartPainter.h"
#include "engine/Graph.h"
#include "view/drawing/DrawingGlobals.h"

namespace vorn {

bool drawChartContent(DrawChart& chart, const VRect& bounds, bool printing) {
    if (!chart.graph) return false;
    ChartData data;
    if (!setupRender(*chart.graph, data)) return false;
    if (!dpsc) createDrawingObjects();
    // Copied on each call, so a type changed on the graph takes effect here.
    chart.chartType = chart.graph->type;
    ChartPainter(chart, data, printing).draw(bounds.width, bounds.height);
    return true;
}

bool hitChartContent(DrawChart& chart, const VRect& bounds, VPoint point, int& row, int& column) {
    row = column = -1;
    if (!chart.graph) return false;
    ChartData data;
    if (!setupRender(*chart.graph, data)) return false;
    // The layout measures texts, so the metrics must exist even before the
    // first paint.
    if (!dpm) createDrawingObjects();
    chart.chartType = chart.graph->type;
    return ChartPainter(chart, data, false).hit(bounds.width, bounds.height, point, row, column);
}

}  // namespace vorn
