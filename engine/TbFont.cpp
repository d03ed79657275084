/*
 * Keeps the fonts that numbers refer to and grows when an unknown one is looked up. _theFonts owns
 * the entries; _lastFont and _lastNum describe one of them and have to change together. While the
 * table is empty findFontNum answers 0 without appending, so init or readFontRecord comes first.
 * calcMatches runs this table's fonts through another table's findFontNum and keeps the resulting
 * numbers for getMatch.
 */
#include "engine/TbFont.h"

#include <climits>

namespace vorn {

void TbFont::init() {
    myZone = defaultZone();
    _theFonts.clear();
    _theFonts.reserve(kFontGrowth);
    auto first = std::make_unique<pFont>();
    first->init();
    _theFonts.push_back(std::move(first));
    _numFonts = 1;
    _maxFonts = kFontGrowth;
    _lastFont = _theFonts[0].get();
    _lastNum = 0;
    matches.clear();
    hasMatches_ = false;
}

void TbFont::free() {
    for (auto& handle : _theFonts) handle->free();
    _theFonts.clear();
    _theFonts.shrink_to_fit();
    _numFonts = 0;
    _maxFonts = 0;
    _lastFont = nullptr;
    _lastNum = 0;
    matches.clear();
    matches.shrink_to_fit();
    hasMatches_ = false;
}

pFont* TbFont::fontAt(int num) const {
    if (_theFonts.empty()) return nullptr;
    if (num < 0 || num >= _numFonts) num = 0;
    return _theFonts[static_cast<std::size_t>(num)].get();
}

void TbFont::append(const FontHandle* handle) {
    // The 65th font raises a capacity of 64 to 128; close to INT_MAX it stops there instead of
    // overflowing.
    if (_numFonts >= _maxFonts) _maxFonts = _maxFonts > INT_MAX - kFontGrowth ? INT_MAX : _maxFonts + kFontGrowth;
    auto added = std::make_unique<pFont>();
    added->setSystemFont(handle);
    // This pointer stays good after the move below and when the vector grows, because only the
    // unique_ptr changes place, not the pFont.
    _lastFont = added.get();
    _lastNum = _numFonts;
    _theFonts.push_back(std::move(added));
    ++_numFonts;
}

// The last font looked up is tried first: formats of one range mostly share
// a font.
int TbFont::findFontNum(const pFont* font) {
    if (!font || !font->font || _theFonts.empty()) return 0;
    if (_lastFont && _lastFont->isEqual(font)) return _lastNum;
    for (int i = 0; i < _numFonts; ++i) {
        if (_theFonts[static_cast<std::size_t>(i)]->isEqual(font)) {
            _lastFont = _theFonts[static_cast<std::size_t>(i)].get();
            _lastNum = i;
            return i;
        }
    }
    append(font->font);
    // append has just set _lastNum to the new font's number.
    return _lastNum;
}

void TbFont::calcMatches(TbFont& other) {
    std::vector<int> found(static_cast<std::size_t>(_numFonts));
    for (int i = 0; i < _numFonts; ++i) found[static_cast<std::size_t>(i)] = other.findFontNum(fontAt(i));
    matches = std::move(found);
    hasMatches_ = true;
}

int TbFont::getMatch(int num) const {
    if (!hasMatches_ || matches.empty()) return num;
    // The same fallback as fontAt. Fonts appended after calcMatches ran count as outside too.
    if (num < 0 || num >= static_cast<int>(matches.size())) num = 0;
    return matches[static_cast<std::size_t>(num)];
}

}  // namespace vorn
