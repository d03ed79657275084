#pragma once
// A font provider with made-up, exact metrics, for tests in every folder and
// for headless use: every character is 0.625 em wide and the space 0.25 em,
// the cap height is 0.75 em and the descender -0.25 em, so a 12-point font
// is 7.5 points a character and 12 points from descender to cap height.
// Single characters can be given other widths. Any name gives a handle.

#include "engine/FontProvider.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace vorn {

class FixedFontProvider : public FontProvider {
public:
    FixedFontProvider();
    ~FixedFontProvider() override;

    const FontHandle* fontNamed(const std::string& name, float size) override;
    // "Helvetica" at that size.
    const FontHandle* userFont(float size) override;

    // Width of one character in ems for every handle of this provider.
    void setUnitWidth(char32_t character, float ems);
    float unitWidth(char32_t character) const;

    static constexpr float defaultUnitWidth = 0.625f;
    static constexpr float spaceUnitWidth = 0.25f;
    static constexpr float capHeightUnits = 0.75f;
    static constexpr float descenderUnits = -0.25f;

private:
    class Handle;
    std::map<std::pair<std::string, float>, std::unique_ptr<Handle>> handles_;
    std::map<char32_t, float> unitWidths_;
};

}  // namespace vorn
