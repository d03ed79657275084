#pragma once
// The way the engine and the drawing layer reach real fonts. A handle is one
// font at one size; a provider makes handles by PostScript name and size and
// keeps them alive for as long as it lives, handing out the same handle for
// the same name and size, so handles can be compared by address.

#include <array>
#include <string>

namespace vorn {

class FontHandle {
public:
    virtual ~FontHandle() = default;

    // The PostScript name ("Helvetica", "Times-Bold", ...).
    virtual const std::string& fontName() const = 0;
    virtual float pointSize() const = 0;
    // The font matrix as six numbers, [size 0 0 size 0 0] for an upright font.
    virtual const std::array<float, 6>& matrix() const = 0;
    // Advance width of one character (a Unicode code point), in points at
    // the handle's size.
    virtual float widthOf(char32_t character) const = 0;
    // Height of the capitals above the baseline, in points.
    virtual float capHeight() const = 0;
    // Lowest point below the baseline, in points; negative.
    virtual float descender() const = 0;
};

class FontProvider {
public:
    virtual ~FontProvider() = default;

    virtual const FontHandle* fontNamed(const std::string& name, float size) = 0;
    // The font the user chose for text, at a size.
    virtual const FontHandle* userFont(float size) = 0;

    // The provider everyone uses. Until one is set it is a built-in
    // FixedFontProvider, so headless code always measures something.
    static FontProvider& current();
    // Null puts the built-in fixed provider back.
    static void setCurrent(FontProvider* provider);
};

}  // namespace vorn
