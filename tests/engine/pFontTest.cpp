/*
 * Checks a font handle: the metrics it answers from the font it holds, the fallbacks when a font
 * is asked for by name and size, equality, and style changes. FontFixture supplies the fonts, and
 * fontOf makes a handle through newSystemFont. A style change swaps the held font for another, so
 * getName and getSize show the result afterwards. A handle without a font answers with empty or
 * zero values and stays empty when given a style.
 */
#include "engine/pFont.h"

#include "FontTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace vorn {

namespace {

// A fallback is not reported here: an unknown name comes back as a Helvetica 12 handle, so callers
// check name and size themselves.
pFont fontOf(const char* name, float size) {
    pFont f;
    f.newSystemFont(name, size, nullptr);
    return f;
}

}  // namespace

TEST_F(FontFixture, HandleMetricsComeFromItsFont) {
    pFont f;
    f.init();
    EXPECT_EQ(f.getName(), "Helvetica");
    EXPECT_FLOAT_EQ(f.getSize(), 12.0f);
    EXPECT_FLOAT_EQ(f.getUp(), 9.0f);
    EXPECT_FLOAT_EQ(f.getDown(), 3.0f);
    EXPECT_FLOAT_EQ(f.getTotal(), 12.0f);
    // Letters are 7.5 wide at size 12 and a blank 3, so "abc" is 3 * 7.5 = 22.5 and "a b" is 15 +
    // 3 = 18.
    EXPECT_FLOAT_EQ(f.getWidthOf("abc"), 22.5f);
    EXPECT_FLOAT_EQ(f.getWidthOf("a b"), 18.0f);
    EXPECT_FLOAT_EQ(f.getWidthOf("\xC3\xA9"), 7.5f);  // one character, not two bytes
    EXPECT_FLOAT_EQ(f.getWidthOf("\xFF"), 7.5f);      // a bad byte counts as one character
    EXPECT_FLOAT_EQ(f.getWidthOf(""), 0.0f);
    EXPECT_FLOAT_EQ(f.getWidthOf(nullptr), 0.0f);
    ASSERT_NE(f.matrix(), nullptr);
    EXPECT_FLOAT_EQ((*f.matrix())[0], 12.0f);
    EXPECT_TRUE(f.identMatrix());

    f.free();
    EXPECT_EQ(f.getName(), "");
    EXPECT_EQ(f.getSize(), 0.0f);
    EXPECT_EQ(f.getWidthOf("abc"), 0.0f);
    EXPECT_EQ(f.getUp(), 0.0f);
    EXPECT_EQ(f.getDown(), 0.0f);
    EXPECT_EQ(f.getTotal(), 0.0f);
    EXPECT_EQ(f.matrix(), nullptr);
    EXPECT_FALSE(f.identMatrix());
    // A handle without a font equals nothing, not even itself.
    EXPECT_FALSE(f.isEqual(&f));
}

TEST_F(FontFixture, MakingFontsFallsBackToTheUserFont) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // An unknown or null name loses the requested size as well, so 20 becomes 12. A known name
    // with an unusable size keeps the name and takes 12.
    const struct { const char* name; float size; const char* gotName; float gotSize; } cases[] = {
        {"Courier", 10.0f, "Courier", 10.0f},
        {"Times-Roman", 0.0f, "Times-Roman", 12.0f},
        {"NoSuchFont", 20.0f, "Helvetica", 12.0f},
        {nullptr, 20.0f, "Helvetica", 12.0f},
        {"Courier", nan, "Courier", 12.0f},
        {"Courier", -3.0f, "Courier", 12.0f},
        {"Courier", 1e9f, "Courier", 12.0f},
    };
    for (const auto& c : cases) {
        const pFont f = fontOf(c.name, c.size);
        EXPECT_EQ(f.getName(), c.gotName) << (c.name ? c.name : "null") << " " << c.size;
        EXPECT_FLOAT_EQ(f.getSize(), c.gotSize) << (c.name ? c.name : "null") << " " << c.size;
    }

    pFont g = fontOf("Courier", 10.0f);
    // Unlike newSystemFont, initName with a null name leaves the present font alone; only an
    // unknown name falls back.
    g.initName(nullptr, 30.0f);
    EXPECT_EQ(g.getName(), "Courier");
    g.initName("Times-Bold", 30.0f);
    EXPECT_EQ(g.getName(), "Times-Bold");
    EXPECT_FLOAT_EQ(g.getSize(), 30.0f);
    g.initName("NoSuchFont", 30.0f);
    EXPECT_EQ(g.getName(), "Helvetica");
    EXPECT_FLOAT_EQ(g.getSize(), 12.0f);

    const auto made = g.newWithSystemFont("Courier", 9.0f, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getName(), "Courier");
    EXPECT_FLOAT_EQ(made->getSize(), 9.0f);
}

TEST_F(FontFixture, EqualityIsByNameAndSize) {
    const pFont a = fontOf("Courier", 10.0f), b = fontOf("Courier", 10.0f), c = fontOf("Courier", 11.0f),
                d = fontOf("Times-Roman", 10.0f);
    EXPECT_TRUE(a.isEqual(&b));
    EXPECT_FALSE(a.isEqual(&c));
    EXPECT_FALSE(a.isEqual(&d));
    EXPECT_FALSE(a.isEqual(nullptr));
    pFont empty;
    EXPECT_FALSE(a.isEqual(&empty));
    EXPECT_FALSE(empty.isEqual(&a));
}

TEST_F(FontFixture, LargerAndSmallerClimbALadder) {
    // Steps are 2 up to 28 and 8 above it, so 28 goes up to 36 but down to 26. Results stop at 6
    // and 128: 7 - 2 gives 6, and 124 + 8 gives 128. Sizes already outside those ends stay as they
    // are.
    const struct { int style; float from, to; } cases[] = {
        {kFontStyleLarger, 12, 14},  {kFontStyleLarger, 26, 28},  {kFontStyleLarger, 28, 36},
        {kFontStyleLarger, 36, 44},  {kFontStyleLarger, 124, 128}, {kFontStyleLarger, 128, 128},
        {kFontStyleLarger, 200, 200},  // never made smaller
        {kFontStyleSmaller, 7, 6},   {kFontStyleSmaller, 36, 28}, {kFontStyleSmaller, 40, 32},
        {kFontStyleSmaller, 44, 36}, {kFontStyleSmaller, 28, 26}, {kFontStyleSmaller, 6, 6},
        {kFontStyleSmaller, 4, 4},     // never made larger
    };
    for (const auto& c : cases) {
        pFont f = fontOf("Times-Roman", c.from);
        f.setStyle(c.style);
        EXPECT_FLOAT_EQ(f.getSize(), c.to) << c.style << " from " << c.from;
        EXPECT_EQ(f.getName(), "Times-Roman");
        EXPECT_FLOAT_EQ(f.size, c.from);  // the size the style worked from
    }
}

TEST_F(FontFixture, BoldItalicAndPlainGoThroughTheFamily) {
    pFont f = fontOf("Helvetica", 12.0f);
    f.setStyle(kFontStyleBold);
    EXPECT_EQ(f.getName(), "Helvetica-Bold");
    // Each call starts from the face the last one left. Bold and italic toggle separately, so a
    // second bold removes the weight and keeps the slant.
    f.setStyle(kFontStyleItalic);
    EXPECT_EQ(f.getName(), "Helvetica-BoldOblique");
    f.setStyle(kFontStyleBold);
    EXPECT_EQ(f.getName(), "Helvetica-Oblique");
    f.setStyle(kFontStylePlain);
    EXPECT_EQ(f.getName(), "Helvetica");
    EXPECT_FLOAT_EQ(f.getSize(), 12.0f);

    // Plain drops both traits at once and finds the family's own plain face, here "Times-Roman"
    // rather than a bare family name.
    pFont t = fontOf("Times-BoldItalic", 14.0f);
    t.setStyle(kFontStylePlain);
    EXPECT_EQ(t.getName(), "Times-Roman");
    EXPECT_FLOAT_EQ(t.getSize(), 14.0f);

    // Codes that name no style leave both name and size unchanged.
    for (int code : {0, 6, -1, 100}) {
        pFont same = fontOf("Courier", 10.0f);
        same.setStyle(code);
        EXPECT_EQ(same.getName(), "Courier") << code;
        EXPECT_FLOAT_EQ(same.getSize(), 10.0f) << code;
    }

    // The provider has no Courier-Oblique: the handle keeps its font.
    pFont c = fontOf("Courier", 10.0f);
    c.setStyle(kFontStyleItalic);
    EXPECT_EQ(c.getName(), "Courier");

    pFont none;
    none.setStyle(kFontStyleBold);
    EXPECT_EQ(none.font, nullptr);
}

}  // namespace vorn
