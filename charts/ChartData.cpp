/*
 * Turns a graph's cell ranges into the plain arrays a renderer reads. setupRender narrows the
 * ranges to their sheets, asks the graph for the chart's size and lets placeRange fill a matrix of
 * cell pointers, the main range first and the extra ranges over it. Labels are then taken out as
 * text and the remaining cells as numbers with a flag each. The range guard has to outlive all of
 * this, because each step reads the ranges from the graph itself.
 */
#include "charts/ChartData.h"

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/Graph.h"

#include <array>
#include <cmath>

namespace vorn {

namespace {

// The graph's own store stands in when there is no bridge or the bridge finds no store for the
// key. The result is null only for a graph without a store, and placeRange then places nothing.
Cells* storeForKey(const Graph& graph, std::uint16_t key) {
    if (graph.cells && graph.cells->bridge()) {
        if (Cells* found = graph.cells->bridge()->getCellsForKey(key)) return found;
    }
    return graph.cells;
}

// One place of the matrix. The store is kept beside the cell because cells of one matrix can come
// from different sheets and valueToString is handed the store; a null cell marks an empty place.
struct Slot {
    ACell* cell = nullptr;
    Cells* store = nullptr;
};

// Tries the cell's own string first and formats the value otherwise. The result is copied into a
// std::string because the formatted text may lie in the local buffer.
std::string textOf(const Slot& slot) {
    if (!slot.cell) return std::string();
    if (const char* string = slot.cell->getValueString()) return string;
    char buffer[512] = {0};
    int type = 0;
    const char* text = slot.cell->valueToString(buffer, type, slot.store);
    return text ? std::string(text) : std::string();
}

// Cells of the range start..end of store placed at the matrix from (row0, col0).
void placeRange(std::vector<Slot>& matrix, int rows, int cols, Cells* store, CellAddress start, CellAddress end,
                int row0, int col0) {
    if (!store || start.isNone() || end.isNone()) return;
    const std::uint32_t r1 = rowOfAddress(start), r2 = rowOfAddress(end);
    const std::uint32_t c1 = colOfAddress(start), c2 = colOfAddress(end);
    for (std::uint32_t r = r1; r <= r2; ++r) {
        // Sheet rows are shifted to matrix rows: with r1 = 4 and row0 = 2, sheet row 6 lands in
        // matrix row 4. Stopping at rows, and at cols below, keeps a long range from writing past
        // the matrix.
        const long mr = row0 + static_cast<long>(r - r1);
        if (mr >= rows) break;
        for (std::uint32_t c = c1; c <= c2; ++c) {
            const long mc = col0 + static_cast<long>(c - c1);
            if (mc >= cols) break;
            // A place is written only when a cell is found, so a gap in a later range leaves what
            // an earlier range put there.
            if (ACell* cell = store->findCell(makeAddress(r, c))) {
                matrix[static_cast<std::size_t>(mr * cols + mc)] = Slot{cell, store};
            }
        }
    }
}

// Every way of setting a range checks it, but deleting a sheet's last rows
// leaves a range past the sheet, and a chart read before the sheet of one of
// its ranges could not be checked then. For the drawing such a range ends
// at its sheet's edge, so that the matrix never holds more cells than the
// sheets; the chart keeps its ranges as they are.
class SheetBoundRanges {
public:
    // The originals have to be copied before the clamp, which works on the graph itself.
    explicit SheetBoundRanges(Graph& graph) : graph_(graph) {
        data_ = {graph.dataStart, graph.dataEnd};
        extraStart_ = graph.extraStart;
        extraEnd_ = graph.extraEnd;
        changed_ = graph.clampRangesToSheets();
    }
    ~SheetBoundRanges() {
        if (!changed_) return;
        graph_.dataStart = data_[0];
        graph_.dataEnd = data_[1];
        graph_.extraStart = extraStart_;
        graph_.extraEnd = extraEnd_;
        int rows = 0, cols = 0;
        graph_.getChartSize(rows, cols);  // the extra ranges' places again
    }
    // A copy would put the ranges back a second time.
    SheetBoundRanges(const SheetBoundRanges&) = delete;
    SheetBoundRanges& operator=(const SheetBoundRanges&) = delete;

private:
    Graph& graph_;
    std::array<CellAddress, 2> data_{};
    decltype(Graph::extraStart) extraStart_{};
    decltype(Graph::extraEnd) extraEnd_{};
    bool changed_ = false;
};

}  // namespace

bool setupRender(Graph& graph, ChartData& out) {
    out = ChartData{};
    // Stands before getChartSize so that the size is that of the clamped ranges. The destructor
    // restores them on each way out, the early return included.
    const SheetBoundRanges bound(graph);
    int rows = 0, cols = 0;
    graph.getChartSize(rows, cols);
    const int top = graph.topRowLabels ? 1 : 0;
    const int left = graph.leftColumnLabels ? 1 : 0;
    const long dataRows = rows - top, dataCols = cols - left;
    // A single row that is the label row gives dataRows = 0 and ends here, with out already
    // emptied.
    if (rows < 1 || cols < 1 || dataRows < 1 || dataCols < 1) return false;

    std::vector<Slot> matrix(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    placeRange(matrix, rows, cols, storeForKey(graph, graph.dataSheet), graph.dataStart, graph.dataEnd, 0, 0);
    const int orientation = graph.addRangeAt();
    for (std::size_t i = 0; i < kGraphExtraRanges; ++i) {
        // An extra range starts at its extraFirst place: a column when orientation is non-zero, a
        // row otherwise.
        if (graph.extraStart[i].isNone() || graph.extraEnd[i].isNone()) continue;
        placeRange(matrix, rows, cols, storeForKey(graph, graph.extraSheet[i]), graph.extraStart[i], graph.extraEnd[i],
                   orientation ? 0 : graph.extraFirst[i], orientation ? graph.extraFirst[i] : 0);
    }

    out.rows = static_cast<int>(dataRows);
    out.cols = static_cast<int>(dataCols);
    out.data.assign(static_cast<std::size_t>(dataRows * dataCols), 0.0);
    out.flags.assign(static_cast<std::size_t>(dataRows * dataCols), 0);
    out.rowLabels.assign(static_cast<std::size_t>(dataRows), std::string());
    out.columnLabels.assign(static_cast<std::size_t>(dataCols), std::string());

    if (left) {
        // Column 0 holds the row labels; adding top skips the corner cell when there is a label
        // row too.
        for (long k = 0; k < dataRows; ++k) out.rowLabels[static_cast<std::size_t>(k)] = textOf(matrix[static_cast<std::size_t>((k + top) * cols)]);
    } else if (!graph.sideTitleStart.isNone() && !graph.sideTitleEnd.isNone()) {
        std::vector<Slot> side(static_cast<std::size_t>(dataRows));
        const CellAddress s = graph.sideTitleStart, e = graph.sideTitleEnd;
        // The end column is replaced by the start column, so a title range three columns wide is
        // read in its first column. Its first cell labels the first data row.
        placeRange(side, static_cast<int>(dataRows), 1, storeForKey(graph, graph.sideTitleSheet), s,
                   makeAddress(rowOfAddress(e), colOfAddress(s)), 0, 0);
        for (long k = 0; k < dataRows; ++k) out.rowLabels[static_cast<std::size_t>(k)] = textOf(side[static_cast<std::size_t>(k)]);
    }
    if (top) {
        for (long k = 0; k < dataCols; ++k) out.columnLabels[static_cast<std::size_t>(k)] = textOf(matrix[static_cast<std::size_t>(k + left)]);
    } else if (!graph.topTitleStart.isNone() && !graph.topTitleEnd.isNone()) {
        std::vector<Slot> across(static_cast<std::size_t>(dataCols));
        const CellAddress s = graph.topTitleStart, e = graph.topTitleEnd;
        // Likewise the end row is replaced by the start row, so just the first row of the title
        // range is read.
        placeRange(across, 1, static_cast<int>(dataCols), storeForKey(graph, graph.topTitleSheet), s,
                   makeAddress(rowOfAddress(s), colOfAddress(e)), 0, 0);
        for (long k = 0; k < dataCols; ++k) out.columnLabels[static_cast<std::size_t>(k)] = textOf(across[static_cast<std::size_t>(k)]);
    }

    for (long r = top; r < rows; ++r) {
        for (long c = left; c < cols; ++c) {
            const Slot& slot = matrix[static_cast<std::size_t>(r * cols + c)];
            // Empty and text cells keep value 0 with flag 0, which tells them apart from a real 0.
            if (!slot.cell || slot.cell->getValueType() == kValueString) continue;
            const double v = slot.cell->valueNumber();
            // A number that is not finite cannot be placed on a scale.
            if (!std::isfinite(v)) continue;
            // Label places are taken off the index: with 4 matrix columns and both labels, r = 2
            // and c = 3 give (2 - 1) * 3 + (3 - 1) = 5.
            const std::size_t at = static_cast<std::size_t>((r - top) * dataCols + (c - left));
            out.flags[at] = 1;
            out.data[at] = v;
        }
    }
    return true;
}

}  // namespace vorn
