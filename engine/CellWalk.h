#pragma once
// A walk over the existing cells of a range of one store, row by row and
// column by column, ascending. Each walk keeps its own position, so walks
// nest: a formula evaluated during a walk may walk the same sheet.
//
// The walk holds its place in the store's row table (chunk, row in the
// chunk, cell in the row), not a list of pointers made in advance. When cells are created or deleted on the store during the walk
// it finds its place again by address, so it never hands out a cell that
// has gone and never gives a cell twice. A cell pointer it gives holds, as
// every cell pointer does, until the next creation or deletion in that row.

#include "engine/CellAddress.h"

#include <cstddef>
#include <cstdint>

namespace vorn {

class ACell;
class Cells;
struct _rowHeader;

class CellWalk {
public:
    // The store whose cells are walked (this sheet's or the keyed sheet's);
    // null when the key named no sheet.
    Cells* cells() const { return store_; }
    // The number of cells in the range when the walk began; -1 for a walk
    // begun without counting.
    int count() const { return count_; }
    // The position of the current cell, from 0.
    int index() const { return index_; }
    // The current cell, null before the first and after the last.
    ACell* current() const { return current_; }
    // Moves on: the next cell, or null after the last. The step to the next
    // cell of the row or to the first cell of the next row is inline (at the
    // end of Cells.h): a long range takes it for nearly every cell.
    inline ACell* next();

private:
    friend class Cells;

    void begin(Cells* store, CellAddress start, CellAddress end, bool countCells = true);
    ACell* settleFrom(std::size_t chunk, std::size_t rowInChunk, std::uint32_t firstColumn);
    // Makes the chunk the walk's current one; a walk that arrives there from
    // somewhere else than the end of the chunk before asks for its first
    // rows' cells at once.
    void enterChunk(std::size_t chunk, bool fromElsewhere);
    ACell* relocate();
    // next() past what the inline step covers.
    ACell* step();

    Cells* store_ = nullptr;
    std::uint32_t firstRow_ = 0;
    std::uint32_t lastRow_ = 0;
    std::uint32_t firstCol_ = 0;
    std::uint32_t lastCol_ = 0;
    // The current cell's chunk of row headers, the chunk's headers (valid
    // while the store's structure stamp is unchanged) and their number, the
    // row header in the chunk and the cell in the row.
    std::size_t chunk_ = 0;
    _rowHeader* chunkRows_ = nullptr;
    std::size_t chunkSize_ = 0;
    // The following chunk's headers and number (null and 0 after the last),
    // so that the cells some rows ahead are asked for across the boundary.
    _rowHeader* nextChunkRows_ = nullptr;
    std::size_t nextChunkSize_ = 0;
    std::size_t row_ = 0;
    std::size_t cell_ = 0;
    std::uint64_t stamp_ = 0;
    ACell* current_ = nullptr;
    std::uint32_t atRow_ = 0;
    std::uint32_t atCol_ = 0;
    int count_ = 0;
    int index_ = 0;
    bool done_ = true;
};

}  // namespace vorn
