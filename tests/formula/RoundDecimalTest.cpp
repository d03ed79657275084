#include "formula/RoundDecimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorn {

namespace {

struct RoundCase {
    double value;
    double places;
    double expected;
};

}  // namespace

TEST(RoundDecimal, RoundsTheDecimalDigitsHalvesAwayFromZero) {
    const RoundCase cases[] = {
        {1.125, 2, 1.13},       {-1.125, 2, -1.13},   {2.5, 0, 3},
        {-2.5, 0, -3},          {1234, -2, 1200},     {1250, -2, 1300},
        {49, -2, 0},            {50, -2, 100},        {0.004, 2, 0},
        {0.005, 2, 0.01},       {-0.005, 2, -0.01},   {999.5, 0, 1000},
        {9.995, 2, 10},         {1.2345, 10, 1.2345}, {123456789.123, -20, 0},
        // Values whose binary neighbour lies just below the half.
        {1.005, 2, 1.01},       {2.675, 2, 2.68},     {0.285, 2, 0.29},
        {1.0000000000000002, 15, 1},
        // A count of places with a fraction scales by 10^places.
        {1.26, 0.5, std::round(1.26 * std::pow(10.0, 0.5)) / std::pow(10.0, 0.5)},
    };
    for (const RoundCase& c : cases) {
        EXPECT_EQ(roundDecimal(c.value, c.places), c.expected) << c.value << " to " << c.places;
    }
}

TEST(RoundDecimal, ExtremeCountsAndValuesStayNumbers) {
    const double big = std::numeric_limits<double>::max();
    EXPECT_EQ(roundDecimal(1.5, 400), 1.5);
    EXPECT_EQ(roundDecimal(1.5, 1e300), 1.5);
    EXPECT_EQ(roundDecimal(1.5, -1e300), 0.0);
    EXPECT_EQ(roundDecimal(big, 2), big);
    // Rounding the largest double up past the range keeps the value.
    EXPECT_EQ(roundDecimal(big, -308), big);
    EXPECT_EQ(roundDecimal(5e-324, 323), 1e-323);
    EXPECT_EQ(roundDecimal(0.0, 2), 0.0);
    EXPECT_TRUE(std::isnan(roundDecimal(std::nan(""), 2)));
    EXPECT_EQ(roundDecimal(2.5, std::nan("")), 2.5);
    EXPECT_EQ(roundDecimal(INFINITY, 2), INFINITY);
}

}  // namespace vorn
