#pragma once
// The working data of one painting pass: the rows and columns of the painted
// rectangle that have a size (hidden ones get no slot, so a rectangle over a
// million hidden rows costs no more memory than one over the rows shown),
// the cell of every slot with its cell and text rectangles, and the spill
// cells at both ends of each row. Built once per call of drawSheet and
// dropped when it returns.

#include "engine/ACell.h"
#include "engine/Geometry.h"

#include <cstdint>
#include <vector>

namespace vorn {

class Cells;

struct PaintLine {
    int number = 0;      // row or column number
    double start = 0.0;  // top of the row or left edge of the column
    double size = 0.0;   // never 0: hidden rows and columns are left out
};

struct PaintSlot {
    ACell* cell = nullptr;  // the blank cell for a visible slot without one; null for no spill cell
    VRect cellRect;
    VRect textRect;
    bool highlighted = false;
};

class SheetPainterLayout {
public:
    // Measures the rows and columns of the rectangle (one walk of each size
    // table), finds their cells and spill cells, works out spill counts
    // not yet known, and places every slot. blank stands in for missing cells.
    // pageOnly keeps to what a printed page owns: the rows and columns that
    // begin inside the rectangle before its closing grid line (its last
    // point at the bottom and the right), and no spill cells from outside.
    void build(const VRect& rect, Cells* cells, ACell* blank, CellAddress ul, CellAddress lr,
               bool pageOnly = false);

    int rowCount() const { return static_cast<int>(rows_.size()); }
    int columnCount() const { return static_cast<int>(columns_.size()); }
    const PaintLine& row(int i) const { return rows_[static_cast<std::size_t>(i)]; }
    const PaintLine& column(int j) const { return columns_[static_cast<std::size_t>(j)]; }
    // Slot 0 of a row is its left spill cell, 1..columnCount() the visible
    // columns, columnCount() + 1 the right spill cell.
    int stride() const { return columnCount() + 2; }
    PaintSlot& slot(int i, int j) { return slots_[static_cast<std::size_t>(i) * static_cast<std::size_t>(stride()) + static_cast<std::size_t>(j)]; }
    const PaintSlot& slot(int i, int j) const {
        return slots_[static_cast<std::size_t>(i) * static_cast<std::size_t>(stride()) + static_cast<std::size_t>(j)];
    }
    // The first and last column of the painted range, hidden or not.
    int firstColumnNumber() const { return firstCol_; }
    int lastColumnNumber() const { return lastCol_; }

private:
    void measure(const VRect& rect, Cells* cells, bool pageOnly);
    void findCells(Cells* cells, ACell* blank, bool withSpills);
    void placeSlots(Cells* cells, CellAddress ul, CellAddress lr);

    int firstCol_ = 0;
    int lastCol_ = 0;
    std::vector<PaintLine> rows_;
    std::vector<PaintLine> columns_;
    std::vector<PaintSlot> slots_;
};

// The cell that stands in for every slot without a cell of its own: no
// value, the store's default format (so its background and borders), no
// spill. It lives for one painting pass.
struct PainterBlankCell {
    explicit PainterBlankCell(Cells* cells);
    ~PainterBlankCell();
    PainterBlankCell(const PainterBlankCell&) = delete;
    PainterBlankCell& operator=(const PainterBlankCell&) = delete;
    ACell cell;
};

// Whether the cell holds no value (the store's mark of a record without one).
inline bool isEmptyCell(const ACell* cell) { return cell->hasEmptyValue(); }

// Spill counts, worked out first when not yet known.
void ensureBleed(ACell* cell, Cells* cells);

}  // namespace vorn
