/*
 * Checks matrix arithmetic on small matrices whose results can be worked out by hand. The
 * operations write their result into the matrix they are called on, except that determinant fills
 * a variable and regress puts its coefficients into the right-hand side. Each reports a status
 * where sizes or singular input can stop it, and several tests also pin what a refused call leaves
 * unchanged.
 */
#include "formula/MatrixMath.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace vorn {

namespace {

// Owns the storage of one MatrixMath from init to free. Values are given row by row: with 3
// columns, the fifth value (i = 4) goes to row 1, column 1.
struct Matrix {
    MatrixMath m;
    Matrix(int rows, int columns, std::initializer_list<double> values) {
        m.init(rows, columns);
        int i = 0;
        for (double v : values) {
            m.set(v, i / columns, i % columns);
            ++i;
        }
    }
    ~Matrix() { m.free(); }
    std::vector<double> elements() const { return {m.data, m.data + m.rows * m.columns}; }
};

void expectNear(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << "element " << i;
}

TEST(MatrixMath, MultiplyChecksSizesAndLeavesBothOnMismatch) {
    Matrix a(2, 3, {1, 2, 3, 4, 5, 6});
    Matrix b(3, 2, {7, 8, 9, 10, 11, 12});
    Matrix square(2, 2, {1, 0, 0, 1});
    EXPECT_EQ(a.m.multiplyBy(square.m), kMatrixBadSize);
    EXPECT_EQ(a.elements(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(a.m.multiplyBy(b.m), kMatrixOk);
    EXPECT_EQ(a.m.rows, 2);
    EXPECT_EQ(a.m.columns, 2);
    // The first element is 1*7 + 2*9 + 3*11 = 58, and the 2x3 matrix has become 2x2.
    EXPECT_EQ(a.elements(), (std::vector<double>{58, 64, 139, 154}));
}

TEST(MatrixMath, InvertsOrReportsSingularAndBadSizes) {
    Matrix a(2, 2, {4, 7, 2, 6});
    ASSERT_EQ(a.m.invert(), kMatrixOk);
    // The determinant is 4*6 - 7*2 = 10, so the inverse is {6, -7, -2, 4} divided by 10.
    expectNear(a.elements(), {0.6, -0.7, -0.2, 0.4});

    Matrix singular(2, 2, {1, 2, 2, 4});
    EXPECT_EQ(singular.m.invert(), kMatrixSingular);
    Matrix zeroRow(3, 3, {1, 2, 3, 0, 0, 0, 4, 5, 7});
    EXPECT_EQ(zeroRow.m.invert(), kMatrixSingular);
    // The all-zero row is found before any elimination changes the matrix.
    EXPECT_EQ(zeroRow.elements(), (std::vector<double>{1, 2, 3, 0, 0, 0, 4, 5, 7}));
    Matrix wide(2, 3, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(wide.m.invert(), kMatrixBadSize);
}

TEST(MatrixMath, InverseOfALargerMatrixTimesItselfIsTheIdentity) {
    const int n = 6;
    MatrixMath a, copy;
    a.init(n, n);
    copy.init(n, n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) a.set(r == c ? n + 1.0 : 1.0 / (r + c + 1), r, c);
    // The copy must be taken before invert overwrites the matrix, since the product needs the
    // original values.
    a.copyTo(copy);
    ASSERT_EQ(a.invert(), kMatrixOk);
    ASSERT_EQ(a.multiplyBy(copy), kMatrixOk);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) EXPECT_NEAR(a.at(r, c), r == c ? 1.0 : 0.0, 1e-12);
    a.free();
    copy.free();
}

TEST(MatrixMath, DeterminantCountsRowSwaps) {
    struct Case {
        std::initializer_list<double> values;
        double want;
    };
    // The first matrix has a zero in its top left corner, so elimination has to swap the rows,
    // which turns the sign to -1.
    for (const Case& c : {Case{{0, 1, 1, 0}, -1.0}, Case{{4, 7, 2, 6}, 10.0}, Case{{2, 0, 0, 3}, 6.0}}) {
        Matrix m(2, 2, c.values);
        double d = 0.0;
        ASSERT_EQ(m.m.determinant(d), kMatrixOk);
        EXPECT_NEAR(d, c.want, 1e-12);
    }
    Matrix singular(2, 2, {1, 2, 2, 4});
    double d = 42.0;
    EXPECT_EQ(singular.m.determinant(d), kMatrixSingular);
    // A singular matrix leaves the caller's variable alone.
    EXPECT_EQ(d, 42.0);
}

TEST(MatrixMath, RegressionGivesInterceptFirst) {
    Matrix x(3, 2, {1, 1, 1, 2, 1, 3});
    Matrix y(3, 1, {3, 5, 7});
    ASSERT_EQ(x.m.regress(y.m), kMatrixOk);
    // y goes in as three observations and comes out as two coefficients: 1 + 2*x gives 3, 5, 7 for
    // x = 1, 2, 3.
    EXPECT_EQ(y.m.rows, 2);
    expectNear(y.elements(), {1, 2});

    Matrix shortY(2, 1, {3, 5});
    EXPECT_EQ(x.m.regress(shortY.m), kMatrixBadSize);
    // Two equal columns: the fit has no single answer, and y stays.
    Matrix twin(3, 2, {1, 1, 1, 1, 1, 1});
    Matrix kept(3, 1, {3, 5, 7});
    EXPECT_EQ(twin.m.regress(kept.m), kMatrixSingular);
    EXPECT_EQ(kept.elements(), (std::vector<double>{3, 5, 7}));
}

TEST(MatrixMath, TransposeSwapsRowsAndColumns) {
    Matrix a(2, 3, {1, 2, 3, 4, 5, 6});
    a.m.transpose();
    EXPECT_EQ(a.m.rows, 3);
    EXPECT_EQ(a.m.columns, 2);
    EXPECT_EQ(a.elements(), (std::vector<double>{1, 4, 2, 5, 3, 6}));
}

}  // namespace

}  // namespace vorn
