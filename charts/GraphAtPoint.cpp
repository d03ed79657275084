/*
 * Applies a colour or pattern to whatever part of a chart lies at a point. Both setters ask the
 * installed hit routine for a row and column and pass them on to the item setter; without a
 * routine or a hit they change inkColor. A graph without data is left as it is.
 */
#include "charts/GraphAtPoint.h"

#include "charts/DrawChart.h"

namespace vorn {

namespace {

// Shared by the charts; while it is null, each drop goes to the ink.
ChartHitRoutine hitRoutine = nullptr;

}  // namespace

GraphPicture::~GraphPicture() = default;

ChartHitRoutine setChartHitRoutine(ChartHitRoutine routine) {
    const ChartHitRoutine previous = hitRoutine;
    hitRoutine = routine;
    return previous;
}

// Label rows and columns do not count as data: 1 row by 4 columns with topRowLabels leaves 0 data
// rows, so the answer is false. The long long values keep rows * cols from overflowing an int.
bool chartHasData(Graph& graph) {
    if (graph.dataStart.isNone() || graph.dataEnd.isNone()) return false;
    const DrawChart* chart = drawChartOf(graph);
    if (!chart) return false;
    const long long rows = chart->rows, cols = chart->cols;
    const long long dataRows = rows - (graph.topRowLabels ? 1 : 0);
    const long long dataCols = cols - (graph.leftColumnLabels ? 1 : 0);
    return rows * cols >= 1 && dataRows >= 1 && dataCols >= 1;
}

// Until there is a picture to ask, each point counts as painted.
bool DrawChart::opaqueAt(const VPoint& q) const { return !picture || picture->opaqueAt(q.x, q.y); }

void DrawChart::setColorAt(const VPoint& q, ColorWord color) {
    if (!graph || !chartHasData(*graph)) return;
    // Set before the hit routine runs, since that routine is handed this chart.
    chartType = graph->type;
    int row = 0, column = 0;
    if (hitRoutine && hitRoutine(*this, graph->bounds, q, row, column))
        setItemColor(row, column, color);
    else
        inkColor = color;
}

void DrawChart::setPatternAt(const VPoint& q, int pattern) {
    if (!graph || !chartHasData(*graph)) return;
    chartType = graph->type;
    int row = 0, column = 0;
    if (hitRoutine && hitRoutine(*this, graph->bounds, q, row, column))
        setItemPattern(row, column, pattern);
    else
        inkColor = combinePattern(inkColor, pattern);
}

}  // namespace vorn
