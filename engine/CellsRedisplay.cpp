// What a store does so that its sheet is shown again after a change: spill
// worked out anew, the workbook told of a new size, cached chart pictures
// dropped.

#include "engine/Cells.h"

#include "engine/CellsInterface.h"

namespace vorn {

void Cells::resetBleed() {
    for (auto& header : rows_)
        for (auto& cell : header.cells) cell.resetBleed();
}

void Cells::_setTotal() {
    if (!bridge_) return;
    bridge_->sheetChanged();
    bridge_->sheetChangedSize();
}

void Cells::uncacheGraphs() {
    for (auto& graph : graphs_) graph.uncache();
}

void Cells::uncacheGraph(int number) {
    if (Graph* graph = findGraph(number)) graph->uncache();
}

}  // namespace vorn
