// Blocks moved, copied or cleared wholesale: what reads the cells afterwards
// (a column's cached values, the formulas an entry brings up to date) sees
// the cells as they now are.
#include "SheetTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {

namespace {

struct StructureChangeFollowTest : SheetFixture {
    // An entry as a user makes it: automatic recalculation follows.
    void enter(const char* at, const char* text) {
        sheet.setCellString(text, ref(at), 0, nullptr, nullptr, 0, 1);
    }
    // A column long enough for its values to be read from a cached block.
    void fillColumns() {
        for (int row = 1; row <= 40; ++row) {
            const std::string r = std::to_string(row);
            put(("A" + r).c_str(), r.c_str());
            put(("B" + r).c_str(), std::to_string(row * 100).c_str());
        }
        put("E1", "=SUM(A1:A40)");
        sheet.doRecalc();
        ASSERT_EQ(number("E1"), 820.0);
        // A first entry builds what later entries follow.
        enter("Z1", "1");
        enter("Z1", "2");
        ASSERT_EQ(number("E1"), 820.0);
    }
};

TEST_F(StructureChangeFollowTest, AClearedBlockIsNoLongerSummedAfterTheNextEntry) {
    fillColumns();
    sheet.clearRange(ref("A11"), ref("A20"), 0);
    enter("Z1", "3");
    EXPECT_EQ(number("E1"), 820.0 - 155.0);
    sheet.doRecalc();
    EXPECT_EQ(number("E1"), 820.0 - 155.0);
}

TEST_F(StructureChangeFollowTest, ACopiedBlockIsSummedAfterTheNextEntry) {
    fillColumns();
    sheet.copyRangeTo(ref("B1"), ref("B40"), ref("A1"), ref("A40"));
    enter("Z1", "3");
    EXPECT_EQ(number("E1"), 82000.0);
    sheet.doRecalc();
    EXPECT_EQ(number("E1"), 82000.0);
}

}  // namespace

}  // namespace vorn
