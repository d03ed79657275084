/*
 * Checks the number helpers behind the financial functions: sign and whole part, present value,
 * the search for an internal rate of return, and a two-byte swap. processIrrData returns the rate
 * and reports through error, 0 for success and 11 when it finds none; its results are checked by
 * putting the rate back into presentValue.
 */
#include "engine/ByteOrder.h"
#include "engine/FinancialHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vorn {

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

TEST(SignAndWholePart, EdgeValues) {
    const struct { double x, sign, whole; } cases[] = {
        {0.0, 0.0, 0.0}, {-0.0, 0.0, -0.0}, {2.5, 1.0, 2.0}, {-2.5, -1.0, -2.0},
        {1e-300, 1.0, 0.0}, {-0.75, -1.0, -0.0}, {kInf, 1.0, kInf}, {-kInf, -1.0, -kInf},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sgn(c.x), c.sign) << c.x;
        double whole = 99.0;
        ModF(c.x, whole);
        EXPECT_EQ(whole, c.whole) << c.x;
        // 0.0 and -0.0 compare equal, so the sign bit needs its own check; -0.75 must give -0.0.
        EXPECT_EQ(std::signbit(whole), std::signbit(c.x)) << c.x;
    }
    EXPECT_TRUE(std::isnan(sgn(kNaN)));
}

TEST(PresentValue, FirstFlowIsNotDiscounted) {
    const double flows[] = {-100.0, 110.0, 121.0};
    EXPECT_DOUBLE_EQ(presentValue(flows, 1, 0.1), -100.0);
    // At 10 percent this is -100 + 110 / 1.1 + 121 / 1.21 = 100.
    EXPECT_DOUBLE_EQ(presentValue(flows, 3, 0.1), 100.0);
    EXPECT_DOUBLE_EQ(presentValue(flows, 3, 0.0), 131.0);
    EXPECT_EQ(presentValue(flows, 0, 0.1), 0.0);
    EXPECT_EQ(presentValue(nullptr, 3, 0.1), 0.0);
}

TEST(InternalRateOfReturn, ConvergesOrReportsGeneralError) {
    int error = -1;
    const double simple[] = {-100.0, 110.0};
    const double rate = processIrrData(simple, 2, 0.0, error);
    EXPECT_EQ(error, 0);
    EXPECT_LE(std::fabs(presentValue(simple, 2, rate)), 0.0001);
    // Near 0.1 the present value changes by about 91 per unit of rate, so a remainder of 0.0001
    // puts the rate off by only about 0.000001.
    EXPECT_NEAR(rate, 0.1, 1e-5);

    // The guess does not steer the search.
    EXPECT_EQ(processIrrData(simple, 2, 50.0, error), rate);

    const double longer[] = {-1000.0, 300.0, 400.0, 500.0};
    const double r2 = processIrrData(longer, 4, 0.1, error);
    EXPECT_EQ(error, 0);
    EXPECT_LE(std::fabs(presentValue(longer, 4, r2)), 0.0001);

    const struct { std::vector<double> flows; } failing[] = {
        {{100.0, 110.0}},     // never crosses zero
        {{-100.0, -110.0}},
        {{kNaN, 110.0}},      // no number: nothing can converge
        {{-100.0, kInf}},
        {{kInf, -kInf}},
        {{-1e308, 1e308, 1e308}},
    };
    for (const auto& c : failing) {
        // Reset for each row, so the 11 must come from this call and not from the one before.
        error = 0;
        EXPECT_EQ(processIrrData(c.flows.data(), static_cast<int>(c.flows.size()), 0.0, error), 0.0);
        EXPECT_EQ(error, 11);
    }
}

TEST(ByteOrder, SwapsTheTwoBytes) {
    std::uint16_t v = 0x1234;
    swapBytes(v);
    EXPECT_EQ(v, 0x3412);
    swapBytes(v);
    EXPECT_EQ(v, 0x1234);
}

}  // namespace vorn
