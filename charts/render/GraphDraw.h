#pragma once
// A graph drawn on the sheet and on pages: pictures, charts, shapes and the
// knobs of the selected graph, through dpsc into the current context in the
// graph's own coordinates (origin at the lower-left corner of its frame, y
// up). On screen a chart or rich-text box is drawn once into a picture of
// its size at the screen's pixel density and afterwards painted from it
// until the graph is uncached; printing always draws afresh. The routines
// are spread over:
//   GraphDraw.cpp      draw, drawRaw, a chart's background and frame, the
//                      knobs, installing the routines
//   GraphCache.cpp     the cached picture and painting pictures
//   GraphShapes.cpp    rectangles, ovals, lines, rich-text boxes, buttons
//   GraphImages.cpp    bitmap and EPS pictures
//   GraphRichText.cpp  rich text drawn from its runs

#include "engine/Geometry.h"

namespace vorn {

class Graph;

// Past this many device pixels a side a chart is drawn without a cache.
inline constexpr double kMaxCachedSide = 8192.0;

// r is the area to draw in object coordinates (the sheet passes bounds).
void draw(Graph& graph, const VRect& r);
// Without the cache, into bounds (previews).
void drawRaw(Graph& graph);
// Renders a chart or rich-text box into its cache at the current context's
// pixel density; false, with no cache, when it cannot have one.
bool drawInCache(Graph& graph);
void renderTheChart(Graph& graph);
void renderShape(Graph& graph, const VRect& r);
void renderRawShape(Graph& graph, const VRect& r);
void drawSelectedDots(Graph& graph);

// Installs draw and drawSelectedDots for the sheet painter and the chart
// hit for drops at a point.
void installChartsRender();
void uninstallChartsRender();

// Called each time a chart's content is rendered (tests and benchmarks
// count renders); returns the observer replaced.
using ChartRenderObserver = void (*)(const Graph& graph);
ChartRenderObserver setChartRenderObserver(ChartRenderObserver observer);

}  // namespace vorn
