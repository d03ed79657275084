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
    chunkRows_ = nullptr;
    if (!store) return;

    firstRow_ = std::min(rowOfAddress(start), rowOfAddress(end));
    lastRow_ = std::max(rowOfAddress(start), rowOfAddress(end));
    firstCol_ = std::min(colOfAddress(start), colOfAddress(end));
    lastCol_ = std::max(colOfAddress(start), colOfAddress(end));
    stamp_ = store->structureStamp();

    // Only the rows that exist in the range are looked at, each with two
    // binary searches, so a sparse sheet of any size is counted at once.
    // A walk that only visits skips the count: it would be a second pass.
    const RowTable& rows = store->rows();
    const RowPos from = rows.lowerBound(firstRow_);
    if (!countCells) count_ = -1;
    for (RowPos p = from; countCells && !rows.isEnd(p); p = rows.next(p)) {
        const _rowHeader& header = rows.at(p);
        if (static_cast<std::uint32_t>(header.row) > lastRow_) break;
        // Columns are at most maxCoord, so lastCol_ + 1 cannot wrap.
        count_ += static_cast<int>(firstCellFrom(header, lastCol_ + 1) - firstCellFrom(header, firstCol_));
    }
    done_ = false;
    current_ = settleFrom(from.chunk, from.offset, firstCol_);
}

void CellWalk::enterChunk(std::size_t chunk, bool fromElsewhere) {
    RowTable& rows = store_->rows();
    chunk_ = chunk;
    chunkRows_ = rows.chunk(chunk).data();
    chunkSize_ = rows.chunk(chunk).size();
    const bool last = chunk + 1 >= rows.chunkCount();
    nextChunkRows_ = last ? nullptr : rows.chunk(chunk + 1).data();
    nextChunkSize_ = last ? 0 : rows.chunk(chunk + 1).size();
    // Coming down from the chunk before, the inline step has asked for
    // these rows already.
    if (!fromElsewhere) return;
    const std::size_t ahead = std::min(chunkSize_, kWalkPrefetchRows);
    for (std::size_t r = 0; r < ahead; ++r)
        if (const auto* cells = reinterpret_cast<const char*>(chunkRows_[r].cells.data())) __builtin_prefetch(cells);
}

// The first cell of the range at the row position (chunk, rowInChunk) or
// after it, starting at firstColumn in that first row.
ACell* CellWalk::settleFrom(std::size_t chunk, std::size_t rowInChunk, std::uint32_t firstColumn) {
    RowTable& rows = store_->rows();
    std::uint32_t column = std::max(firstColumn, firstCol_);
    for (RowPos p{chunk, rowInChunk}; !rows.isEnd(p); p = rows.next(p), column = firstCol_) {
        _rowHeader& header = rows.at(p);
        if (static_cast<std::uint32_t>(header.row) > lastRow_) break;
        if (static_cast<std::uint32_t>(header.row) < firstRow_) continue;
        const std::size_t c = firstCellFrom(header, column);
        if (c < header.cells.size() && colOfAddress(header.cells[c].address) <= lastCol_) {
            if (p.chunk != chunk_ || !chunkRows_) enterChunk(p.chunk, true);
            row_ = p.offset;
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
    // The chunk may have moved: settleFrom takes it afresh.
    chunkRows_ = nullptr;
    const RowTable& rows = store_->rows();
    const RowPos p = rows.lowerBound(atRow_);
    if (!rows.isEnd(p) && static_cast<std::uint32_t>(rows.at(p).row) == atRow_) {
        if (atCol_ < lastCol_) return settleFrom(p.chunk, p.offset, atCol_ + 1);
        const RowPos after = rows.next(p);
        return settleFrom(after.chunk, after.offset, firstCol_);
    }
    return settleFrom(p.chunk, p.offset, firstCol_);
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
    _rowHeader& header = chunkRows_[row_];
    if (cell_ + 1 < header.cells.size() && colOfAddress(header.cells[cell_ + 1].address) <= lastCol_) {
        ++cell_;
        current_ = &header.cells[cell_];
        atCol_ = colOfAddress(current_->address);
        return current_;
    }
    // The next row's first cell, when it lies in the range, needs no search:
    // the common case of a column or a block of filled cells.
    const RowPos following = store_->rows().next(RowPos{chunk_, row_});
    if (!store_->rows().isEnd(following)) {
        _rowHeader& next = store_->rows().at(following);
        if (static_cast<std::uint32_t>(next.row) <= lastRow_ && !next.cells.empty()) {
            const std::uint32_t column = colOfAddress(next.cells[0].address);
            if (column >= firstCol_ && column <= lastCol_) {
                if (following.chunk != chunk_) enterChunk(following.chunk, false);
                row_ = following.offset;
                cell_ = 0;
                atRow_ = static_cast<std::uint32_t>(next.row);
                atCol_ = column;
                current_ = &next.cells[0];
                return current_;
            }
        }
    }
    current_ = settleFrom(following.chunk, following.offset, firstCol_);
    return current_;
}

}  // namespace vorn
