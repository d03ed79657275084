/*
 * Checks how ties round; a digit count of -2 means hundreds, so 1250 becomes 1300.
 */
#include "engine/DecimalRound.h"

#include <gtest/gtest.h>

namespace vorn {

TEST(DecimalRound, HalvesGoAwayFromZero) {
    EXPECT_DOUBLE_EQ(round(2.345, 2), 2.35);
    EXPECT_EQ(round(-2.5, 0), -3.0);
    EXPECT_EQ(round(1250.0, -2), 1300.0);
    EXPECT_EQ(round(0.0, 3), 0.0);
}

}  // namespace vorn
