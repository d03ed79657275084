// Charts follow their cells: when cells change, only the charts that read
// one of them (through a data, extra or title range, on whichever sheet the
// chart floats) drop their pictures and are redrawn, so the others keep
// what they show without being drawn again.

#include "engine/Sheet.h"

#include "engine/CellsInterface.h"
#include "engine/Graph.h"

namespace vorn {


void Sheet::redrawGraphsOver(CellAddress start, CellAddress end) {
    if (start.isNone() || end.isNone()) return;
    redrawGraphsReading({ChangedCells{cells.sheetKey(), start, end}}, workbookStores());
}

// Each chart is redrawn once for all the changes, and takes the digest of
// what it reads now, so that the next full recalculation leaves it alone.
void Sheet::redrawGraphsReading(const std::vector<ChangedCells>& changes, const std::vector<Cells*>& stores) {
    if (changes.empty()) return;
    for (Cells* store : stores) {
        CellsInterface* to = store == &cells ? bridge : store->bridge();
        for (Graph& graph : store->graphs()) {
            if (!graph.isChart()) continue;
            bool reads = false;
            for (const ChangedCells& change : changes)
                if ((reads = graph.readsCellsIn(change.key, change.start, change.end))) break;
            if (!reads) continue;
            graph.cellsReading = graph.cellsDigest();
            graph.uncache();
            if (to) to->updateRect(graph.frame);
        }
    }
}

void Sheet::redrawChangedCharts(const std::vector<Cells*>& stores) {
    for (Cells* store : stores) {
        CellsInterface* to = store == &cells ? bridge : store->bridge();
        for (Graph& graph : store->graphs()) {
            if (!graph.isChart()) continue;
            const std::uint64_t reading = graph.cellsDigest();
            if (reading == graph.cellsReading) continue;
            graph.cellsReading = reading;
            graph.uncache();
            if (to) to->updateRect(graph.frame);
        }
    }
}

}  // namespace vorn
