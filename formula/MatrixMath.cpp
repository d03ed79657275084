/*
 * Does dense matrix arithmetic on one heap block per matrix, with LU decomposition at the centre:
 * invert and determinant first decompose in place, and invert then solves for one unit column at a
 * time. regress chains transpose, multiplyBy and invert on working copies. Results that cannot be
 * built in place go to a new block, which replaces the old one once that has been read to the end.
 * luBackSub relies on the factors and the permutation that a successful luDecompose left.
 */
#include "formula/MatrixMath.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace vorn {

namespace {

// Null when either size is 0. The sizes are widened before they are multiplied, so the count does
// not overflow int.
double* newElements(int rows, int columns) {
    const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    return count ? new double[count]() : nullptr;
}

}  // namespace

// Negative sizes count as 0. The old pointer is overwritten, not freed, so a matrix in use needs
// free first.
void MatrixMath::init(int rowCount, int columnCount) {
    rows = rowCount > 0 ? rowCount : 0;
    columns = columnCount > 0 ? columnCount : 0;
    data = newElements(rows, columns);
}

void MatrixMath::free() {
    delete[] data;
    data = nullptr;
    rows = 0;
    columns = 0;
}

int MatrixMath::copyTo(MatrixMath& target) const {
    if (target.rows != rows || target.columns != columns) return kMatrixBadSize;
    if (data) std::memcpy(target.data, data, sizeof(double) * static_cast<std::size_t>(rows) * columns);
    return kMatrixOk;
}

void MatrixMath::transpose() {
    double* turned = newElements(columns, rows);
    // index still works with the old columns here, so the sizes are swapped last. In a 2 x 3
    // matrix, element (0, 1) moves from position 1 to 1 * 2 + 0 = 2.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) turned[static_cast<long>(c) * rows + r] = data[index(r, c)];
    delete[] data;
    data = turned;
    std::swap(rows, columns);
}

int MatrixMath::multiplyBy(const MatrixMath& b) {
    if (columns != b.rows) return kMatrixBadSize;
    const int n = b.columns;
    double* product = newElements(rows, n);
    for (int i = 0; i < rows; ++i) {
        const double* aRow = data + index(i, 0);
        for (int j = 0; j < n; ++j) {
            double sum = 0.0;
            for (int k = 0; k < columns; ++k) sum += aRow[k] * b.data[static_cast<long>(k) * n + j];
            product[static_cast<long>(i) * n + j] = sum;
        }
    }
    delete[] data;
    data = product;
    columns = n;
    return kMatrixOk;
}

int MatrixMath::luDecompose(int* permutation, double& parity) {
    if (rows != columns) return kMatrixBadSize;
    const int n = rows;
    std::vector<double> scale(static_cast<std::size_t>(n));
    parity = 1.0;
    for (int i = 0; i < n; ++i) {
        double big = 0.0;
        for (int j = 0; j < n; ++j)
            if (std::fabs(at(i, j)) > big) big = std::fabs(at(i, j));
        // A row of zeros has no largest element to scale by, and 1.0 / big would divide by zero.
        if (big == 0.0) return kMatrixSingular;
        scale[static_cast<std::size_t>(i)] = 1.0 / big;
    }
    double* a = data;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < j; ++i) {
            double sum = a[index(i, j)];
            for (int k = 0; k < i; ++k) sum -= a[index(i, k)] * a[index(k, j)];
            a[index(i, j)] = sum;
        }
        double big = 0.0;
        int pivot = j;
        for (int i = j; i < n; ++i) {
            double sum = a[index(i, j)];
            for (int k = 0; k < j; ++k) sum -= a[index(i, k)] * a[index(k, j)];
            a[index(i, j)] = sum;
            // Pivots are compared relative to the largest element of their original row. With rows
            // (2, 1) and (4, 6) the merits in column 0 are 2/2 = 1 and 4/6, so the 2 is chosen
            // although 4 is larger.
            const double merit = scale[static_cast<std::size_t>(i)] * std::fabs(sum);
            if (merit >= big) {
                big = merit;
                pivot = i;
            }
        }
        if (pivot != j) {
            for (int k = 0; k < n; ++k) std::swap(a[index(pivot, k)], a[index(j, k)]);
            parity = -parity;
            // Row j is finished after this step, so only the row moved down to the pivot's place
            // still needs its scale.
            scale[static_cast<std::size_t>(pivot)] = scale[static_cast<std::size_t>(j)];
        }
        permutation[j] = pivot;
        if (a[index(j, j)] == 0.0) return kMatrixSingular;
        if (j != n - 1) {
            // Dividing by the pivot turns the sums below the diagonal into the multipliers of L.
            const double inverse = 1.0 / a[index(j, j)];
            for (int i = j + 1; i < n; ++i) a[index(i, j)] *= inverse;
        }
    }
    return kMatrixOk;
}

void MatrixMath::luBackSub(const int* permutation, double* b) const {
    const int n = rows;
    // Index of the first non-zero right-hand value, -1 until one is found; the terms before it are
    // zero and are skipped, which shortens the work for unit columns.
    int first = -1;
    for (int i = 0; i < n; ++i) {
        const int p = permutation[i];
        double sum = b[p];
        // Replays the row swaps in the order they were made, while the forward substitution runs.
        b[p] = b[i];
        if (first >= 0) {
            const double* row = data + index(i, 0);
            for (int j = first; j < i; ++j) sum -= row[j] * b[j];
        } else if (sum != 0.0) {
            first = i;
        }
        b[i] = sum;
    }
    for (int i = n - 1; i >= 0; --i) {
        const double* row = data + index(i, 0);
        double sum = b[i];
        for (int j = i + 1; j < n; ++j) sum -= row[j] * b[j];
        b[i] = sum / row[i];
    }
}

int MatrixMath::invert() {
    if (rows != columns) return kMatrixBadSize;
    const int n = rows;
    std::vector<int> permutation(static_cast<std::size_t>(n));
    double parity = 1.0;
    const int status = luDecompose(permutation.data(), parity);
    if (status != kMatrixOk) return status;
    // The factors in data are read for every column, so the inverse needs a block of its own.
    double* result = newElements(n, n);
    std::vector<double> column(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        std::fill(column.begin(), column.end(), 0.0);
        column[static_cast<std::size_t>(j)] = 1.0;
        luBackSub(permutation.data(), column.data());
        for (int i = 0; i < n; ++i) result[index(i, j)] = column[static_cast<std::size_t>(i)];
    }
    delete[] data;
    data = result;
    return kMatrixOk;
}

int MatrixMath::determinant(double& result) {
    if (rows != columns) return kMatrixBadSize;
    std::vector<int> permutation(static_cast<std::size_t>(rows));
    double d = 1.0;
    // d comes back as the parity, so the product of the diagonal starts with the right sign: rows
    // (0, 2) and (4, 6) swap once and give -1 * 4 * 2 = -8.
    const int status = luDecompose(permutation.data(), d);
    if (status != kMatrixOk) return status;
    for (int i = 0; i < rows; ++i) d *= at(i, i);
    result = d;
    return kMatrixOk;
}

int MatrixMath::regress(MatrixMath& y) const {
    if (y.rows != rows) return kMatrixBadSize;
    MatrixMath xt;
    xt.init(rows, columns);
    copyTo(xt);
    xt.transpose();
    MatrixMath a;
    a.init(xt.rows, xt.columns);
    xt.copyTo(a);
    int status = a.multiplyBy(*this);
    if (status == kMatrixOk) status = a.invert();
    // From here xt holds XtY, and a holds the inverse of XtX.
    if (status == kMatrixOk) status = xt.multiplyBy(y);
    if (status == kMatrixOk) status = a.multiplyBy(xt);
    if (status == kMatrixOk) {
        y.free();
        y = a;
        // y has taken over the block by a plain pointer copy; without this, a.free() would delete
        // it under y.
        a.data = nullptr;
    }
    a.free();
    xt.free();
    return status;
}

void MatrixMath::print() const {
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) std::printf("%.2f\t", at(r, c));
        std::printf("\n");
    }
    std::printf("\n");
}

}  // namespace vorn
