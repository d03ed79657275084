// Regression, inversion and multiplication of matrices read from ranges of
// the store, with the result written into a range.

#include "engine/Cells.h"
#include "formula/MatrixMath.h"

#include <algorithm>

namespace vorn {

namespace {

// Holds a rectangle with both corners included, whichever two opposite corners it is given.
// Corners at row 5, column 1 and row 2, column 3 give top 2, left 1, bottom 5, right 3, so 4 rows
// and 3 columns.
struct Block {
    std::uint32_t top = 0, left = 0, bottom = 0, right = 0;

    Block(CellAddress a, CellAddress b)
        : top(std::min(rowOfAddress(a), rowOfAddress(b))),
          left(std::min(colOfAddress(a), colOfAddress(b))),
          bottom(std::max(rowOfAddress(a), rowOfAddress(b))),
          right(std::max(colOfAddress(a), colOfAddress(b))) {}

    // Widened before the subtraction, so the count and the products made from it are not worked
    // out in 32 bits.
    long long rows() const { return static_cast<long long>(bottom) - top + 1; }
    long long columns() const { return static_cast<long long>(right) - left + 1; }
    bool holds(CellAddress a) const {
        const std::uint32_t r = rowOfAddress(a), c = colOfAddress(a);
        return r >= top && r <= bottom && c >= left && c <= right;
    }
    CellAddress first() const { return makeAddress(top, left); }
    CellAddress last() const { return makeAddress(bottom, right); }
};

// Callers test this before init, so an oversized range is refused before a matrix is set up for
// it.
bool fits(long long rows, long long columns) { return rows * columns <= Cells::kMaxMatrixElements; }

// The number of each existing cell of the block (a stale formula worked out
// first) at its place, shifted right by firstColumn; skip leaves cells out.
template <class Skip>
void readNumbers(Cells& cells, const Block& block, MatrixMath& m, int firstColumn, Skip skip) {
    CellWalk walk;
    cells.walkRange(block.first(), block.last(), 0, walk);
    // One Value serves the whole walk, so it is freed before each reuse and once more after the
    // loop.
    Value v;
    for (ACell* cell = walk.current(); cell; cell = walk.next()) {
        if (skip(cell->address)) continue;
        double number = 0.0;
        // The stored number is taken directly only when it is current: a plain number, or a
        // formula already evaluated. Anything else goes through getValue.
        if (cell->value().type == kValueNumber && (!cell->hasFormula() || cell->recalc() == kRecalcDone)) {
            number = cell->value().number;
        } else {
            v.free();
            int err = 0;
            cell->getValue(v, err, &cells);
            // A cell that gives no number sets nothing, so its element keeps what the matrix held
            // before, just as for a cell that does not exist.
            if (v.type != kValueNumber) continue;
            number = v.number;
        }
        // Positions are relative to the block: with top 5, left 3 and firstColumn 1, the cell at
        // row 7, column 4 lands at row 2, column 2.
        m.set(number, static_cast<int>(rowOfAddress(cell->address) - block.top),
              static_cast<int>(colOfAddress(cell->address) - block.left) + firstColumn);
    }
    v.free();
}

void readNumbers(Cells& cells, const Block& block, MatrixMath& m) {
    readNumbers(cells, block, m, 0, [](CellAddress) { return false; });
}

// Writes only where the matrix and the output block overlap. A 3 by 3 result sent to a block of 2
// rows and 5 columns fills 2 rows and 3 columns; the rest of the block is left untouched.
void writeNumbers(Cells& cells, const MatrixMath& m, const Block& out, long long columns) {
    const long long rows = std::min<long long>(m.rows, out.rows());
    columns = std::min<long long>(columns, out.columns());
    for (long long r = 0; r < rows; ++r)
        for (long long c = 0; c < columns; ++c)
            cells.setCellToNumber(makeAddress(out.top + static_cast<std::uint32_t>(r),
                                              out.left + static_cast<std::uint32_t>(c)),
                                  m.at(static_cast<int>(r), static_cast<int>(c)));
}

// Frees the matrices however the operation ends.
struct Matrices {
    MatrixMath a, b;
    ~Matrices() {
        a.free();
        b.free();
    }
};

}  // namespace

// Returns 0 on success and -1 otherwise. The input is read in full before anything is written, so
// the output may overlap it, and a failed inversion leaves the output as it was.
int Cells::doInvert(CellAddress s1, CellAddress s2, CellAddress d1, CellAddress d2) {
    if (s1.isNone() || s2.isNone() || d1.isNone() || d2.isNone()) return -1;
    const Block in(s1, s2), out(d1, d2);
    if (!fits(in.rows(), in.columns())) return -1;
    Matrices m;
    m.a.init(static_cast<int>(in.rows()), static_cast<int>(in.columns()));
    readNumbers(*this, in, m.a);
    if (m.a.invert() != kMatrixOk) return -1;
    writeNumbers(*this, m.a, out, m.a.columns);
    return 0;
}

int Cells::doMultiply(CellAddress a1, CellAddress a2, CellAddress b1, CellAddress b2, CellAddress o1,
                      CellAddress o2) {
    if (a1.isNone() || a2.isNone() || b1.isNone() || b2.isNone() || o1.isNone() || o2.isNone()) return -1;
    const Block a(a1, a2), b(b1, b2), out(o1, o2);
    // The product is as tall as the first matrix and as wide as the second, so it needs its own
    // test: 1000 by 1 times 1 by 1000 has small operands but 1,000,000 elements.
    if (!fits(a.rows(), a.columns()) || !fits(b.rows(), b.columns()) || !fits(a.rows(), b.columns()))
        return -1;
    Matrices m;
    m.a.init(static_cast<int>(a.rows()), static_cast<int>(a.columns()));
    m.b.init(static_cast<int>(b.rows()), static_cast<int>(b.columns()));
    readNumbers(*this, a, m.a);
    readNumbers(*this, b, m.b);
    // The product replaces the contents of m.a, which is why m.a is what gets written.
    if (m.a.multiplyBy(m.b) != kMatrixOk) return -1;
    writeNumbers(*this, m.a, out, m.a.columns);
    return 0;
}

int Cells::doRegression(CellAddress x1, CellAddress x2, CellAddress y1, CellAddress y2, CellAddress o1,
                        CellAddress o2) {
    if (x1.isNone() || x2.isNone() || y1.isNone() || y2.isNone() || o1.isNone() || o2.isNone()) return -1;
    const Block x(x1, x2), y(y1, y2), out(o1, o2);
    // The extra column counts the ones added in front of the x values.
    if (!fits(x.rows(), x.columns() + 1) || !fits(y.rows(), 1)) return -1;
    Matrices m;
    m.a.init(static_cast<int>(x.rows()), static_cast<int>(x.columns()) + 1);
    // Column 0 of ones gives the fit its constant term. The x values are then read one column to
    // the right so they do not overwrite it.
    for (int r = 0; r < m.a.rows; ++r) m.a.set(1.0, r, 0);
    readNumbers(*this, x, m.a, 1, [](CellAddress) { return false; });
    m.b.init(static_cast<int>(y.rows()), 1);
    // Only the leftmost column of the y range is used, however wide the range is.
    const Block yColumn(makeAddress(y.top, y.left), makeAddress(y.bottom, y.left));
    // Where the ranges overlap, a cell already read as x is not read again as y.
    readNumbers(*this, yColumn, m.b, 0, [&x](CellAddress at) { return x.holds(at); });
    if (m.a.regress(m.b) != kMatrixOk) return -1;
    // The results are taken from m.b, one below the other, so only the first column of the output
    // is filled.
    writeNumbers(*this, m.b, out, 1);
    return 0;
}

}  // namespace vorn
