/*
 * Decides how a graph reaches the current context and registers these routines with the graph
 * layer. On screen a chart goes through a cached picture, which currentCache reuses while it still
 * fits and otherwise has drawInCache render again; in print, or when no picture can be made, the
 * same background and content are drawn straight. Shapes and images go to their own routines. A
 * chart's border is stroked afterwards and is never part of the picture.
 */
#include "charts/render/GraphDraw.h"

#include "charts/DrawChart.h"
#include "charts/GraphAtPoint.h"
#include "charts/render/ChartRender.h"
#include "charts/render/GraphCache.h"
#include "charts/render/GraphImages.h"
#include "engine/Graph.h"
#include "platform/dps/DrawingContext.h"
#include "platform/foundation/Log.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/SheetPainter.h"

#include <cmath>

namespace vorn {

namespace {

// One observer for the whole program, told of each chart rendering just before it starts; reusing
// a cached picture does not call it.
ChartRenderObserver renderObserver = nullptr;

float f(double value) { return static_cast<float>(value); }

bool finiteRect(const VRect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// Nothing is drawn for an empty frame or one that is not a number.
bool drawable(const Graph& graph) {
    return finiteRect(graph.bounds) && graph.bounds.width > 0.0 && graph.bounds.height > 0.0;
}

// Having no current context counts as the screen.
bool onScreen() {
    const DrawingContext* context = DrawingContext::current();
    return !context || context->isDrawingToScreen();
}

// A chart whose ground is a plain colour, filled over its whole frame before
// anything else; a colour word's top byte names a pattern, which may leave
// pixels unpainted.
bool onOpaqueGround(const Graph& graph) {
    // 0x00ffffff passes, 0x01ffffff does not. The answer also lets the cache skip clearing its
    // picture, so the fill must stay the first thing a chart draws.
    return graph.isChart() && !graph.hasClearBkg && (graph.bkgColor >> 24) == 0;
}

void fillBounds(const Graph& graph, ColorWord color) {
    dpsc->setcolor(color);
    dpsc->rectfill(0.0f, 0.0f, f(graph.bounds.width), f(graph.bounds.height));
}

void chartBackgroundAndContent(Graph& graph) {
    if (!graph.hasClearBkg) fillBounds(graph, graph.bkgColor);
    renderTheChart(graph);
}

void frameChart(const Graph& graph, const VRect& clip) {
    if (!graph.isChart() || graph.borderWidth == 0 || !finiteRect(clip)) return;
    dpsc->gsave();
    // Limits the stroke to the part being redrawn; grestore lifts the clip again.
    dpsc->rectclip(f(clip.x), f(clip.y), f(clip.width), f(clip.height));
    dpsc->setcolor(graph.borderColor);
    dpsc->frameRectWithWidth(QRectF(0, 0, graph.bounds.width, graph.bounds.height), f(graph.borderWidth));
    dpsc->grestore();
}

void knob(double x, double y, double size, ColorWord color) {
    dpsc->setcolor(color);
    dpsc->rectfill(f(x), f(y), f(size), f(size));
}

}  // namespace

// Returns the observer it replaces, so a caller can put that one back; null turns observing off.
ChartRenderObserver setChartRenderObserver(ChartRenderObserver observer) {
    const ChartRenderObserver previous = renderObserver;
    renderObserver = observer;
    return previous;
}

const GraphCache* currentCache(Graph& graph) {
    const DrawChart* chart = drawChartOf(graph);
    // A picture made at another zoom or pixel density would show blurred or
    // blocky: it is made again at this one.
    if (graph.cacheValid && chart)
        if (const auto* cache = dynamic_cast<const GraphCache*>(chart->picture.get()))
            if (cache->fits(graph.bounds, currentDeviceScale())) return cache;
    if (!drawInCache(graph)) return nullptr;
    // Success from drawInCache means the graph has a DrawChart whose picture was just painted, so
    // the pointer needs no check.
    return dynamic_cast<const GraphCache*>(drawChartOf(graph)->picture.get());
}

void renderTheChart(Graph& graph) {
    DrawChart* chart = drawChartOf(graph);
    if (!chart) return;
    if (renderObserver) renderObserver(graph);
    chart->chartType = graph.type;
    if (!drawChartContent(*chart, graph.bounds, !onScreen())) vornLog("Data Error in graph");
}

// Renders a chart or a text box into its picture; other types have none. The picture is marked
// valid only once painting is done, so a failure does not pass an old one off as current.
bool drawInCache(Graph& graph) {
    if (!drawable(graph) || (!graph.isChart() && graph.type != kGraphText)) return false;
    const bool chart = graph.isChart();
    GraphCache* cache = paintIntoCache(
        graph, currentDeviceScale(),
        [&] {
            if (chart)
                chartBackgroundAndContent(graph);
            else
                renderRawShape(graph, graph.bounds);
        },
        onOpaqueGround(graph));
    if (!cache) return false;
    graph.cacheValid = 1;
    return true;
}

// Draws the graph for the area r. A chart's picture or content is drawn whole; r limits only its
// border, and is passed on for shapes.
void draw(Graph& graph, const VRect& r) {
    if (!dpsc || !drawable(graph) || !finiteRect(r)) return;
    const bool screen = onScreen();
    if (graph.type == kGraphImageEPS) {
        drawEpsImage(graph);
    } else if (graph.type == kGraphImageBitmap) {
        if (screen) fillBounds(graph, 0xffffff);
        drawBitmapImage(graph);
    } else if (graph.isChart()) {
        // Without a painter the device scale is 0, which fits no picture and cannot make one, so
        // the chart is drawn directly.
        const GraphCache* cache = screen ? currentCache(graph) : nullptr;
        if (cache) {
            paintImage(cache->image, graph.bounds, QPainter::CompositionMode_SourceOver);
        } else {
            // Printing, or too large a frame for a picture.
            chartBackgroundAndContent(graph);
        }
    } else {
        renderShape(graph, r);
    }
    frameChart(graph, r);
    dpsc->flush();
}

// Draws the whole graph without using or making a picture. Charts and images get a white ground
// first, so a chart with a clear background comes out on white.
void drawRaw(Graph& graph) {
    if (!dpsc || !drawable(graph)) return;
    if (graph.isImage()) {
        fillBounds(graph, 0xffffff);
        if (graph.type == kGraphImageEPS)
            drawEpsImage(graph);
        else
            drawBitmapImage(graph);
    } else if (graph.isChart()) {
        fillBounds(graph, 0xffffff);
        chartBackgroundAndContent(graph);
    } else {
        renderRawShape(graph, graph.bounds);
    }
    frameChart(graph, graph.bounds);
    dpsc->flush();
}

// Draws the handles of a selected graph: two on the ends of a line, eight around the bounds of
// anything else.
void drawSelectedDots(Graph& graph) {
    if (!dpsc || !finiteRect(graph.bounds)) return;
    if (graph.type == kGraphLine) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (graph.chart) graph.chart->getLineCoord(x1, y1, x2, y2);
        // The offset of 3 centres the 6-point square on the end; the two ends differ in shade.
        if (std::isfinite(x1) && std::isfinite(y1)) knob(x1 - 3.0, y1 - 3.0, 6.0, 0x555555);
        if (std::isfinite(x2) && std::isfinite(y2)) knob(x2 - 3.0, y2 - 3.0, 6.0, 0xaaaaaa);
    } else {
        const double w = graph.bounds.width, h = graph.bounds.height;
        // Handles lie wholly inside the bounds: for a width of 100 they start at 0, 47.5 and 95.
        const double corners[8][2] = {{0, 0},          {w - 5, 0},         {w - 5, h - 5},     {0, h - 5},
                                      {0, h / 2 - 2.5}, {w - 5, h / 2 - 2.5}, {w / 2 - 2.5, 0}, {w / 2 - 2.5, h - 5}};
        for (const auto& c : corners) knob(c[0], c[1], 5.0, 0x555555);
    }
    dpsc->flush();
}

// Connects this drawing code to the graph layer, which calls it through the routines set here. The
// wrappers ignore a null graph.
void installChartsRender() {
    GraphDrawRoutines routines;
    routines.draw = [](Graph* graph, const VRect& bounds) {
        if (graph) draw(*graph, bounds);
    };
    routines.drawSelectedDots = [](Graph* graph, const VRect&) {
        if (graph) drawSelectedDots(*graph);
    };
    // A chart on an opaque ground fills its whole frame first, from its
    // picture or drawn straight, before anything else.
    routines.coversFrame = [](const Graph* graph) {
        return graph && drawable(*graph) && onOpaqueGround(*graph);
    };
    setGraphDrawRoutines(routines);
    setChartHitRoutine(&hitChartContent);
}

// Puts back an empty set of routines and no hit routine, undoing both settings of
// installChartsRender.
void uninstallChartsRender() {
    setGraphDrawRoutines({});
    setChartHitRoutine(nullptr);
}

}  // namespace vorn
