#pragma once
// A thin handle around one font of the font provider: made by name and size
// with fallbacks to the user font, restyled (bold, italic, plain, larger,
// smaller), measured for laying out rows, columns and spilled text, and
// compared with others by name and size. A plain record: set up by init,
// newSystemFont or setSystemFont, ended by free. The fonts themselves belong
// to the provider, which keeps them alive.

#include "engine/FontProvider.h"

#include <array>
#include <memory>
#include <string>

namespace vorn {

// Point sizes a font may have; anything else (zero, negative, NaN, absurd)
// is taken as 12.
inline constexpr float kMinFontSize = 0.0f;  // exclusive
inline constexpr float kMaxFontSize = 4096.0f;
bool isUsableFontSize(float size);

// Style codes of setStyle.
enum FontStyleCode : int {
    kFontStyleBold = 1,
    kFontStyleItalic = 2,
    kFontStylePlain = 3,
    kFontStyleLarger = 4,
    kFontStyleSmaller = 5,
};

class pFont {
public:
    float size = 0.0f;                 // the size setStyle last worked from
    const FontHandle* font = nullptr;  // null before init and after free

    // The user font of 12 points.
    void init();
    // A null name changes nothing; an unknown name gives the user font of
    // 12 points.
    void initName(const char* name, float pointSize);
    // A size of 0 gives 12; a null or unknown name the user font of 12
    // points. The matrix is not used: fonts are always upright.
    void newSystemFont(const char* name, float pointSize, const float* fontMatrix);
    std::unique_ptr<pFont> newWithSystemFont(const char* name, float pointSize, const float* fontMatrix) const;
    void setSystemFont(const FontHandle* handle);
    void free();

    // "" and 0 without a font.
    std::string getName() const;
    float getSize() const;
    // Width of UTF-8 text, character by character.
    float getWidthOf(const char* text) const;
    float getUp() const;
    float getDown() const;
    float getTotal() const;
    const std::array<float, 6>* matrix() const;
    // The font is upright and unscaled beyond its size.
    bool identMatrix() const;
    bool isEqual(const pFont* other) const;

    // 1 bold toggled, 2 italic toggled, 3 plain, 4 larger, 5 smaller; other
    // codes change nothing, nor does a style the provider has no font for.
    void setStyle(int style);
};

// The sizes the larger and smaller styles step to: 2 points at a time below
// 28 (going up) or 36 (going down), 8 points from there, within 6 to 128
// points; a size already beyond those bounds is not moved the wrong way.
float largerFontSize(float size);
float smallerFontSize(float size);

}  // namespace vorn
