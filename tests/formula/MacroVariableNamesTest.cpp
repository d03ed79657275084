/*
 * Checks that isGlobalVar and isLocalVar return the length of a leading ? or $ name, and 0 for the
 * other kind, empty text or null: "?a.b$c?d\e_9+1" gives 12, ending before the plus sign.
 */
#include "formula/MacroVariableNames.h"

#include <gtest/gtest.h>

namespace vorn {

TEST(MacroVariableNames, LengthsOfGlobalAndLocalNames) {
    const struct {
        const char* text;
        int global;
        int local;
    } cases[] = {
        {"?total", 6, 0}, {"?a.b$c?d\\e_9+1", 12, 0}, {"?", 1, 0}, {"?x y", 2, 0},
        {"$x", 0, 2},     {"$A$1", 0, 4},             {"x", 0, 0}, {"", 0, 0},
        {"??", 2, 0},     {"$é", 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isGlobalVar(c.text), c.global) << c.text;
        EXPECT_EQ(isLocalVar(c.text), c.local) << c.text;
    }
    EXPECT_EQ(isGlobalVar(nullptr), 0);
    EXPECT_EQ(isLocalVar(nullptr), 0);
}

}  // namespace vorn
