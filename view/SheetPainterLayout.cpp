#include "view/SheetPainterLayout.h"

#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "engine/Rounding.h"

#include <algorithm>

namespace vorn {

namespace {

std::int64_t position(double x) { return static_cast<std::int64_t>(vornrint(x)); }

// The lines of one axis from first to last that have a size, in one walk of
// the table. Hidden stretches cost one step each, but no slot.
void walkLines(Size& table, int first, int last, std::vector<PaintLine>& out) {
    out.clear();
    std::int64_t at = table.startOf(first);
    for (int n = first; n <= last; ++n) {
        const int size = table.thisSizePlus();
        if (size != 0) out.push_back(PaintLine{n, static_cast<double>(at), static_cast<double>(size)});
        at += size;
        if (n == last) break;  // last may be the largest int
    }
}

std::uint32_t columnOf(const ACell& cell) { return colOfAddress(cell.address); }

// Index of the row's first cell whose column is at least col.
std::size_t firstAtOrAfter(const _rowHeader& header, std::uint32_t col) {
    const auto at = std::lower_bound(header.cells.begin(), header.cells.end(), col,
                                     [](const ACell& c, std::uint32_t v) { return columnOf(c) < v; });
    return static_cast<std::size_t>(at - header.cells.begin());
}

bool hasNonEmptyAt(const _rowHeader& header, std::size_t index, std::uint32_t col) {
    return index < header.cells.size() && columnOf(header.cells[index]) == col && !isEmptyCell(&header.cells[index]);
}

// The rectangle of the columns from first to last, in the given row.
VRect spanRect(Size& columns, std::int64_t first, std::int64_t last, const PaintLine& row) {
    std::int64_t left = 0, lastStart = 0;
    int size = 0;
    columns.startAndSize(static_cast<int>(std::max<std::int64_t>(first, 0)), left, size);
    columns.startAndSize(static_cast<int>(std::min<std::int64_t>(last, maxCoord)), lastStart, size);
    return VRect{static_cast<double>(left), row.start, static_cast<double>(lastStart + size - left), row.size};
}

VRect textRectOf(const ACell* cell, const VRect& cellRect, Size& columns, const PaintLine& row) {
    const unsigned lBleed = cell->theFlags.lBleed();
    const unsigned rBleed = cell->theFlags.rBleed();
    if (lBleed == 0 && rBleed == 0) return cellRect;
    const std::int64_t col = colOfAddress(cell->address);
    return spanRect(columns, col - lBleed, col + rBleed, row);
}

// A spill cell's rectangles from its own column; its text rectangle is
// empty when that column is hidden.
void placeSpillSlot(PaintSlot& slot, Size& columns, const PaintLine& row) {
    std::int64_t left = 0;
    int size = 0;
    const int col = static_cast<int>(colOfAddress(slot.cell->address));
    columns.startAndSize(col, left, size);
    slot.cellRect = VRect{static_cast<double>(left), row.start, static_cast<double>(size), row.size};
    if (size == 0) {
        slot.textRect = VRect{static_cast<double>(left), row.start, 0.0, row.size};
    } else {
        slot.textRect = textRectOf(slot.cell, slot.cellRect, columns, row);
    }
}

} // namespace

PainterBlankCell::PainterBlankCell(Cells* cells) {
    cell.init(makeAddress(0, 0));
    cell.setOwners(cells, nullptr);
    cell.theFlags.setRBleed(0);
    cell.theFlags.setLBleed(0);
}

PainterBlankCell::~PainterBlankCell() {
    // It was never in the store, so its end must not touch the store's
    // lists (A1 may well be a formula cell there).
    cell.leaveStoreForFree();
    cell.free();
}

void ensureBleed(ACell* cell, Cells* cells) {
    if (cell->theFlags.rBleed() == kBleedUnknown) cell->calcBleed(cells);
}

void SheetPainterLayout::build(const VRect& rect, Cells* cells, ACell* blank, CellAddress ul, CellAddress lr,
                               bool pageOnly) {
    measure(rect, cells, pageOnly);
    findCells(cells, blank, !pageOnly);
    placeSlots(cells, ul, lr);
}

void SheetPainterLayout::measure(const VRect& rect, Cells* cells, bool pageOnly) {
    Size& columns = cells->columnSizes();
    Size& rowTable = cells->rowSizes();
    firstCol_ = columns.numOf(position(rect.x));
    lastCol_ = columns.numOfBorder(position(rect.x + rect.width));
    const int firstRow = rowTable.numOf(position(rect.y));
    const int lastRow = rowTable.numOfBorder(position(rect.y + rect.height));
    walkLines(rowTable, firstRow, lastRow, rows_);
    walkLines(columns, firstCol_, lastCol_, columns_);
    if (!pageOnly) return;
    // A row or column that ends where the page begins belongs to the page
    // before; one that only shows its first point, where the page's
    // closing grid line lies, to the next.
    const auto endsBefore = [](const std::vector<PaintLine>& lines, double edge) {
        std::size_t n = 0;
        while (n + 1 < lines.size() && lines[n].start + lines[n].size <= edge) ++n;
        return static_cast<std::ptrdiff_t>(n);
    };
    rows_.erase(rows_.begin(), rows_.begin() + endsBefore(rows_, rect.y));
    columns_.erase(columns_.begin(), columns_.begin() + endsBefore(columns_, rect.x));
    if (!columns_.empty()) firstCol_ = columns_.front().number;
    while (!rows_.empty() && rows_.back().start >= rect.maxY() - 1.0 && rows_.back().start > rect.y) rows_.pop_back();
    while (!columns_.empty() && columns_.back().start >= rect.maxX() - 1.0 && columns_.back().start > rect.x)
        columns_.pop_back();
    if (!columns_.empty()) lastCol_ = columns_.back().number;
}

void SheetPainterLayout::findCells(Cells* cells, ACell* blank, bool withSpills) {
    const std::size_t nCols = columns_.size();
    slots_.assign(rows_.size() * (nCols + 2), PaintSlot{});
    const auto first = static_cast<std::uint32_t>(firstCol_);
    const auto last = static_cast<std::uint32_t>(lastCol_);
    for (int i = 0; i < rowCount(); ++i) {
        PaintSlot* line = &slot(i, 0);
        for (std::size_t j = 1; j <= nCols; ++j) line[j].cell = blank;
        _rowHeader* header = cells->findRow(rows_[static_cast<std::size_t>(i)].number);
        if (!header || header->cells.empty()) continue;
        CellArray& rowCells = header->cells;

        // The cells of the visible columns, in one pass along the row.
        const std::size_t firstIndex = firstAtOrAfter(*header, first);
        std::size_t k = firstIndex;
        for (std::size_t j = 1; j <= nCols && k < rowCells.size(); ++j) {
            const auto col = static_cast<std::uint32_t>(columns_[j - 1].number);
            while (k < rowCells.size() && columnOf(rowCells[k]) < col) ++k;
            if (k < rowCells.size() && columnOf(rowCells[k]) == col) {
                ensureBleed(&rowCells[k], cells);
                line[j].cell = &rowCells[k];
            }
        }

        if (!withSpills) continue;
        // The nearest non-empty cell left of the painted columns, when its
        // text reaches into them and nothing in the first column stops it.
        if (!hasNonEmptyAt(*header, firstIndex, first)) {
            for (std::size_t m = firstIndex; m-- > 0;) {
                ACell& candidate = rowCells[m];
                if (isEmptyCell(&candidate)) continue;
                ensureBleed(&candidate, cells);
                if (static_cast<std::int64_t>(columnOf(candidate)) + candidate.theFlags.rBleed() >= firstCol_)
                    line[0].cell = &candidate;
                break;
            }
        }
        // The mirror image on the right.
        const std::size_t lastIndex = firstAtOrAfter(*header, last);
        if (!hasNonEmptyAt(*header, lastIndex, last)) {
            std::size_t m = lastIndex;
            if (m < rowCells.size() && columnOf(rowCells[m]) == last) ++m;
            for (; m < rowCells.size(); ++m) {
                ACell& candidate = rowCells[m];
                if (isEmptyCell(&candidate)) continue;
                ensureBleed(&candidate, cells);
                if (static_cast<std::int64_t>(columnOf(candidate)) - candidate.theFlags.lBleed() <= lastCol_)
                    line[nCols + 1].cell = &candidate;
                break;
            }
        }
    }
}

void SheetPainterLayout::placeSlots(Cells* cells, CellAddress ul, CellAddress lr) {
    Size& columns = cells->columnSizes();
    const int nCols = columnCount();
    for (int i = 0; i < rowCount(); ++i) {
        const PaintLine& row = rows_[static_cast<std::size_t>(i)];
        PaintSlot* line = &slot(i, 0);
        if (line[0].cell) placeSpillSlot(line[0], columns, row);
        if (line[nCols + 1].cell) placeSpillSlot(line[nCols + 1], columns, row);
        for (int j = 1; j <= nCols; ++j) {
            const PaintLine& col = columns_[static_cast<std::size_t>(j - 1)];
            PaintSlot& s = line[j];
            s.cellRect = VRect{col.start, row.start, col.size, row.size};
            s.textRect = textRectOf(s.cell, s.cellRect, columns, row);
            const CellAddress here =
                makeAddress(static_cast<std::uint32_t>(row.number), static_cast<std::uint32_t>(col.number));
            s.highlighted = cellInRange(here, ul, lr);
        }
    }
}

}  // namespace vorn
