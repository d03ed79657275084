#include "engine/Cells.h"

#include "engine/AddressMoves.h"
#include "engine/RectUtils.h"
#include "engine/Rounding.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vorn {

namespace {

bool drawsBorder(const Format& format) {
    const Format::_oi& o = format.otherInfo;
    return o.border() != 0 && (o.topBorder() || o.bottomBorder() || o.leftBorder() || o.rightBorder());
}

// The hidden numbers of a size table between first and last, in order:
// most sheets hide none, and then no cell needs the test.
std::vector<int> hiddenBetween(const Size& table, std::int64_t first, std::int64_t last) {
    std::vector<int> hidden;
    for (int i = 0; i < table.count(); ++i) {
        const Run& run = table.runAt(i);
        if (run.number >= first && run.number <= last && run.isHidden()) hidden.push_back(run.number);
    }
    return hidden;
}

bool among(const std::vector<int>& sorted, std::uint32_t n) {
    return !sorted.empty() && std::binary_search(sorted.begin(), sorted.end(), static_cast<int>(n));
}

// The rows firstRow..lastRow of the store, within columns firstCol..lastCol:
// highRow and highCol widened to what the cells there show, and the
// extents of those rows' headers gathered on the way.
struct Reach {
    std::int64_t highRow = 0;
    std::int64_t highCol = 0;
    std::int64_t lowestColumn = maxCoord;
    std::int64_t highestColumn = 0;
};

void reachOfCells(Cells& store, std::uint32_t firstRow, std::uint32_t lastRow, std::uint32_t firstCol,
                  std::uint32_t lastCol, Reach& reach) {
    RowTable& rows = store.rows();
    const std::vector<int> hiddenRows = hiddenBetween(store.rowSizes(), firstRow, lastRow);
    const std::vector<int> hiddenCols = hiddenBetween(store.columnSizes(), firstCol, lastCol);
    const RowPos from = rows.lowerBound(firstRow);
    // Chunk by chunk, each row's cells reached once: on a tall sheet of one
    // cell a row the walk is bound by memory, and every extra look-up of a
    // row's block costs as much as the rest of its work.
    for (std::size_t c = from.chunk; c < rows.chunkCount(); ++c) {
        std::vector<_rowHeader>& chunk = rows.chunk(c);
        const std::size_t count = chunk.size();
        // A row's cells lie apart from its header: asking for the last
        // cells of a row some way ahead hides part of the wait for memory.
        for (std::size_t i = c == from.chunk ? from.offset : 0; i < count; ++i) {
            if (i + kWalkPrefetchRows < count) {
                const CellArray& far = chunk[i + kWalkPrefetchRows].cells;
                if (!far.empty()) __builtin_prefetch(far.data() + (far.size() - 1));
            }
            _rowHeader& header = chunk[i];
            const auto row = static_cast<std::uint32_t>(header.row);
            if (row > lastRow) return;
            const std::size_t size = header.cells.size();
            if (size == 0) continue;
            ACell* const cells = header.cells.data();
            reach.lowestColumn = std::min<std::int64_t>(reach.lowestColumn, colOfAddress(cells[0].address));
            reach.highestColumn = std::max<std::int64_t>(reach.highestColumn, colOfAddress(cells[size - 1].address));
            if (among(hiddenRows, row)) continue;
            // From the right: the first cell with a value that counts ends
            // the search, since the spill of every cell left of it stops
            // short of it.
            for (std::size_t j = size; j-- > 0;) {
                ACell& cell = cells[j];
                const std::uint32_t column = colOfAddress(cell.address);
                if (column > lastCol) continue;
                if (column < firstCol) break;
                if (among(hiddenCols, column)) continue;
                const bool empty = cell.hasEmptyValue();
                if (empty && !drawsBorder(cell.getFormat())) continue;
                if (cell.theFlags.rBleed() == kBleedUnknown) cell.calcBleed(&store);
                reach.highRow = std::max<std::int64_t>(reach.highRow, row);
                reach.highCol = std::max<std::int64_t>(reach.highCol, std::int64_t{column} + cell.theFlags.rBleed());
                if (!empty) break;
            }
        }
    }
}

// The sheet's end caps the range, its start included.
void finishRange(const GlobalFormat& g, std::int64_t lowRow, std::int64_t lowCol, std::int64_t highRow, std::int64_t highCol,
                        CellAddress& start, CellAddress& end) {
    highRow = std::min<std::int64_t>(highRow, std::int64_t{g.numRows} - 1);
    highCol = std::min<std::int64_t>(highCol, std::int64_t{g.numCols} - 1);
    highRow = std::max<std::int64_t>(highRow, 0);
    highCol = std::max<std::int64_t>(highCol, 0);
    lowRow = std::min(lowRow, highRow);
    lowCol = std::min(lowCol, highCol);
    start = makeAddress(static_cast<std::uint32_t>(lowRow), static_cast<std::uint32_t>(lowCol));
    end = makeAddress(static_cast<std::uint32_t>(highRow), static_cast<std::uint32_t>(highCol));
}

}  // namespace

void Cells::getActiveRange(CellAddress& start, CellAddress& end) {
    if (!graphs_.empty()) {
        std::int64_t first = maxCoord;
        std::int64_t last = 0;
        for (const auto& header : rows_) {
            first = std::min<std::int64_t>(first, header.lowestColumn());
            last = std::max<std::int64_t>(last, header.highestColumn());
        }
        start = makeAddress(static_cast<std::uint32_t>(lowestRow_), static_cast<std::uint32_t>(std::min<std::int64_t>(first, maxCoord)));
        end = makeAddress(static_cast<std::uint32_t>(highestRow_), static_cast<std::uint32_t>(std::min<std::int64_t>(last, maxCoord)));
        getMaxRange(start, end, 1);
        return;
    }
    // Without graphs the extents and what shows come from one walk over the
    // rows: every cell lies within its own row's extents, so none of them is
    // outside the range the extents make.
    Reach reach;
    reach.highRow = lowestRow_;
    reachOfCells(*this, 0, maxCoord, 0, maxCoord, reach);
    // A store without cells gives the one cell A1.
    const std::int64_t first = reach.lowestColumn > reach.highestColumn ? 0 : reach.lowestColumn;
    reach.highCol = std::max(reach.highCol, first);
    finishRange(sheetDefaults_, lowestRow_, first, reach.highRow, reach.highCol, start, end);
}

void Cells::getMaxRange(CellAddress& start, CellAddress& end, int withGraphs) {
    if (start.isNone() || end.isNone()) return;
    sortRange(start, end);
    const std::uint32_t firstRow = rowOfAddress(start);
    const std::uint32_t firstCol = colOfAddress(start);
    const std::uint32_t lastRow = rowOfAddress(end);
    const std::uint32_t lastCol = colOfAddress(end);
    std::int64_t lowRow = firstRow;
    std::int64_t lowCol = firstCol;
    std::int64_t highRow = firstRow;
    std::int64_t highCol = firstCol;

    if (withGraphs && !graphs_.empty()) {
        const std::int64_t x = columnSizes_.startOf(static_cast<int>(firstCol));
        const std::int64_t y = rowSizes_.startOf(static_cast<int>(firstRow));
        const VRect area{static_cast<double>(x), static_cast<double>(y),
                         static_cast<double>(columnSizes_.startOf(static_cast<int>(lastCol) + 1) - x),
                         static_cast<double>(rowSizes_.startOf(static_cast<int>(lastRow) + 1) - y)};
        for (const Graph& graph : graphs_) {
            if (!intersectsRect(graph.frame, area)) continue;
            const auto right = static_cast<std::int64_t>(vornrint(graph.frame.x + graph.frame.width));
            const auto bottom = static_cast<std::int64_t>(vornrint(graph.frame.y + graph.frame.height));
            highCol = std::max<std::int64_t>(highCol, std::min<std::int64_t>(columnSizes_.numOf(right), lastCol));
            highRow = std::max<std::int64_t>(highRow, std::min<std::int64_t>(rowSizes_.numOf(bottom), lastRow));
        }
    }

    Reach reach;
    reach.highRow = highRow;
    reach.highCol = highCol;
    reachOfCells(*this, firstRow, lastRow, firstCol, lastCol, reach);
    finishRange(sheetDefaults_, lowRow, lowCol, reach.highRow, reach.highCol, start, end);
}

}  // namespace vorn
