/*
 * Keeps a pointer to one of the provider's fonts and answers name, size and measuring questions
 * through it, with empty or zero results when there is none. Making a font by name falls back to
 * the 12-point user font when the lookup fails, whereas restyling keeps the font it already has.
 */
#include "engine/pFont.h"

#include "engine/FontTraits.h"
#include "platform/foundation/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace vorn {

namespace {

constexpr float kUserFontSize = 12.0f;

const FontHandle* userFontOf(float size) { return FontProvider::current().userFont(size); }

}  // namespace

bool isUsableFontSize(float size) { return std::isfinite(size) && size > kMinFontSize && size <= kMaxFontSize; }

float largerFontSize(float size) {
    // 26 steps to 28, 28 to 36, and 124 stops at 128. The max below keeps 200 at 200 instead of
    // pulling it down to the cap.
    const float stepped = std::min(size + (size < 28.0f ? 2.0f : 8.0f), 128.0f);
    return std::max(stepped, size);
}

float smallerFontSize(float size) {
    // 36 steps to 28, 34 to 32, and 7 stops at 6. The min below keeps 4 at 4 instead of raising
    // it.
    const float stepped = std::max(size - (size < 36.0f ? 2.0f : 8.0f), 6.0f);
    return std::min(stepped, size);
}

void pFont::init() {
    size = 0.0f;
    font = userFontOf(kUserFontSize);
}

void pFont::initName(const char* name, float pointSize) {
    if (!name) return;
    // An unusable size drops the name as well and gives the user font; newSystemFont instead keeps
    // the name and tries it at 12 points.
    const FontHandle* named = isUsableFontSize(pointSize) ? FontProvider::current().fontNamed(name, pointSize) : nullptr;
    font = named ? named : userFontOf(kUserFontSize);
}

void pFont::newSystemFont(const char* name, float pointSize, const float* /*fontMatrix*/) {
    font = nullptr;
    if (!isUsableFontSize(pointSize)) pointSize = kUserFontSize;
    if (name) font = FontProvider::current().fontNamed(name, pointSize);
    if (!font) font = userFontOf(kUserFontSize);
}

// Nothing of this object is used or changed; the caller owns the new handle.
std::unique_ptr<pFont> pFont::newWithSystemFont(const char* name, float pointSize, const float* fontMatrix) const {
    auto handle = std::make_unique<pFont>();
    handle->newSystemFont(name, pointSize, fontMatrix);
    return handle;
}

void pFont::setSystemFont(const FontHandle* handle) { font = handle; }

void pFont::free() {
    font = nullptr;
    size = 0.0f;
}

std::string pFont::getName() const { return font ? font->fontName() : std::string(); }

float pFont::getSize() const { return font ? font->pointSize() : 0.0f; }

float pFont::getWidthOf(const char* text) const {
    if (!font || !text) return 0.0f;
    const std::string_view view(text, std::strlen(text));
    float width = 0.0f;
    // utf8Next moves the position past the character it returns, so the loop has no step of its
    // own.
    for (std::size_t at = 0; at < view.size();) width += font->widthOf(utf8Next(view, at));
    return width;
}

float pFont::getUp() const { return font ? font->capHeight() : 0.0f; }
// The descender is negated to give a depth: cap height 9 and descender -3 make a total of 12.
float pFont::getDown() const { return font ? font->descender() * -1.0f : 0.0f; }
float pFont::getTotal() const { return font ? getUp() + getDown() : 0.0f; }

const std::array<float, 6>* pFont::matrix() const { return font ? &font->matrix() : nullptr; }

bool pFont::identMatrix() const {
    if (!font) return false;
    const std::array<float, 6>& m = font->matrix();
    const float s = font->pointSize();
    // The matrix carries the point size as its scale, so a 12-point font must have exactly 12 in
    // both scale places and 0 elsewhere.
    return m == std::array<float, 6>{s, 0.0f, 0.0f, s, 0.0f, 0.0f};
}

bool pFont::isEqual(const pFont* other) const {
    // Two handles without a font are not equal either.
    if (!font || !other || !other->font) return false;
    if (font == other->font) return true;
    return font->fontName() == other->font->fontName() && font->pointSize() == other->font->pointSize();
}

void pFont::setStyle(int style) {
    if (!font) return;
    // Records the size before the change, even if the style then turns out to be unavailable.
    size = font->pointSize();
    const std::string name = font->fontName();
    const bool bold = fontNameHasBold(name);
    const bool italic = fontNameHasItalic(name);
    std::string newName = name;
    float newSize = size;
    switch (style) {
    // The name is rebuilt from both traits, so the one not being toggled has to be passed along
    // unchanged.
    case kFontStyleBold: newName = fontNameWithTraits(name, !bold, italic); break;
    case kFontStyleItalic: newName = fontNameWithTraits(name, bold, !italic); break;
    case kFontStylePlain: newName = fontNameWithTraits(name, false, false); break;
    case kFontStyleLarger: newSize = largerFontSize(size); break;
    case kFontStyleSmaller: newSize = smallerFontSize(size); break;
    default: return;
    }
    if (newName == name && newSize == size) return;
    if (!isUsableFontSize(newSize)) return;
    if (const FontHandle* styled = FontProvider::current().fontNamed(newName, newSize)) font = styled;
}

}  // namespace vorn
