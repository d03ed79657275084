/*
 * Checks that halves round away from zero, and that a row and a column, each with its own absolute
 * flag, pack into one address that survives conversion to a double and back.
 */
#include "engine/CellAddress.h"
#include "engine/Rounding.h"

#include <gtest/gtest.h>

namespace vorn {

TEST(Rounding, HalvesGoAwayFromZero) {
    const struct { double in, out; } cases[] = {
        {0.0, 0.0}, {0.4, 0.0}, {0.5, 1.0}, {1.5, 2.0}, {2.5, 3.0},
        {-0.5, -1.0}, {-1.49, -1.0}, {-2.5, -3.0}, {1e300, 1e300},
    };
    for (const auto& c : cases) EXPECT_EQ(vornrint(c.in), c.out) << c.in;
}

TEST(CellAddressWord, PacksAndComparesAsInteger) {
    const CellAddress a = makeAddress(5 | kAbsoluteBit, 0x3ff00000);
    EXPECT_EQ(rowOfAddress(a), 5u);
    EXPECT_TRUE(rowIsAbsolute(a));
    EXPECT_EQ(colOfAddress(a), 0x3ff00000u);
    EXPECT_FALSE(colIsAbsolute(a));
    // Its double is a NaN, yet the address equals itself and round-trips.
    EXPECT_EQ(a, CellAddress::fromDouble(a.toDouble()));
    // The double -1.0 reads as no address, while 0.0 is the first cell.
    EXPECT_TRUE(CellAddress::fromDouble(-1.0).isNone());
    EXPECT_EQ(makeAddress(0, 0).toDouble(), 0.0);
}

}  // namespace vorn
