#pragma once
// The packed colour word that every stored colour of the engine is: red in
// bits 0-7, green in 8-15, blue in 16-23 and a fill-pattern number in 24-31
// (0 = plain colour). Words are compared whole, so a colour with a pattern
// differs from the same colour without it.

#include <cstdint>

namespace vorn {

using ColorWord = std::uint32_t;

inline constexpr ColorWord kWhiteColorWord = 0xffffff;
inline constexpr ColorWord kBlackColorWord = 0x000000;
inline constexpr ColorWord kDefaultGridColorWord = 0xaaaaaa;
inline constexpr ColorWord kDefaultProtColorWord = 0x555555;
// Fill patterns are numbered 1 to this; 0 is a plain colour.
inline constexpr int kFillPatternCount = 87;

// A colour as the interface layer hands it over: components 0.0-1.0 in the
// device RGB space. `isRGB` false stands for a colour that has no RGB form
// (a pattern-image colour, an invalid colour).
struct RGBAColor {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 1.0f;
    bool isRGB = true;
};

// Components are clamped to 0-255 and the pattern kept to its 8 bits, so an
// out-of-range argument can never spill into a neighbouring channel.
ColorWord TbColorFromRGB(int red, int green, int blue, int pattern);
// Components 0.0-1.0 (clamped; NaN counts as 0), each scaled by 255 and
// rounded halves away from zero.
ColorWord TbColorFromRGB(float red, float green, float blue, int pattern);
ColorWord TbColorFromRGB(double red, double green, double blue, int pattern);
ColorWord TbColorFromGray(float level);
// For values from panels, macros and files, which are refused rather than
// clamped: false (and out untouched) when a component lies outside 0-255 or
// the pattern outside 0 to kFillPatternCount.
bool checkedColorFromRGB(int red, int green, int blue, int pattern, ColorWord& out);

float TbGetRed(unsigned int word);
float TbGetGreen(unsigned int word);
float TbGetBlue(unsigned int word);
void TbGetRGB(unsigned int word, float& red, float& green, float& blue, int& pattern);
void TbGetRGB(unsigned int word, int& red, int& green, int& blue, int& pattern);

// The word with its colour bits cleared: non-zero exactly when a pattern is set.
constexpr unsigned int hasPattern(unsigned int word) { return word & 0xff000000u; }
constexpr unsigned int getColorOnly(unsigned int word) { return word & 0x00ffffffu; }
constexpr unsigned int getPatternOnly(unsigned int word) { return word >> 24; }
// The colour of word with the pattern number (its low 8 bits) in place of its own.
constexpr unsigned int combinePattern(unsigned int word, int pattern) {
    return getColorOnly(word) | ((static_cast<unsigned int>(pattern) & 0xffu) << 24);
}

// From the interface's colour: white when it has no RGB form; the pattern is 0.
ColorWord TbColorConvertFrom(const RGBAColor& color);
// To the interface's colour, opaque; the pattern number is dropped.
RGBAColor TbColorConvertTo(unsigned int word);

}  // namespace vorn
