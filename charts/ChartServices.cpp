/*
 * Sets three hooks, a factory that builds a DrawChart for a graph and the routines for pasting and
 * copying graph data, and sets them back to null on uninstalling.
 */
#include "charts/ChartServices.h"

#include "charts/DrawChart.h"
#include "charts/GraphPasteboard.h"
#include "document/RangePaste.h"

#include <memory>

namespace vorn {

namespace {

std::unique_ptr<GraphRenderer> makeDrawChart(Cells* cells, Graph* graph) {
    auto chart = std::make_unique<DrawChart>();
    // The 10 by 10 size holds until setSize is called.
    chart->init(10, 10, cells, graph);
    return chart;
}

}  // namespace

void installCharts() {
    setGraphRendererFactory(&makeDrawChart);
    setGraphPasteRoutine(&pasteGraphData);
    setGraphCopyRoutine(&copyGraph);
}

void uninstallCharts() {
    setGraphRendererFactory(nullptr);
    setGraphPasteRoutine(nullptr);
    setGraphCopyRoutine(nullptr);
}

}  // namespace vorn
