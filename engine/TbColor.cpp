/*
 * Packs colour components into a ColorWord and unpacks them again. Integer components are clamped
 * as bytes; float ones are clamped to 0-1, scaled and rounded. The double overload narrows to
 * float first, so it yields the same words as the float one. Conversions to and from RGBAColor
 * carry no pattern.
 */
#include "engine/TbColor.h"

#include "engine/Rounding.h"

namespace vorn {

namespace {

int clampByte(int c) { return c < 0 ? 0 : c > 255 ? 255 : c; }

// NaN fails every comparison and so ends up as 0.
float clampUnit(float c) {
    if (!(c > 0.0f)) return 0.0f;
    return c > 1.0f ? 1.0f : c;
}

// The mask discards the higher channels, so callers only need to shift their own byte down to the
// bottom.
float byteToUnit(unsigned int byte) { return static_cast<float>(byte & 0xffu) / 255.0f; }

}  // namespace

ColorWord TbColorFromRGB(int red, int green, int blue, int pattern) {
    // For example (300, 16, -5) with pattern 2 clamps to 255, 16 and 0 and gives 0x020010FF. The
    // pattern is masked, not clamped, so 256 would become 0.
    return static_cast<ColorWord>(clampByte(red)) + static_cast<ColorWord>(clampByte(green)) * 256u +
           static_cast<ColorWord>(clampByte(blue)) * 65536u + ((static_cast<ColorWord>(pattern) & 0xffu) << 24);
}

bool checkedColorFromRGB(int red, int green, int blue, int pattern, ColorWord& out) {
    const auto isByte = [](int v) { return v >= 0 && v <= 255; };
    // The upper bound is included because pattern numbers start at 1. Testing before packing
    // matters, since TbColorFromRGB would silently clamp.
    if (!isByte(red) || !isByte(green) || !isByte(blue) || pattern < 0 || pattern > kFillPatternCount) return false;
    out = TbColorFromRGB(red, green, blue, pattern);
    return true;
}

// Each component is rounded on its own and the packed sum once more, as
// colours saved by earlier versions were made, so that the same inputs keep
// giving the same words.
ColorWord TbColorFromRGB(float red, float green, float blue, int pattern) {
    const double r = vornrint(static_cast<double>(clampUnit(red)) * 255.0);
    const double g = vornrint(static_cast<double>(clampUnit(green)) * 255.0);
    const double b = vornrint(static_cast<double>(clampUnit(blue)) * 255.0);
    // The three whole numbers sum to at most 16777215, which a double holds exactly and which
    // leaves bits 24-31 free for the pattern.
    const auto rgb = static_cast<ColorWord>(vornrint(r + 256.0 * g + 65536.0 * b));
    return rgb + ((static_cast<ColorWord>(pattern) & 0xffu) << 24);
}

ColorWord TbColorFromRGB(double red, double green, double blue, int pattern) {
    return TbColorFromRGB(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue), pattern);
}

ColorWord TbColorFromGray(float level) {
    const auto v = static_cast<ColorWord>(vornrint(static_cast<double>(clampUnit(level)) * 255.0));
    // The multiplication repeats the byte in all three channels: level 0.5 scales to 127.5, rounds
    // to 128 and gives 0x808080.
    return v * 0x010101u;
}

float TbGetRed(unsigned int word) { return byteToUnit(word); }
float TbGetGreen(unsigned int word) { return byteToUnit(word >> 8); }
float TbGetBlue(unsigned int word) { return byteToUnit(word >> 16); }

void TbGetRGB(unsigned int word, float& red, float& green, float& blue, int& pattern) {
    red = TbGetRed(word);
    green = TbGetGreen(word);
    blue = TbGetBlue(word);
    pattern = static_cast<int>(getPatternOnly(word));
}

void TbGetRGB(unsigned int word, int& red, int& green, int& blue, int& pattern) {
    red = static_cast<int>(word & 0xffu);
    green = static_cast<int>((word >> 8) & 0xffu);
    blue = static_cast<int>((word >> 16) & 0xffu);
    pattern = static_cast<int>(getPatternOnly(word));
}

ColorWord TbColorConvertFrom(const RGBAColor& color) {
    if (!color.isRGB) return kWhiteColorWord;
    const auto channel = [](float c) {
        return static_cast<ColorWord>(vornrint(static_cast<double>(clampUnit(c)) * 255.0));
    };
    // Alpha is not read, so a transparent colour gives the same word as an opaque one.
    return channel(color.red) + channel(color.green) * 256u + channel(color.blue) * 65536u;
}

RGBAColor TbColorConvertTo(unsigned int word) {
    // A byte divided by 255 here rounds back to itself in TbColorConvertFrom, so a word without a
    // pattern survives the round trip.
    return RGBAColor{TbGetRed(word), TbGetGreen(word), TbGetBlue(word), 1.0f, true};
}

}  // namespace vorn
