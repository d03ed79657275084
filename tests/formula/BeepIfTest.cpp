// BEEPIF sounds the beep exactly when its condition is not 0.

#include "engine/Cells.h"
#include "platform/foundation/Environment.h"

#include <gtest/gtest.h>

namespace vorn {

namespace {

TEST(BeepIf, BeepsOnlyForAConditionOtherThanZero) {
    int beeps = 0;
    Environment::shared().setBeepHandler([&beeps] { ++beeps; });
    Cells cells;
    cells.init();
    const struct {
        const char* formula;
        // A running total, not the beeps of one formula: the text and error rows stay at 1, so
        // neither beeps, and -1 raises it to 2.
        int beeps;
    } cases[] = {{"=BEEPIF(0)", 0}, {"=BEEPIF(2)", 1}, {"=BEEPIF(\"x\")", 1}, {"=BEEPIF(1/0)", 1}, {"=BEEPIF(-1)", 2}};
    for (const auto& c : cases) {
        cells.setCellString(makeAddress(0, 0), c.formula, 0, nullptr, nullptr, 0);
        EXPECT_EQ(beeps, c.beeps) << c.formula;
    }
    cells.free();
    // The handler refers to the local counter, so it is removed before that goes away.
    Environment::shared().setBeepHandler({});
}

}  // namespace

}  // namespace vorn
