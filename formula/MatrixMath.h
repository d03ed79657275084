#pragma once
// A dense matrix of doubles, row after row (element (r, c) at
// data[r * columns + c]), behind the regression, inversion and product that
// the cell store writes into ranges. Set up by init, torn down by free; the
// storage is owned. Operations report a status: kMatrixOk, kMatrixBadSize
// when the sizes do not fit the operation, kMatrixSingular when a row is all
// zeros or a pivot is exactly zero (there is no tolerance, and nothing tests
// for overflow or not-a-number values).

namespace vorn {

inline constexpr int kMatrixOk = 0;
inline constexpr int kMatrixBadSize = 3;
inline constexpr int kMatrixSingular = 4;

class MatrixMath {
public:
    int columns = 0;
    int rows = 0;
    double* data = nullptr;

    // rows x columns elements, all 0.0.
    void init(int rowCount, int columnCount);
    // Frees the elements; rows, columns and the pointer become 0.
    void free();

    double at(int row, int column) const { return data[index(row, column)]; }
    void set(double value, int row, int column) { data[index(row, column)] = value; }

    // Copies every element into target's storage: kMatrixBadSize unless
    // both have the same sizes.
    int copyTo(MatrixMath& target) const;
    // Replaces the matrix by its transpose.
    void transpose();
    // This matrix A becomes A x b: kMatrixBadSize unless A's columns equal
    // b's rows, and then both stay as they were.
    int multiplyBy(const MatrixMath& b);
    // Crout's decomposition with implicit scaled partial pivoting, in place:
    // L below the diagonal (unit diagonal implied), U on and above it.
    // permutation receives the pivot row of each column (one int a row),
    // parity +1.0 or -1.0 for an even or odd number of row swaps. Ties of
    // the pivot test go to the lowest row.
    int luDecompose(int* permutation, double& parity);
    // Solves A x = b with the decomposed matrix; b is replaced by x.
    void luBackSub(const int* permutation, double* b) const;
    // Replaces the matrix by its inverse; a singular matrix is left partly
    // decomposed.
    int invert();
    // The determinant; the matrix is left decomposed.
    int determinant(double& result);
    // Least squares with this matrix as X (n x p): y (n x k) becomes the p x
    // k coefficients (XtX)^-1 XtY. y is unchanged on failure.
    int regress(MatrixMath& y) const;
    // Each element as "%.2f\t", a newline after each row and one at the end,
    // on standard output.
    void print() const;

private:
    long index(int row, int column) const { return static_cast<long>(row) * columns + column; }
};

}  // namespace vorn
