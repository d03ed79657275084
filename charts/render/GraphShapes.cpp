#include "charts/render/GraphBoxText.h"
#include "charts/render/GraphCache.h"
#include "charts/render/GraphDraw.h"
#include "charts/render/GraphRichText.h"
#include "charts/DrawChart.h"
#include "engine/Graph.h"
#include "platform/dps/DrawingContext.h"
#include "support/ResourceManager.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vorn {

namespace {

float f(double value) { return static_cast<float>(value); }

bool onScreen() {
    const DrawingContext* context = DrawingContext::current();
    return !context || context->isDrawingToScreen();
}

// The outline inside the frame: half the line width in from each side.
void strokeInside(const Graph& graph, float w) {
    dpsc->setcolor(graph.borderColor);
    dpsc->setlinewidth(w);
    dpsc->rectstroke(w / 2, w / 2, f(graph.bounds.width) - w, f(graph.bounds.height) - w);
}

void rectangle(const Graph& graph, float w) {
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
        dpsc->gsave();
        dpsc->setcolor(graph.baseColor());
        dpsc->fill();
        dpsc->grestore();
        if (w == 0) {
            dpsc->newpath();
            return;
        }
    }
    dpsc->stroke();
}

void line(const Graph& graph, float w) {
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
    const double inset = std::fabs(static_cast<double>(w)) + 1.0;
    const VRect frame{inset, inset, graph.bounds.width - 2 * inset, graph.bounds.height - 2 * inset};
    dpsc->gsave();
    dpsc->translate(0, f(graph.bounds.height));
    dpsc->scale(1, -1);
    // The text lays out downward from the top of its frame.
    drawRichText(graph.rtfData, VRect{frame.x, graph.bounds.height - frame.maxY(), frame.width, frame.height});
    (void)r;
    dpsc->grestore();
}

// A command button: a raised face lit from the upper left, sunk while held
// down; on it the command's icon with the title under it, or the title
// alone, or the command's help text when it has neither.
constexpr ColorWord kButtonFace = 0xaaaaaa;
constexpr ColorWord kButtonFaceDown = 0x888888;
constexpr ColorWord kButtonLight = 0xffffff;
constexpr ColorWord kButtonShadow = 0x555555;
// The icon stands this far above the bottom edge, leaving room for a title
// line under it.
constexpr float kIconBottom = 12.0f;

void bevel(float w, float h, bool down) {
    dpsc->setlinewidth(1);
    dpsc->setcolor(down ? kButtonShadow : kButtonLight);
    dpsc->newpath();
    dpsc->moveto(1.5f, 1.5f);
    dpsc->lineto(1.5f, h - 1.5f);
    dpsc->lineto(w - 1.5f, h - 1.5f);
    dpsc->stroke();
    dpsc->setcolor(down ? kButtonLight : kButtonShadow);
    dpsc->newpath();
    dpsc->moveto(1.5f, 1.5f);
    dpsc->lineto(w - 1.5f, 1.5f);
    dpsc->lineto(w - 1.5f, h - 1.5f);
    dpsc->stroke();
    dpsc->setcolor(0);
    dpsc->rectstroke(0.5f, 0.5f, w - 1, h - 1);
}

void button(const Graph& graph) {
    const float w = f(graph.bounds.width), h = f(graph.bounds.height);
    if (!(w > 0) || !(h > 0)) return;
    const bool down = graph.pressed;
    dpsc->setcolor(down ? kButtonFaceDown : kButtonFace);
    dpsc->rectfill(0, 0, w, h);
    bevel(w, h, down);
    dpsc->gsave();
    // Held down, what the button shows moves with its face.
    if (down) dpsc->translate(1, -1);
    const auto tag = static_cast<std::uint32_t>(graph.topRowLabels);
    const QImage* icon = tag > 1 ? ResourceManager::shared().getIcon(tag) : nullptr;
    if (icon && !icon->isNull()) {
        // An icon taller or wider than the room above the title line is
        // shown smaller, whole.
        const double room = std::max(1.0, double(h) - kIconBottom - 3.0), across = std::max(1.0, double(w) - 6.0);
        const double scale = std::min({1.0, room / icon->height(), across / icon->width()});
        const double iw = icon->width() * scale, ih = icon->height() * scale;
        paintImage(*icon, VRect{(w - iw) / 2, kIconBottom, iw, ih}, QPainter::CompositionMode_SourceOver);
        drawTextInBox(graph, graph.text, h - kIconBottom, kIconBottom - 1);
    } else if (!graph.text.empty()) {
        drawBoxedText(graph, graph.text);
    } else if (const char* help = ResourceManager::shared().getHelp(tag)) {
        drawBoxedText(graph, help);
    }
    dpsc->grestore();
}

}  // namespace

void renderShape(Graph& graph, const VRect& r) {
    if (graph.type == kGraphText && onScreen()) {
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
