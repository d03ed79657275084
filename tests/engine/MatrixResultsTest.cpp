// Regression, inversion and product of ranges written into cells.

#include "SheetTestSupport.h"

#include <cmath>

namespace vorn {

namespace {

struct MatrixResults : SheetFixture {
    // Writes to the cell store directly, without going through an entry, as these tests need plain
    // input numbers and no recalculation.
    void putNumbers(std::initializer_list<std::pair<const char*, double>> numbers) {
        for (const auto& [at, n] : numbers) sheet.cells.setCellToNumber(ref(at), n);
    }
};

TEST_F(MatrixResults, InversionWritesTheInverseClippedToTheOutput) {
    // The determinant is 4 * 6 - 7 * 2 = 10, so the inverse is 6, -7, -2, 4 divided by 10. The
    // output D1:F3 is larger than the 2 by 2 result, and the cells beyond it must not even be
    // created.
    putNumbers({{"A1", 4}, {"B1", 7}, {"A2", 2}, {"B2", 6}});
    ASSERT_EQ(sheet.doInvert(ref("A1"), ref("B2"), ref("D1"), ref("F3"), 1), 0);
    EXPECT_NEAR(number("D1"), 0.6, 1e-12);
    EXPECT_NEAR(number("E1"), -0.7, 1e-12);
    EXPECT_NEAR(number("D2"), -0.2, 1e-12);
    EXPECT_NEAR(number("E2"), 0.4, 1e-12);
    EXPECT_EQ(cell("F1"), nullptr);
    EXPECT_EQ(cell("D3"), nullptr);
    ASSERT_EQ(sheet.doInvert(ref("A1"), ref("B2"), ref("H1"), ref("H1"), 1), 0);
    EXPECT_NEAR(number("H1"), 0.6, 1e-12);
    EXPECT_EQ(cell("I1"), nullptr);
}

TEST_F(MatrixResults, AFailureWritesNothing) {
    // The second row is twice the first, so the determinant is 0 and there is no inverse. The 9 in
    // D1 stands in the output range to show that a failure leaves existing cells alone.
    putNumbers({{"A1", 1}, {"B1", 2}, {"A2", 2}, {"B2", 4}, {"D1", 9}});
    EXPECT_EQ(sheet.doInvert(ref("A1"), ref("B2"), ref("D1"), ref("E2"), 1), -1);
    EXPECT_EQ(number("D1"), 9.0);
    EXPECT_EQ(cell("E2"), nullptr);
    // Not square, and far too large to be read at all.
    EXPECT_EQ(sheet.doInvert(ref("A1"), ref("C2"), ref("D1"), ref("E2"), 1), -1);
    EXPECT_EQ(sheet.cells.doInvert(ref("A1"), makeAddress(maxCoord, 1), ref("D1"), ref("E2")), -1);
    EXPECT_EQ(sheet.cells.doRegression(ref("A1"), makeAddress(maxCoord, 0), ref("B1"), makeAddress(maxCoord, 1),
                                       ref("D1"), ref("D3")),
              -1);
    // The same singular matrix can still be multiplied: 1 * 1 + 2 * 2 = 5 and 2 * 1 + 4 * 2 = 10.
    EXPECT_EQ(sheet.doMultiply(ref("A1"), ref("B2"), ref("A1"), ref("A2"), ref("G1"), ref("H2"), 1), 0);
    EXPECT_EQ(number("G1"), 5.0);
    EXPECT_EQ(number("G2"), 10.0);
    // Two columns on the left against three rows on the right do not fit, so nothing may be
    // written.
    EXPECT_EQ(sheet.doMultiply(ref("A1"), ref("B2"), ref("A1"), ref("A3"), ref("J1"), ref("K2"), 1), -1);
    EXPECT_EQ(cell("J1"), nullptr);
}

TEST_F(MatrixResults, RegressionWritesInterceptThenSlopes) {
    // y = 1 + 2 x1 - 3 x2; a text in the data counts as 0.
    const double x1[] = {1, 2, 3, 4, 5, 0};
    const double x2[] = {2, 1, 4, 3, 6, 1};
    for (int r = 0; r < 6; ++r) {
        const auto row = static_cast<std::uint32_t>(r);
        sheet.cells.setCellToNumber(makeAddress(row, 0), x1[r]);
        sheet.cells.setCellToNumber(makeAddress(row, 1), x2[r]);
        sheet.cells.setCellToNumber(makeAddress(row, 2), 1 + 2 * x1[r] - 3 * x2[r]);
    }
    // Replaces the 0 in A6 by a text. The y of that row was worked out with x1 = 0, as 1 - 3 = -2,
    // so the fit stays exact only if the text is read as 0.
    put("A6", "none");
    ASSERT_EQ(sheet.doRegression(ref("A1"), ref("B6"), ref("C1"), ref("C6"), ref("D1"), ref("D6"), 1), 0);
    EXPECT_NEAR(number("D1"), 1.0, 1e-9);
    EXPECT_NEAR(number("D2"), 2.0, 1e-9);
    EXPECT_NEAR(number("D3"), -3.0, 1e-9);
    EXPECT_EQ(cell("D4"), nullptr);
    // The output's rows bound what is written.
    ASSERT_EQ(sheet.doRegression(ref("A1"), ref("B6"), ref("C1"), ref("C6"), ref("F1"), ref("G2"), 1), 0);
    EXPECT_NEAR(number("F2"), 2.0, 1e-9);
    EXPECT_EQ(cell("F3"), nullptr);
    EXPECT_EQ(cell("G1"), nullptr);
}

}  // namespace

}  // namespace vorn
