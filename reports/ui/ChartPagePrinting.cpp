#include "reports/ui/ChartPagePrinting.h"

#include "charts/render/GraphDraw.h"
#include "engine/Graph.h"
#include "reports/render/PrintJob.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"

namespace vorn {

void installReportsUi() {
    setChartPageDrawer([](Sheet&, Graph& chart, const VRect& bounds) {
        if (!dpsc) return;
        // Graphs draw with their origin at the lower-left corner, y up.
        dpsc->gsave();
        dpsc->translate(0.0f, static_cast<float>(bounds.height));
        dpsc->scale(1.0f, -1.0f);
        draw(chart, bounds);
        dpsc->grestore();
    });
}

void uninstallReportsUi() { setChartPageDrawer(nullptr); }

}  // namespace vorn
