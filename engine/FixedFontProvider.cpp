/*
 * Hands out font handles whose metrics are fixed fractions of an em multiplied by the point size.
 * A handle is made on the first request for its name and size, and asks its provider for a
 * character's width at each call, so a later setUnitWidth also changes handles already given out.
 */
#include "engine/FixedFontProvider.h"

namespace vorn {

class FixedFontProvider::Handle : public FontHandle {
public:
    Handle(const FixedFontProvider& owner, std::string name, float size)
        : owner_(owner), name_(std::move(name)), size_(size), matrix_{size, 0, 0, size, 0, 0} {}

    const std::string& fontName() const override { return name_; }
    float pointSize() const override { return size_; }
    const std::array<float, 6>& matrix() const override { return matrix_; }
    float widthOf(char32_t character) const override { return owner_.unitWidth(character) * size_; }
    float capHeight() const override { return capHeightUnits * size_; }
    float descender() const override { return descenderUnits * size_; }

private:
    const FixedFontProvider& owner_;
    std::string name_;
    float size_;
    std::array<float, 6> matrix_;
};

// Defaulted here, where Handle is a complete type, because destroying the map's unique_ptr<Handle>
// needs its definition.
FixedFontProvider::FixedFontProvider() = default;
FixedFontProvider::~FixedFontProvider() = default;

const FontHandle* FixedFontProvider::fontNamed(const std::string& name, float size) {
    // Indexing puts an empty pointer under a new key, which the next line fills; the handle lives
    // on the heap, so its address holds while the map grows.
    auto& slot = handles_[{name, size}];
    if (!slot) slot = std::make_unique<Handle>(*this, name, size);
    return slot.get();
}

const FontHandle* FixedFontProvider::userFont(float size) { return fontNamed("Helvetica", size); }

void FixedFontProvider::setUnitWidth(char32_t character, float ems) { unitWidths_[character] = ems; }

float FixedFontProvider::unitWidth(char32_t character) const {
    auto it = unitWidths_.find(character);
    if (it != unitWidths_.end()) return it->second;
    return character == U' ' ? spaceUnitWidth : defaultUnitWidth;
}

}  // namespace vorn
