/*
 * Measures text through raw fonts and keeps one handle for each name and size asked for. A handle
 * measures its first 256 characters when it is built, and later ones when first needed. The user
 * font goes through the same lookup under the name set at the time.
 */
#include "view/drawing/QtFontProvider.h"

#include "platform/dps/PostScriptFonts.h"

#include <QRawFont>

#include <array>
#include <unordered_map>

namespace vorn {

class QtFontProvider::Handle : public FontHandle {
public:
    // name is moved from before raw_ is built, so raw_ reads the members; name_ and size_ must
    // stay declared ahead of it.
    Handle(std::string name, float size)
        : name_(std::move(name)), size_(size), matrix_{size, 0, 0, size, 0, 0}, raw_(postScriptRawFont(name_, size)) {
        if (raw_.isValid()) {
            capHeight_ = static_cast<float>(raw_.capHeight());
            // Qt gives the descent as a positive distance; the handle reports it as negative,
            // below the baseline.
            descender_ = static_cast<float>(-raw_.descent());
        }
        for (char32_t c = 0; c < 256; ++c) latin_[c] = measure(c);
    }

    const std::string& fontName() const override { return name_; }
    float pointSize() const override { return size_; }
    const std::array<float, 6>& matrix() const override { return matrix_; }
    float capHeight() const override { return capHeight_; }
    float descender() const override { return descender_; }

    float widthOf(char32_t c) const override {
        if (c < 256) return latin_[c];
        if (auto it = others_.find(c); it != others_.end()) return it->second;
        const float w = measure(c);
        // Past 8192 entries the cache stops growing, and a new character is measured again on each
        // call.
        if (others_.size() < 8192) others_.emplace(c, w);
        return w;
    }

private:
    float measure(char32_t c) const {
        if (!raw_.isValid() || c > 0x10FFFF) return 0;
        QChar units[2];
        int length = 1;
        // QRawFont takes UTF-16, so U+1F600 goes in as the pair D83D DE00.
        if (c >= 0x10000) {
            units[0] = QChar(QChar::highSurrogate(c));
            units[1] = QChar(QChar::lowSurrogate(c));
            length = 2;
        } else {
            units[0] = QChar(static_cast<char16_t>(c));
        }
        quint32 glyphs[2] = {0, 0};
        // Goes in as the room in glyphs and comes back as the number of glyphs found.
        int count = 2;
        if (!raw_.glyphIndexesForChars(units, length, glyphs, &count) || count < 1) return 0;
        QPointF advance;
        raw_.advancesForGlyphIndexes(glyphs, &advance, 1, QRawFont::UseDesignMetrics);
        return static_cast<float>(advance.x());
    }

    std::string name_;
    float size_;
    std::array<float, 6> matrix_;
    QRawFont raw_;
    float capHeight_ = 0;
    float descender_ = 0;
    std::array<float, 256> latin_{};
    mutable std::unordered_map<char32_t, float> others_;
};

QtFontProvider::QtFontProvider() = default;
QtFontProvider::~QtFontProvider() = default;

const FontHandle* QtFontProvider::fontNamed(const std::string& name, float size) {
    // The map owns the handles and drops none, so a returned pointer holds until the provider is
    // destroyed.
    auto& slot = handles_[{name, size}];
    if (!slot) slot = std::make_unique<Handle>(name, size);
    return slot.get();
}

const FontHandle* QtFontProvider::userFont(float size) { return fontNamed(userFontName_, size); }

}  // namespace vorn
