/*
 * Checks how a saved workbook gets its file type. One setting switches the required type between
 * two spellings, and a chosen path gets that type appended unless its file name already ends in
 * it, in either case of letters.
 */
#include "window/SaveFileType.h"

#include "document/DocumentSettings.h"
#include "tests/common/SettingsGlobalsGuard.h"
#include "window/WindowSettingsSnapshot.h"

#include <gtest/gtest.h>

namespace vorn {

TEST(SaveFileType, TheShortSuffixSettingChoosesTheType) {
    SettingsGlobalsGuard<WindowSettingsSnapshot> settings;
    shortSuffix = 0;
    EXPECT_EQ(requiredSaveFileType(), "Vorn3");
    shortSuffix = 1;
    EXPECT_EQ(requiredSaveFileType(), "v3");
}

TEST(SaveFileType, AChosenNameGetsTheTypeUnlessItEndsInIt) {
    struct Case {
        const char* chosen;
        const char* saved;
    };
    // Only the required type counts as an ending: "budget.2026" keeps its own dot part and becomes
    // "budget.2026.Vorn3".
    const Case cases[] = {
        {"/home/a/budget", "/home/a/budget.Vorn3"},
        {"/home/a/budget.Vorn3", "/home/a/budget.Vorn3"},
        {"/home/a/budget.vorn3", "/home/a/budget.vorn3"},
        {"/home/a/budget.2026", "/home/a/budget.2026.Vorn3"},
        {"/home/a.b/budget", "/home/a.b/budget.Vorn3"},  // a dot in a folder is not an extension
        {"/home/a/.Vorn3", "/home/a/.Vorn3.Vorn3"},      // nor is a leading dot
    };
    for (const Case& c : cases) EXPECT_EQ(withRequiredFileType(c.chosen, "Vorn3"), c.saved) << c.chosen;
}

}  // namespace vorn
