/*
 * Creates, places, restyles and clears the graphs that float on a sheet. The editing commands mark
 * the sheet changed, let the cell store find or alter the graph, and then ask the bridge to
 * redraw; without a bridge the data changes and nothing is drawn. Commands that move or clear a
 * graph read its old frame first, because that area has to be redrawn afterwards.
 */
#include "engine/CellsInterface.h"
#include "engine/Sheet.h"
#include "engine/SystemInfo.h"

#include <algorithm>

namespace vorn {

namespace {

VRect unionOf(const VRect& a, const VRect& b) {
    const double x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    // The far edges are merged first and the origin taken off after: x 0 width 10 with x 30 width
    // 5 gives x 0 width 35.
    return VRect{x, y, std::max(a.maxX(), b.maxX()) - x, std::max(a.maxY(), b.maxY()) - y};
}

bool isChartRange(CellAddress start, CellAddress end) {
    // Both corners must be real and still differ after plainAddress, so a single cell is refused
    // as a chart range.
    return !start.isNone() && !end.isNone() && plainAddress(start) != plainAddress(end);
}

}  // namespace

Graph* Sheet::createGraphWithRect(const VRect& frame, int type, CellAddress start, CellAddress end, int notify) {
    setChanged(1);
    if (!isChartRange(start, end) || !chartRangeOutsideSheet(&cells, start, end, cells.sheetKey()).empty()) {
        doBeep();
        return nullptr;
    }
    Graph* graph = cells.newGraphAt(frame);
    graph->setTypeAndRange(type, start, end);
    // Taken once the range is set, so that the next redrawChangedCharts does not mistake the new
    // chart for one whose cells changed.
    graph->cellsReading = graph->cellsDigest();
    graph->uncache();
    if (notify && bridge) bridge->updateLayers(0);
    return graph;
}

Graph* Sheet::createGraph(int type, CellAddress start, CellAddress end, const VRect& visible, int notify) {
    // A 500 by 300 view gives a 420 by 220 frame; one 100 wide would leave only 20, so the whole
    // view is used.
    VRect frame{visible.x + 40.0, visible.y + 40.0, visible.width - 80.0, visible.height - 80.0};
    if (frame.width < 40.0 || frame.height < 40.0) frame = visible;
    return createGraphWithRect(frame, type, start, end, notify);
}

void Sheet::setGraphToFrame(int number, const VRect& frame, int redraw) {
    setChanged(1);
    VRect old;
    if (!cells.getRectForGraph(old, number)) return;
    cells.setRectForGraph(frame, number);
    // One rectangle over both places erases the graph where it was and draws it where it is now.
    if (redraw && bridge) bridge->updateRect(unionOf(old, frame));
}

void Sheet::setGraphToLayer(const std::string& graphName, int layer, int notify) {
    setChanged(1);
    if (Graph* graph = cells.getGraphWithName(graphName)) {
        graph->layer = layer;
        if (layer != 0 && bridge) bridge->updateLayers(layer);
    }
    if (notify && bridge) bridge->sheetChanged();
}

void Sheet::clearGraph(int number, int redraw) {
    setChanged(1);
    VRect old;
    if (!cells.getRectForGraph(old, number)) return;
    cells.clearGraph(number);
    if (redraw && bridge) bridge->updateRect(old);
}

void Sheet::setGraphToColor(int number, ColorWord color, const VPoint& at) {
    setChanged(1);
    cells.setGraphColor(number, color, at);
    if (bridge) bridge->updateLayers(0);
}

void Sheet::setGraphToPattern(int number, int pattern, const VPoint& at) {
    setChanged(1);
    cells.setGraphPattern(number, pattern, at);
    if (bridge) bridge->updateLayers(0);
}

void Sheet::setGraphToFont(int number, const pFont* font, const VPoint& at) {
    setChanged(1);
    cells.setGraphFont(number, font, at);
    if (bridge) bridge->updateLayers(0);
}

Graph* Sheet::addShapeAtPoint(int kind, const VPoint& at) {
    setChanged(1);
    Graph* graph = cells.addShapeAt(kind, at);
    if (bridge) bridge->sheetChanged();
    return graph;
}

void Sheet::redrawGraph(int number) {
    VRect frame;
    if (!cells.getRectForGraph(frame, number)) return;
    // The kept picture is dropped before the redraw is asked for, so that the graph is drawn
    // afresh.
    cells.uncacheGraph(number);
    if (bridge) bridge->updateRect(frame);
}

}  // namespace vorn
