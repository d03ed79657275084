// Charts follow their cells: when cells change, only the charts that read
// one of them (through a data, extra or title range, on whichever sheet the
// chart floats) drop their pictures and are redrawn, so the others keep
// what they show without being drawn again.

#include "engine/Sheet.h"

#include "engine/CellsInterface.h"
#include "engine/Graph.h"

#include <algorithm>

namespace vorn {

namespace {

// Every chart of the stores, with the interface of the window it shows in.
template <class Visit>
void forEachChart(const Sheet& sheet, const std::vector<Cells*>& stores, Visit visit) {
    for (Cells* store : stores) {
        CellsInterface* to = store == &sheet.cells ? sheet.bridge : store->bridge();
        for (Graph& graph : store->graphs())
            if (graph.isChart()) visit(graph, to);
    }
}

// The chart drops its picture and its frame is redrawn; reading is the
// digest of what it reads now.
void redrawChart(Graph& graph, CellsInterface* to, std::uint64_t reading) {
    graph.cellsReading = reading;
    graph.uncache();
    if (to) to->updateRect(graph.frame);
}

}  // namespace

void Sheet::redrawGraphsOver(CellAddress start, CellAddress end) {
    if (start.isNone() || end.isNone()) return;
    // A sheet of its own without charts (a store being filled) is asked
    // this for every entry: it builds no lists to find nothing.
    if (!bridge && std::none_of(cells.graphs().begin(), cells.graphs().end(),
                                [](const Graph& graph) { return graph.isChart(); }))
        return;
    redrawGraphsReading({ChangedCells{cells.sheetKey(), start, end}}, workbookStores());
}

// Each chart is redrawn once for all the changes, and takes the digest of
// what it reads now, so that the next full recalculation leaves it alone.
void Sheet::redrawGraphsReading(const std::vector<ChangedCells>& changes, const std::vector<Cells*>& stores) {
    if (changes.empty()) return;
    forEachChart(*this, stores, [&](Graph& graph, CellsInterface* to) {
        for (const ChangedCells& change : changes)
            if (graph.readsCellsIn(change.key, change.start, change.end))
                return redrawChart(graph, to, graph.cellsDigest());
    });
}

void Sheet::redrawChangedCharts(const std::vector<Cells*>& stores) {
    forEachChart(*this, stores, [](Graph& graph, CellsInterface* to) {
        const std::uint64_t reading = graph.cellsDigest();
        if (reading != graph.cellsReading) redrawChart(graph, to, reading);
    });
}

}  // namespace vorn
