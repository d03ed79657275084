#include "engine/CellWalk.h"

#include "engine/Cells.h"

#include <algorithm>

namespace vorn {

namespace {

bool cellColumnBefore(const ACell& cell, std::uint32_t column) { return colOfAddress(cell.address) < column; }

std::size_t firstCellFrom(const _rowHeader& header, std::uint32_t column) {
    return static_cast<std::size_t>(
        std::lower_bound(header.cells.begin(), header.cells.end(), column, cellColumnBefore) - header.cells.begin());
}

}  // namespace

void CellWalk::begin(Cells* store, CellAddress start, CellAddress end, bool countCells) {
    store_ = store;
    current_ = nullptr;
    count_ = 0;
    index_ = 0;
    done_ = true;
    if (!store) return;

    firstRow_ = std::min(rowOfAddress(start), rowOfAddress(end));
    lastRow_ = std::max(rowOfAddress(start), rowOfAddress(end));
    firstCol_ = std::min(colOfAddress(start), colOfAddress(end));
    lastCol_ = std::max(colOfAddress(start), colOfAddress(end));
    stamp_ = store->structureStamp();

    // Only the rows that exist in the range are looked at, each with two
    // binary searches, so a sparse sheet of any size is counted at once.
    // A walk that only visits skips the count: it would be a second pass.
    if (!countCells) count_ = -1;
    for (std::size_t r = store->firstRowIndexFrom(firstRow_); countCells && r < static_cast<std::size_t>(store->rowCount()); ++r) {
        const _rowHeader& header = store->rowAt(static_cast<int>(r));
        if (static_cast<std::uint32_t>(header.row) > lastRow_) break;
        // Columns are at most maxCoord, so lastCol_ + 1 cannot wrap.
        count_ += static_cast<int>(firstCellFrom(header, lastCol_ + 1) - firstCellFrom(header, firstCol_));
    }
    done_ = false;
    current_ = settleFrom(store->firstRowIndexFrom(firstRow_), firstCol_);
}

// The first cell of the range in row index rowIndex or after it, starting at
// firstColumn in that first row.
ACell* CellWalk::settleFrom(std::size_t rowIndex, std::uint32_t firstColumn) {
    const auto rows = static_cast<std::size_t>(store_->rowCount());
    std::uint32_t column = std::max(firstColumn, firstCol_);
    for (std::size_t r = rowIndex; r < rows; ++r, column = firstCol_) {
        _rowHeader& header = store_->rowAt(static_cast<int>(r));
        if (static_cast<std::uint32_t>(header.row) > lastRow_) break;
        if (static_cast<std::uint32_t>(header.row) < firstRow_) continue;
        const std::size_t c = firstCellFrom(header, column);
        if (c < header.cells.size() && colOfAddress(header.cells[c].address) <= lastCol_) {
            row_ = r;
            cell_ = c;
            atRow_ = static_cast<std::uint32_t>(header.row);
            atCol_ = colOfAddress(header.cells[c].address);
            return &header.cells[c];
        }
    }
    done_ = true;
    return nullptr;
}

// After cells came or went: the first cell of the range past the last one given.
ACell* CellWalk::relocate() {
    stamp_ = store_->structureStamp();
    const std::size_t r = store_->firstRowIndexFrom(atRow_);
    if (r < static_cast<std::size_t>(store_->rowCount()) &&
        static_cast<std::uint32_t>(store_->rowAt(static_cast<int>(r)).row) == atRow_) {
        if (atCol_ < lastCol_) return settleFrom(r, atCol_ + 1);
        return settleFrom(r + 1, firstCol_);
    }
    return settleFrom(r, firstCol_);
}

ACell* CellWalk::step() {
    if (done_ || !store_) {
        current_ = nullptr;
        return nullptr;
    }
    ++index_;
    if (store_->structureStamp() != stamp_) {
        current_ = relocate();
        return current_;
    }
    const _rowHeader& header = store_->rowAt(static_cast<int>(row_));
    if (cell_ + 1 < header.cells.size() && colOfAddress(header.cells[cell_ + 1].address) <= lastCol_) {
        ++cell_;
        current_ = &store_->rowAt(static_cast<int>(row_)).cells[cell_];
        atCol_ = colOfAddress(current_->address);
        return current_;
    }
    // The next row's first cell, when it lies in the range, needs no search:
    // the common case of a column or a block of filled cells.
    const std::size_t nextRow = row_ + 1;
    if (nextRow < static_cast<std::size_t>(store_->rowCount())) {
        _rowHeader& following = store_->rowAt(static_cast<int>(nextRow));
        if (static_cast<std::uint32_t>(following.row) <= lastRow_ && !following.cells.empty()) {
            const std::uint32_t column = colOfAddress(following.cells[0].address);
            if (column >= firstCol_ && column <= lastCol_) {
                row_ = nextRow;
                cell_ = 0;
                atRow_ = static_cast<std::uint32_t>(following.row);
                atCol_ = column;
                current_ = &following.cells[0];
                return current_;
            }
        }
    }
    current_ = settleFrom(nextRow, firstCol_);
    return current_;
}

}  // namespace vorn
