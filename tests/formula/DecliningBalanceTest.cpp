#include "formula/DecliningBalance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace vorn {

namespace {

// Every period followed one by one, as the depreciation is defined.
double periodByPeriod(double cost, double salvage, double life, double periods, double factor) {
    double total = 0.0, d = 0.0, done = 0.0;
    for (; done < periods && total < cost - salvage; done += 1.0) {
        d = (cost - total) * factor / life;
        total += d;
    }
    if (total <= cost - salvage) return d;
    if (done < periods) return 0.0;
    return cost - salvage - (total - d);
}

}  // namespace

TEST(DecliningBalance, FollowsThePeriods) {
    EXPECT_DOUBLE_EQ(decliningBalance(1000, 100, 5, 1, 2), 400);
    EXPECT_DOUBLE_EQ(decliningBalance(1000, 100, 5, 2, 2), 240);
    EXPECT_DOUBLE_EQ(decliningBalance(1000, 100, 5, 0, 2), 0);
    // The fifth period would cross the salvage line and is cut to it; after
    // the line is reached nothing is left.
    EXPECT_NEAR(decliningBalance(1000, 100, 5, 5, 2), 29.6, 1e-9);
    EXPECT_DOUBLE_EQ(decliningBalance(1000, 500, 5, 3, 2), 0);
    EXPECT_DOUBLE_EQ(decliningBalance(1000, 100, 5, 1, 1), 200);
    EXPECT_DOUBLE_EQ(decliningBalance(1000, 100, 5, 3, 0), 0);
}

TEST(DecliningBalance, AgreesWithEveryPeriodFollowed) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> money(0, 5000), ratio(0.1, 4);
    std::uniform_int_distribution<int> years(1, 200);
    for (int i = 0; i < 2000; ++i) {
        const double cost = money(random), salvage = money(random) / 4;
        const double life = years(random), factor = ratio(random);
        const double period = std::uniform_int_distribution<int>(1, static_cast<int>(life))(random);
        EXPECT_DOUBLE_EQ(decliningBalance(cost, salvage, life, period, factor),
                         periodByPeriod(cost, salvage, life, period, factor))
            << cost << " " << salvage << " " << life << " " << period << " " << factor;
    }
}

TEST(DecliningBalance, HugePeriodCountsReturnAtOnce) {
    // Past the periods followed one by one the book value's geometric form
    // takes over; it agrees with the periods followed all the way.
    const double life = 1e6, period = 300000;
    EXPECT_NEAR(decliningBalance(1000, 1, life, period, 2), periodByPeriod(1000, 1, life, period, 2), 1e-12);
    EXPECT_NEAR(decliningBalance(1000, 0, life, period, 2), periodByPeriod(1000, 0, life, period, 2), 1e-12);
    EXPECT_EQ(decliningBalance(1000, 500, life, 900000, 2), 0.0);
    // Counts no loop could finish.
    const double huge = 1e15;
    const double expected = 1000 * std::exp(-2.0 * (huge / 2 - 1) / huge) * 2 / huge;
    EXPECT_NEAR(decliningBalance(1000, 0, huge, huge / 2, 2), expected, expected * 1e-9);
    EXPECT_EQ(decliningBalance(1000, 500, huge, huge, 2), 0.0);
    EXPECT_TRUE(std::isfinite(decliningBalance(1000, 0, 1e300, 1e300, 2)));
}

}  // namespace vorn
