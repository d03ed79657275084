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

}  // namespace

void Cells::getActiveRange(CellAddress& start, CellAddress& end) {
    std::int64_t first = maxCoord;
    std::int64_t last = 0;
    for (const auto& header : rows_) {
        first = std::min<std::int64_t>(first, header.lowestColumn);
        last = std::max<std::int64_t>(last, header.highestColumn);
    }
    first = std::min<std::int64_t>(first, maxCoord);
    start = makeAddress(static_cast<std::uint32_t>(lowestRow_), static_cast<std::uint32_t>(first));
    end = makeAddress(static_cast<std::uint32_t>(highestRow_), static_cast<std::uint32_t>(std::min<std::int64_t>(last, maxCoord)));
    getMaxRange(start, end, 1);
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

    const std::vector<int> hiddenRows = hiddenBetween(rowSizes_, firstRow, lastRow);
    const std::vector<int> hiddenCols = hiddenBetween(columnSizes_, firstCol, lastCol);
    for (RowPos at = rows_.lowerBound(firstRow); !rows_.isEnd(at); at = rows_.next(at)) {
        _rowHeader& header = rows_.at(at);
        const auto row = static_cast<std::uint32_t>(header.row);
        if (row > lastRow) break;
        if (among(hiddenRows, row)) continue;
        auto& cells = header.cells;
        // From the right: the first cell with a value that counts ends the
        // search, since the spill of every cell left of it stops short of it.
        for (std::size_t j = cells.size(); j-- > 0;) {
            ACell& cell = cells[j];
            const std::uint32_t column = colOfAddress(cell.address);
            if (column > lastCol) continue;
            if (column < firstCol) break;
            if (among(hiddenCols, column)) continue;
            const bool empty = cell.value.isEmpty();
            if (empty && !drawsBorder(cell.getFormat())) continue;
            if (cell.theFlags.rBleed() == kBleedUnknown) cell.calcBleed(this);
            const std::int64_t reach = std::int64_t{column} + cell.theFlags.rBleed();
            highRow = std::max<std::int64_t>(highRow, row);
            highCol = std::max<std::int64_t>(highCol, reach);
            if (!empty) break;
        }
    }

    highRow = std::min<std::int64_t>(highRow, std::int64_t{sheetDefaults_.numRows} - 1);
    highCol = std::min<std::int64_t>(highCol, std::int64_t{sheetDefaults_.numCols} - 1);
    highRow = std::max<std::int64_t>(highRow, 0);
    highCol = std::max<std::int64_t>(highCol, 0);
    lowRow = std::min(lowRow, highRow);
    lowCol = std::min(lowCol, highCol);
    start = makeAddress(static_cast<std::uint32_t>(lowRow), static_cast<std::uint32_t>(lowCol));
    end = makeAddress(static_cast<std::uint32_t>(highRow), static_cast<std::uint32_t>(highCol));
}

}  // namespace vorn
