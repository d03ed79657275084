// HISTOGRAM cells follow the values of their range when an entry changes
// one, whether the recalculation follows the entry or runs in full.

#include "SheetTestSupport.h"

namespace vorn {

namespace {

using HistogramRecalc = SheetFixture;

TEST_F(HistogramRecalc, AnEntryInTheRangeChangesTheCounts) {
    sheet.setAutorecalc(1);
    for (const char* at : {"A1", "A2", "A3", "A4"}) sheet.enterCellString(at + 1, ref(at), 0, nullptr, nullptr);
    for (const char* at : {"D1", "D2", "D3", "D4"})
        sheet.enterCellString("=HISTOGRAM($D$1,4,$A$1:$A$4)", ref(at), 0, nullptr, nullptr);
    sheet.doRecalc();
    EXPECT_EQ(number("D1"), 1.0);
    EXPECT_EQ(number("D4"), 1.0);
    // 1, 2, 3, 1: bins of width 0.5 from 1 to 3.
    sheet.enterCellString("1", ref("A4"), 0, nullptr, nullptr);
    EXPECT_EQ(number("D1"), 2.0);
    EXPECT_EQ(number("D2"), 0.0);
    EXPECT_EQ(number("D3"), 1.0);
    EXPECT_EQ(number("D4"), 1.0);
    sheet.enterCellString("9", ref("A1"), 0, nullptr, nullptr);
    EXPECT_EQ(number("D1"), 2.0);
    EXPECT_EQ(number("D4"), 1.0);
}

}  // namespace

}  // namespace vorn
