/*
 * Checks the font provider used without a real font system: current() serves a built-in one until
 * setCurrent names another, and null brings the built-in one back. Widths are a unit width times
 * the point size.
 */
#include "engine/FixedFontProvider.h"

#include <gtest/gtest.h>

namespace vorn {

TEST(FontProvider, HeadlessCodeMeasuresWithTheFixedProviderUntilAnotherIsSet) {
    const FontHandle* builtIn = FontProvider::current().userFont(12);
    EXPECT_EQ(builtIn->fontName(), "Helvetica");
    EXPECT_EQ(builtIn->widthOf(U'x'), 7.5f);

    FixedFontProvider mine;
    mine.setUnitWidth(U'x', 1.0f);
    FontProvider::setCurrent(&mine);
    EXPECT_EQ(FontProvider::current().fontNamed("Courier", 10)->widthOf(U'x'), 10.0f);
    FontProvider::setCurrent(nullptr);
    // Comparing the addresses of the names shows that the very same handle is back, not an equal
    // one.
    EXPECT_EQ(&FontProvider::current().userFont(12)->fontName(), &builtIn->fontName());
}

TEST(FixedFontProvider, GivesOneHandlePerNameAndSizeWithExactMetrics) {
    FixedFontProvider fonts;
    const FontHandle* a = fonts.fontNamed("Times-Roman", 8);
    EXPECT_EQ(fonts.fontNamed("Times-Roman", 8), a);
    EXPECT_NE(fonts.fontNamed("Times-Roman", 9), a);
    EXPECT_EQ(a->pointSize(), 8);
    EXPECT_EQ(a->matrix(), (std::array<float, 6>{8, 0, 0, 8, 0, 0}));
    EXPECT_EQ(a->widthOf(U' '), 2);
    // 0.625 * 8, the same unit width as the 7.5 for x at size 12 above.
    EXPECT_EQ(a->widthOf(U'\u00E9'), 5);
    EXPECT_EQ(a->capHeight(), 6);
    EXPECT_EQ(a->descender(), -2);
}

}  // namespace vorn
