#pragma once
// Graphs over the cell-drawing fixture's store, with the chart services and
// the sheet's graph drawing installed and each render of a chart counted.

#include "CellDrawingSupport.h"

#include "charts/ChartServices.h"
#include "charts/render/GraphDraw.h"
#include "engine/Graph.h"
#include "view/SheetPainter.h"

#include <vector>

namespace vorn {

class GraphFixture : public CellDrawingFixture {
protected:
    GraphFixture() {
        installChartServices();
        installGraphDrawing();
        renders.clear();
        setChartRenderObserver(&countRender);
        cells.graphs().reserve(64);  // graphs stay where they are
    }
    ~GraphFixture() override {
        setChartRenderObserver(nullptr);
        setGraphDrawRoutines({});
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

    // The graph numbers of the charts rendered, in order.
    static inline std::vector<int> renders;

private:
    static void countRender(const Graph& graph) { renders.push_back(graph.graphNumber); }
};

}  // namespace vorn
