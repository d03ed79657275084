// The Sort panel's key checks and offsets.
#include "panels/SortKeys.h"

#include "engine/CellAddress.h"

#include <gtest/gtest.h>

namespace vorn {

TEST(SortKeys, TheFirstWrongKeyIsReported) {
    const CellAddress ul = makeAddress(1, 1), lr = makeAddress(5, 3);  // B2:D6
    const struct {
        std::array<std::string, 3> keys;
        int wrong;
    } cases[] = {
        {{"B2", "", ""}, 0},
        {{"d6", "C3", "$B$4"}, 0},
        {{"", "", ""}, 1},
        {{"A1", "", ""}, 1},         // outside the range
        {{"ZZZZZ99999", "", ""}, 1},  // not a reference
        {{"A0", "", ""}, 1},
        {{"1A", "", ""}, 1},
        {{"B2", "E2", ""}, 2},
        {{"B2", "", "xyz"}, 3},
        {{"Q9", "E2", "xyz"}, 1},    // the first of several
        {{"B2x", "", ""}, 1},        // runs on into a name
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstWrongSortKey(c.keys, ul, lr), c.wrong) << c.keys[0] << "|" << c.keys[1] << "|" << c.keys[2];
}

TEST(SortKeys, OffsetsFollowTheOrientation) {
    const CellAddress ul = makeAddress(1, 1);  // B2
    EXPECT_EQ(sortKeyOffset("B4", ul, 0), 2);  // the third row
    EXPECT_EQ(sortKeyOffset("D2", ul, 1), 2);  // the third column
    EXPECT_EQ(sortKeyOffset("D2", ul, 0), 0);
    EXPECT_EQ(sortKeyOffset("", ul, 1), -1);
}

}  // namespace vorn
