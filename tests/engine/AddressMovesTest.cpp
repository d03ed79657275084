/*
 * Checks the arithmetic on cell addresses: shifting them, ordering the two corners of a range and
 * testing membership. An address packs a row and a column, each with its own absolute bit, and the
 * tables cover how these bits steer a move or get lost. Coordinates stop at 0 and maxCoord, and
 * the no-cell value must pass through moves unchanged.
 */
#include "engine/AddressMoves.h"

#include "tests/engine/AddressTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace vorn {

namespace {

constexpr std::uint32_t kMax = static_cast<std::uint32_t>(maxCoord);
const CellAddress kNone = CellAddress::none();

} // namespace

// Relative parts always move, while absolute ones move only if the address lies between start and
// end. With the range (0,0) to (1,1), an absolute (2,2) stays put but a relative one becomes
// (3,3). Results are held at the edges, so 0 - 5 gives 0 and adding INT_MAX must not wrap.
TEST(OffsetAddress, MovesAbsolutePartsOnlyInsideTheGivenRange) {
    const struct {
        CellAddress address;
        int rows, cols;
        CellAddress start, end;
        CellAddress moved;
    } cases[] = {
        {cellAt(0, 0, kBothAbs), 1, 1, kNone, kNone, cellAt(0, 0, kBothAbs)},
        {cellAt(0, 0, kBothAbs), 1, 1, cellAt(0, 0), cellAt(4, 4), cellAt(1, 1, kBothAbs)},
        {cellAt(2, 2, kBothAbs), 1, 1, cellAt(0, 0), cellAt(1, 1), cellAt(2, 2, kBothAbs)},
        {cellAt(2, 2), 1, 1, cellAt(0, 0), cellAt(1, 1), cellAt(3, 3)},
        {cellAt(0, 0, kColAbs), 1, 1, kNone, kNone, cellAt(1, 0, kColAbs)},
        {cellAt(0, 0, kRowAbs), 1, 1, kNone, kNone, cellAt(0, 1, kRowAbs)},
        {cellAt(0, 0), -5, -5, kNone, kNone, cellAt(0, 0)},
        {cellAt(kMax - 1, kMax - 2), 5, 5, kNone, kNone, cellAt(kMax, kMax)},
        {cellAt(kMax, kMax), INT_MAX, INT_MAX, kNone, kNone, cellAt(kMax, kMax)},
        {cellAt(3, 3), INT_MIN, INT_MIN, kNone, kNone, cellAt(0, 0)},
        {kNone, 1, 1, kNone, kNone, kNone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(offsetAddress(c.address, c.rows, c.cols, c.start, c.end), c.moved)
            << testing::PrintToString(c.address) << " by " << c.rows << "," << c.cols;
    }
}

// No range is involved and absolute parts move too. Row 5 - 9 stops at 0, and column 5 + INT_MAX
// stops at the last column.
TEST(OffsetAllAddress, MovesEveryPartAndKeepsTheBits) {
    EXPECT_EQ(offsetAllAddress(cellAt(0, 0, kBothAbs), 2, 3), cellAt(2, 3, kBothAbs));
    EXPECT_EQ(offsetAllAddress(cellAt(5, 5, kRowAbs), -9, INT_MAX), cellAt(0, kMax, kRowAbs));
    EXPECT_EQ(offsetAllAddress(kNone, 1, 1), kNone);
}

// Rows and columns are swapped independently, so (4,0) and (0,1) become (0,0) and (4,1). Any swap
// drops the absolute bits of both corners, while a pair already in order keeps them. A no-cell
// corner leaves both untouched.
TEST(SortRange, PutsTheUpperLeftCornerFirst) {
    const struct {
        CellAddress first, second;
        CellAddress sortedFirst, sortedSecond;
    } cases[] = {
        {cellAt(4, 1), cellAt(0, 0), cellAt(0, 0), cellAt(4, 1)},
        {cellAt(4, 1, kBothAbs), cellAt(0, 0), cellAt(0, 0), cellAt(4, 1)},
        {cellAt(0, 0), cellAt(4, 1, kBothAbs), cellAt(0, 0), cellAt(4, 1, kBothAbs)},
        {cellAt(4, 0, kRowAbs), cellAt(0, 1, kColAbs), cellAt(0, 0), cellAt(4, 1)},    // rows only
        {cellAt(0, 1, kBothAbs), cellAt(4, 0, kBothAbs), cellAt(0, 0), cellAt(4, 1)},  // columns only
        {kNone, cellAt(0, 0), kNone, cellAt(0, 0)},
        {cellAt(4, 4), kNone, cellAt(4, 4), kNone},
    };
    for (const auto& c : cases) {
        // sortRange works in place, so it is given copies of the constant table entries.
        CellAddress first = c.first, second = c.second;
        sortRange(first, second);
        EXPECT_EQ(first, c.sortedFirst);
        EXPECT_EQ(second, c.sortedSecond);
    }
}

// The absolute bits have to be masked off before comparing, otherwise the absolute corner (5,5)
// would look far larger than any plain coordinate.
TEST(CellInRange, ComparesPlainCoordinatesEdgesIncluded) {
    const CellAddress start = cellAt(2, 2), end = cellAt(5, 5, kBothAbs);
    EXPECT_TRUE(cellInRange(cellAt(2, 2), start, end));
    EXPECT_TRUE(cellInRange(cellAt(5, 5, kBothAbs), start, end));
    EXPECT_TRUE(cellInRange(cellAt(3, 4), start, end));
    EXPECT_FALSE(cellInRange(cellAt(1, 3), start, end));
    EXPECT_FALSE(cellInRange(cellAt(6, 3), start, end));
    EXPECT_FALSE(cellInRange(cellAt(3, 1), start, end));
    EXPECT_FALSE(cellInRange(cellAt(3, 6), start, end));
    EXPECT_TRUE(cellInRange(cellAt(kMax, kMax), cellAt(0, 0), cellAt(kMax, kMax)));
    EXPECT_FALSE(cellInRange(kNone, cellAt(0, 0), cellAt(kMax, kMax)));
    // The no-cell value's bits would read as row 0 of a far column.
    EXPECT_FALSE(cellInRange(cellAt(0, 0x3ff00000), cellAt(0, 0), kNone));
}

}  // namespace vorn
