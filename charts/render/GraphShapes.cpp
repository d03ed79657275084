/*
 * Draws rectangles, ovals, lines, text boxes and buttons in the graph's own coordinates.
 * renderShape is the way in that may use a cached picture, for text boxes on screen; otherwise it
 * passes on to renderRawShape, which clips to the area, picks the routine by type and flushes. The
 * graphics state is saved and restored around the routine, so the clip and the settings made
 * inside do not leak out.
 */
#include "charts/render/GraphBoxText.h"
#include "charts/render/GraphCache.h"
#include "charts/render/GraphDraw.h"
#include "charts/render/GraphRichText.h"
#include "charts/DrawChart.h"
#include "engine/Graph.h"
#include "platform/dps/DrawingContext.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"

#include <cmath>

namespace vorn {

namespace {

float f(double value) { return static_cast<float>(value); }

// Having no current context counts as the screen.
bool onScreen() {
    const DrawingContext* context = DrawingContext::current();
    return !context || context->isDrawingToScreen();
}

// The outline inside the frame: half the line width in from each side.
void strokeInside(const Graph& graph, float w) {
    dpsc->setcolor(graph.borderColor);
    dpsc->setlinewidth(w);
    // For a frame 100 wide and w = 4 the path runs from 2 to 98, so the outer edge of the line
    // falls on 0 and 100.
    dpsc->rectstroke(w / 2, w / 2, f(graph.bounds.width) - w, f(graph.bounds.height) - w);
}

void rectangle(const Graph& graph, float w) {
    // The background is filled when hasClearBkg is true; the oval and the text box read the flag
    // the same way.
    if (graph.hasClearBkg) {
        dpsc->setcolor(graph.baseColor());
        dpsc->rectfill(0, 0, f(graph.bounds.width), f(graph.bounds.height));
    }
    dpsc->setcolor(graph.borderColor);
    if (w != 0) strokeInside(graph, w);
}

void oval(const Graph& graph, float w) {
    const float width = f(graph.bounds.width), height = f(graph.bounds.height);
    // A line as wide as the frame leaves no oval to trace.
    if (!(width - w > 0) || !(height - w > 0)) return;
    dpsc->setlinewidth(w);
    dpsc->newpath();
    dpsc->oval(0, 0, width, height, w);
    dpsc->setcolor(graph.borderColor);
    if (graph.hasClearBkg) {
        // Filling uses up the path. The saved state brings back both the path and the border
        // colour for the stroke below.
        dpsc->gsave();
        dpsc->setcolor(graph.baseColor());
        dpsc->fill();
        dpsc->grestore();
        // A filled oval of line width 0 gets no outline, and the path is dropped so that it does
        // not join the next one.
        if (w == 0) {
            dpsc->newpath();
            return;
        }
    }
    dpsc->stroke();
}

void line(const Graph& graph, float w) {
    // Without a chart both ends stay at 0, 0.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (graph.chart) graph.chart->getLineCoord(x1, y1, x2, y2);
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    dpsc->setcolor(graph.borderColor);
    dpsc->gsave();
    dpsc->setlinewidth(w);
    dpsc->newpath();
    dpsc->moveto(f(x1), f(y1));
    dpsc->lineto(f(x2), f(y2));
    dpsc->stroke();
    // For a line, this flag puts an arrow on the first end and leftColumnLabels one on the second.
    // The direction points away from the other end: from 0, 0 to 10, 0 the first arrow gets -10, 0
    // and the second 10, 0.
    if (graph.topRowLabels) {
        dpsc->arrow(f(x1), f(y1), f(x1 - x2), f(y1 - y2));
        dpsc->fill();
    }
    if (graph.leftColumnLabels) {
        dpsc->arrow(f(x2), f(y2), f(x2 - x1), f(y2 - y1));
        dpsc->fill();
    }
    dpsc->grestore();
}

void textBox(const Graph& graph, float w, const VRect& r) {
    if (graph.hasClearBkg) {
        dpsc->setcolor(graph.baseColor());
        dpsc->rectfill(0, 0, f(graph.bounds.width), f(graph.bounds.height));
    }
    if (w != 0) strokeInside(graph, w);
    // The text keeps one unit clear of the outline: a line width of 2 insets it by 3 on each side.
    const double inset = std::fabs(static_cast<double>(w)) + 1.0;
    const VRect frame{inset, inset, graph.bounds.width - 2 * inset, graph.bounds.height - 2 * inset};
    dpsc->gsave();
    // Together with the scale this turns y into height - y, as drawRichText works with y down.
    dpsc->translate(0, f(graph.bounds.height));
    dpsc->scale(1, -1);
    // The text lays out downward from the top of its frame.
    drawRichText(graph.rtfData, VRect{frame.x, graph.bounds.height - frame.maxY(), frame.width, frame.height});
    (void)r;
    dpsc->grestore();
}

void button(const Graph& graph) {
    drawBoxedText(graph, graph.text);
}

}  // namespace

void renderShape(Graph& graph, const VRect& r) {
    if (graph.type == kGraphText && onScreen()) {
        // The cached picture covers the whole bounds, so r plays no part when it is painted.
        if (const GraphCache* cache = currentCache(graph)) {
            paintImage(cache->image, graph.bounds, QPainter::CompositionMode_SourceOver);
            return;
        }
    }
    renderRawShape(graph, r);
}

void renderRawShape(Graph& graph, const VRect& r) {
    if (!dpsc) return;
    const float w = f(graph.borderWidth);
    dpsc->gsave();
    // Comes after the gsave, so that the matching grestore lifts the clip again.
    dpsc->rectclip(f(r.x), f(r.y), f(r.width), f(r.height));
    switch (graph.type) {
    case kGraphRectangle: rectangle(graph, w); break;
    case kGraphOval: oval(graph, w); break;
    case kGraphLine: line(graph, w); break;
    case kGraphText: textBox(graph, w, r); break;
    case kGraphButton: button(graph); break;
    default: break;
    }
    dpsc->grestore();
    dpsc->flush();
}

}  // namespace vorn
