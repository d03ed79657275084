/*
 * Checks that fonts asked for by PostScript name give the expected character widths, and that
 * handles are shared and carry their size, matrix and vertical metrics.
 */
#include "view/drawing/QtFontProvider.h"

#include <gtest/gtest.h>

namespace vorn {

TEST(QtFontProvider, PostScriptNamesGetTheMetricsOfTheirInstalledEquivalents) {
    QtFontProvider fonts;
    struct Case {
        const char* name;
        char32_t character;
        float ems; // the width of the character in the PostScript font
    };
    const Case cases[] = {
        {"Helvetica", U'a', 0.556f},    {"Helvetica", U'W', 0.944f},       {"Helvetica-Bold", U'a', 0.556f},
        {"Helvetica-Bold", U'b', 0.611f}, {"Times-Roman", U'a', 0.444f},   {"Times-Italic", U'a', 0.5f},
        {"Courier", U'a', 0.6f},        {"Courier-BoldOblique", U'W', 0.6f}, {"Helvetica", U' ', 0.278f},
    };
    for (const Case& c : cases) {
        const FontHandle* font = fonts.fontNamed(c.name, 12);
        ASSERT_NE(font, nullptr);
        // For the a of Helvetica this is 0.556 * 12 = 6.672. The tolerance of 0.03 rejects widths
        // rounded to whole units, such as 7.
        EXPECT_NEAR(font->widthOf(c.character), c.ems * 12, 0.03) << c.name;
    }
}

TEST(QtFontProvider, HandlesCarryNameSizeMatrixAndVerticalMetrics) {
    QtFontProvider fonts;
    const FontHandle* font = fonts.fontNamed("Helvetica", 10);
    // The same name and size give the same handle, so pointers can be compared; another size gives
    // another handle.
    EXPECT_EQ(fonts.fontNamed("Helvetica", 10), font);
    EXPECT_NE(fonts.fontNamed("Helvetica", 11), font);
    EXPECT_EQ(fonts.userFont(10), font);
    EXPECT_EQ(font->fontName(), "Helvetica");
    EXPECT_EQ(font->pointSize(), 10);
    EXPECT_EQ(font->matrix(), (std::array<float, 6>{10, 0, 0, 10, 0, 0}));
    EXPECT_NEAR(font->capHeight(), 6.9, 0.4);
    // Negative, because it is measured downwards from the baseline.
    EXPECT_NEAR(font->descender(), -2.1, 0.3);
    EXPECT_GT(font->widthOf(U'\u00E9'), 5); // é
    EXPECT_GT(font->widthOf(U'\u20AC'), 5); // the euro sign, outside the table
}

}  // namespace vorn
