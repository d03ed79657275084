#include "engine/Cells.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vorn {

namespace {

bool columnBelow(const ACell& cell, std::uint32_t column) { return colOfAddress(cell.address) < column; }

// Old entry to changed entry, each worked out and interned once: what the
// per-cell setters would give every cell, without hashing a format per cell.
class EntryMap {
public:
    EntryMap(FormatTable& table, const std::function<void(Format&)>& change) : table_(table), change_(change) {}

    int operator()(int old) {
        if (!table_.isIndex(old)) old = 0;
        const auto at = static_cast<std::size_t>(old);
        if (at >= mapped_.size()) mapped_.resize(at + 1, -1);
        if (mapped_[at] < 0) {
            Format copy = table_.at(old);
            change_(copy);
            mapped_[at] = table_.addFormat(copy);
        }
        return mapped_[at];
    }

private:
    FormatTable& table_;
    const std::function<void(Format&)>& change_;
    std::vector<int> mapped_;
};

}  // namespace

void Cells::changeFormatOfRange(CellAddress start, CellAddress end, const std::function<void(Format&)>& change,
                                bool redisplayCells) {
    if (start.isNone() || end.isNone()) return;
    const std::int64_t firstRow = rowOfAddress(start);
    const std::int64_t firstCol = colOfAddress(start);
    // Positions past the sheet's rows and columns are never shown: a
    // selection of whole rows or columns reaches maxCoord.
    const std::int64_t lastRow = std::min<std::int64_t>(rowOfAddress(end), std::int64_t{sheetDefaults_.numRows} - 1);
    const std::int64_t lastCol = std::min<std::int64_t>(colOfAddress(end), std::int64_t{sheetDefaults_.numCols} - 1);
    if (firstRow > lastRow || firstCol > lastCol) return;

    EntryMap entryFor(formats_, change);
    const auto restyle = [&](ACell& cell) {
        cell.format = entryFor(cell.format);
        cell.resetBleed();
        if (redisplayCells) cell.setDisplayString(cell.getFormat().displayFormat);
    };
    // The rows are walked in order by position; only where a cell had to be
    // made is the row looked up again.
    RowPos at = rows_.lowerBound(static_cast<std::uint32_t>(firstRow));
    for (std::int64_t r = firstRow; r <= lastRow; ++r) {
        const auto row = static_cast<std::uint32_t>(r);
        while (!rows_.isEnd(at) && static_cast<std::uint32_t>(rows_.at(at).row) < row) at = rows_.next(at);
        bool made = false;
        std::int64_t c = firstCol;
        if (!rows_.isEnd(at) && static_cast<std::uint32_t>(rows_.at(at).row) == row) {
            auto& cells = rows_.at(at).cells;
            auto it = std::lower_bound(cells.begin(), cells.end(), static_cast<std::uint32_t>(firstCol), columnBelow);
            while (c <= lastCol && it != cells.end() && colOfAddress(it->address) == static_cast<std::uint32_t>(c)) {
                restyle(*it);
                ++it;
                ++c;
            }
        }
        // The rest of the row, with the cells that are missing made.
        for (; c <= lastCol; ++c) {
            ACell* cell = newCell(makeAddress(row, static_cast<std::uint32_t>(c)));
            made = true;
            if (cell) restyle(*cell);
        }
        if (made) at = rows_.lowerBound(row);
    }
}

void Cells::redisplay() {
    for (auto& header : rows_)
        for (auto& cell : header.cells) cell.setDisplayString(cell.getFormat().displayFormat);
}

namespace {

// Each entry flagged in `which` gets the style once: a style toggles bold or
// italic or steps the size, so an entry shared by many cells must not see
// it once per cell.
void styleEntries(FormatTable& table, TbFont& fonts, int style, const std::vector<char>& which) {
    table.changeInPlace([&](int index, Format& entry) {
        if (static_cast<std::size_t>(index) < which.size() && which[static_cast<std::size_t>(index)])
            entry.fontStyle(style, fonts);
    });
}

}  // namespace

void Cells::setAllCellsToFontStyle(int style) {
    std::vector<char> used(static_cast<std::size_t>(formats_.count()), 0);
    for (auto& header : rows_)
        for (auto& cell : header.cells) {
            cell.resetBleed();
            used[static_cast<std::size_t>(formats_.isIndex(cell.format) ? cell.format : 0)] = 1;
        }
    styleEntries(formats_, fonts_, style, used);
}

void Cells::setEveryFormatToFontStyle(int style) {
    for (auto& header : rows_)
        for (auto& cell : header.cells) cell.resetBleed();
    styleEntries(formats_, fonts_, style, std::vector<char>(static_cast<std::size_t>(formats_.count()), 1));
}

}  // namespace vorn
