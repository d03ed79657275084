/*
 * Spills a text into a graph's inset bounds, drawing nothing when the text is empty or the metrics
 * or font are lacking.
 */
#include "charts/render/GraphBoxText.h"

#include "engine/FontProvider.h"
#include "engine/Graph.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/TbMetrics.h"

#include <QRectF>

namespace vorn {

void drawBoxedText(const Graph& graph, const std::string& text) {
    if (text.empty() || !dpm) return;
    const FontHandle* font = FontProvider::current().userFont(9.0f);
    if (!font) return;
    dpsc->setcolor(0);
    dpsc->setfont(font, 1);
    dpm->setFont(font);
    dpsc->gsave();
    dpsc->translate(0, static_cast<float>(graph.bounds.height));
    // With y running down from the top edge, the inner rectangle starts at the upper left: bounds
    // of 100 by 40 leave 94 by 34.
    dpsc->scale(1, -1);
    const QRectF inner(3.0, 3.0, graph.bounds.width - 6.0, graph.bounds.height - 6.0);
    if (inner.width() > 0 && inner.height() > 0) dpm->spillTextInto(text.c_str(), &inner, 1, nullptr, 0);
    dpsc->grestore();
}

}  // namespace vorn
