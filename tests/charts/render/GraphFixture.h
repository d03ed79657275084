#pragma once
// Graphs over the cell-drawing fixture's store, with the chart services and
// the sheet's graph drawing installed and each render of a chart counted.

#include "CellDrawingSupport.h"

#include "charts/ChartServices.h"
#include "charts/render/GraphDraw.h"
#include "engine/Graph.h"
#include "platform/dps/PainterContext.h"
#include "tests/common/LayerGuard.h"
#include "view/SheetPainter.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"

#include <QImage>
#include <QPainter>

#include <vector>

namespace vorn {

class GraphFixture : public CellDrawingFixture {
    LayerGuard<installCharts, uninstallCharts> charts_;
    LayerGuard<installChartsRender, uninstallChartsRender> chartsRender_;

protected:
    GraphFixture() {
        renders.clear();
        setChartRenderObserver(&countRender);
        cells.graphs().reserve(64);  // graphs stay where they are
    }
    ~GraphFixture() override {
        setChartRenderObserver(nullptr);
        for (Graph& g : cells.graphs()) g.free();
        cells.graphs().clear();
    }

    Graph& add(int type, const VRect& frame) {
        Graph& g = cells.graphs().emplace_back();
        g.init(&cells, frame);
        g.graphNumber = static_cast<int>(cells.graphs().size());
        g.setType(type);
        return g;
    }

    // One graph painted into a white image the sheet's way: object
    // coordinates from the frame's lower-left corner.
    static QImage paintFromFrame(Graph& g, QSize size, double ratio = 1.0) {
        QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        {
            // Everything waiting is on the image once the painter ends.
            QPainter painter(&image);
            PainterContext context(&painter, true);
            CurrentContextScope scope(&context);
            dpsc->gsave();
            dpsc->translate(float(g.frame.x), float(g.frame.y + g.frame.height));
            dpsc->scale(1, -1);
            dpsc->flush();
            draw(g, g.bounds);
            dpsc->grestore();
            dpsc->flush();
        }
        return image;
    }

    // The graph numbers of the charts rendered, in order.
    static inline std::vector<int> renders;

private:
    static void countRender(const Graph& graph) { renders.push_back(graph.graphNumber); }
};

}  // namespace vorn
