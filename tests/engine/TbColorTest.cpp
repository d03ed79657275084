/*
 * Pins how a colour is packed into a ColorWord: red in the low byte, then green, then blue, with
 * the pattern in the top byte. The tests build words from whole, unit and gray components, take
 * them apart again, swap the pattern and go through RGBAColor and back. They share no state.
 */
#include "engine/TbColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorn {

// Components are clamped to 0..255, so 300, -5, 1000 gives red ff, green 00 and blue ff, while the
// pattern is masked: 0x1ff and -1 both leave ff.
TEST(TbColor, FromWholeComponents) {
    const struct { int r, g, b, pattern; ColorWord word; } cases[] = {
        {255, 255, 255, 0, 0xffffff},
        {0, 0, 0, 0, 0x000000},
        {1, 2, 3, 4, 0x04030201},
        {0xaa, 0xaa, 0xaa, 0, kDefaultGridColorWord},
        // Out-of-range components stay in their own channel.
        {256, 0, 0, 0, 0x0000ff},
        {300, -5, 1000, 0, 0xff00ff},
        {0, -1, 0, 0, 0x000000},
        // The pattern keeps its 8 bits.
        {0, 0, 0, 0x1ff, 0xff000000},
        {0, 0, 0, -1, 0xff000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TbColorFromRGB(c.r, c.g, c.b, c.pattern), c.word) << c.r << " " << c.g << " " << c.b << " " << c.pattern;
}

// Unit components are held to 0..1 and scaled by 255; a NaN counts as 0, so NaN, 1, NaN is plain
// green.
TEST(TbColor, FromUnitComponentsRoundsHalvesUp) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct { float r, g, b; int pattern; ColorWord word; } cases[] = {
        {1.0f, 1.0f, 1.0f, 3, 0x03ffffff},
        {0.5f, 0.5f, 0.5f, 0, 0x808080},  // 127.5 goes up to 128
        {0.0f, 0.0f, 1.0f, 0, 0xff0000},
        {1.0f / 255.0f, 0.0f, 0.0f, 0, 0x000001},
        {2.0f, -1.0f, 0.0f, 0, 0x0000ff},
        {nan, 1.0f, nan, 0, 0x00ff00},
        {0.0f, 0.0f, 0.0f, 0x100, 0x000000},
    };
    for (const auto& c : cases) EXPECT_EQ(TbColorFromRGB(c.r, c.g, c.b, c.pattern), c.word) << c.r << " " << c.g;
    EXPECT_EQ(TbColorFromRGB(0.5, 0.5, 0.5, 0), 0x808080u);
}

TEST(TbColor, FromGray) {
    EXPECT_EQ(TbColorFromGray(0.0f), 0x000000u);
    EXPECT_EQ(TbColorFromGray(0.5f), 0x808080u);
    EXPECT_EQ(TbColorFromGray(1.0f), 0xffffffu);
    EXPECT_EQ(TbColorFromGray(1.5f), 0xffffffu);
    EXPECT_EQ(TbColorFromGray(-0.5f), 0x000000u);
}

TEST(TbColor, TakesWordsApart) {
    const ColorWord word = 0x12336699;
    int r, g, b, p;
    TbGetRGB(word, r, g, b, p);
    EXPECT_EQ(r, 0x99);
    EXPECT_EQ(g, 0x66);
    EXPECT_EQ(b, 0x33);
    EXPECT_EQ(p, 0x12);
    // The types of the output variables pick the overload: floats get each component divided by
    // 255, while the pattern stays a whole number.
    float fr, fg, fb;
    TbGetRGB(word, fr, fg, fb, p);
    EXPECT_FLOAT_EQ(fr, 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(fg, 0x66 / 255.0f);
    EXPECT_FLOAT_EQ(fb, 0x33 / 255.0f);
    EXPECT_EQ(p, 0x12);
    EXPECT_FLOAT_EQ(TbGetRed(0xff), 1.0f);
    EXPECT_FLOAT_EQ(TbGetGreen(0xff), 0.0f);
    EXPECT_FLOAT_EQ(TbGetBlue(0xff0000), 1.0f);
}

// combinePattern replaces the top byte instead of merging into it: 0x12 gives way to 0x07, not
// 0x17.
TEST(TbColor, Patterns) {
    const ColorWord word = 0x12aabbcc;
    const ColorWord seven = combinePattern(word, 7);
    EXPECT_EQ(seven, 0x07aabbccu);
    EXPECT_EQ(getPatternOnly(seven), 7u);
    EXPECT_NE(hasPattern(seven), 0u);
    EXPECT_EQ(combinePattern(word, 0), 0x00aabbccu);
    EXPECT_EQ(hasPattern(combinePattern(word, 0)), 0u);
    EXPECT_EQ(getColorOnly(word), 0xaabbccu);
    EXPECT_EQ(combinePattern(word, 0x1ff), 0xffaabbccu);
    EXPECT_EQ(combinePattern(word, -1), 0xffaabbccu);
}

TEST(TbColor, ConvertsToAndFromInterfaceColours) {
    // A colour that is not RGB becomes white, whatever its components hold.
    RGBAColor patternImage;
    patternImage.isRGB = false;
    EXPECT_EQ(TbColorConvertFrom(patternImage), kWhiteColorWord);

    const RGBAColor c = TbColorConvertTo(0x05112233);
    EXPECT_FLOAT_EQ(c.alpha, 1.0f);
    EXPECT_TRUE(c.isRGB);
    EXPECT_EQ(TbColorConvertFrom(c), 0x112233u);  // the pattern is dropped
    // Bytes must survive the trip through float components exactly.
    for (ColorWord w : {0x000000u, 0xffffffu, 0x808080u, 0x010203u, 0xfefdfcu})
        EXPECT_EQ(TbColorConvertFrom(TbColorConvertTo(w)), w);

    // The alpha of 0.3 has no effect on the word.
    EXPECT_EQ(TbColorConvertFrom(RGBAColor{0.5f, 0.5f, 0.5f, 0.3f, true}), 0x808080u);
    EXPECT_EQ(TbColorConvertFrom(RGBAColor{1.2f, -0.1f, 0.0f, 1.0f, true}), 0x0000ffu);
}

}  // namespace vorn
