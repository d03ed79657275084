/*
 * Maps PostScript font names to Qt fonts. A name is split into family and style, the family is
 * replaced from a small table, and the result becomes a QFont at a whole pixel size. The raw font
 * path builds on that QFont, sets the exact size again and keeps the result in a cache that is
 * emptied when the application object goes.
 */
#include "platform/dps/PostScriptFonts.h"

#include <QCoreApplication>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace vorn {

namespace {

struct Family {
    std::string_view postScript;
    const char* installed;
};

// Matched exactly against the part before the hyphen, so a base name spelled differently needs an
// entry of its own.
constexpr Family families[] = {
    {"Helvetica", "Liberation Sans"},     {"Arial", "Liberation Sans"},
    {"ArialMT", "Liberation Sans"},       {"Times", "Liberation Serif"},
    {"TimesNewRoman", "Liberation Serif"}, {"TimesNewRomanPSMT", "Liberation Serif"},
    {"Courier", "Liberation Mono"},       {"CourierNew", "Liberation Mono"},
    {"CourierNewPSMT", "Liberation Mono"},
};

} // namespace

// Splits at the first hyphen: "Helvetica-BoldOblique" gives base "Helvetica", bold and italic. A
// name without a hyphen has no style, even if it contains "Bold".
PostScriptFace postScriptFace(std::string_view name) {
    PostScriptFace face;
    std::string_view base = name;
    std::string_view style;
    if (const auto dash = name.find('-'); dash != std::string_view::npos) {
        base = name.substr(0, dash);
        style = name.substr(dash + 1);
    }
    face.bold = style.find("Bold") != std::string_view::npos || style.find("Black") != std::string_view::npos ||
                style.find("Heavy") != std::string_view::npos;
    face.italic = style.find("Italic") != std::string_view::npos || style.find("Oblique") != std::string_view::npos;
    face.family = QString::fromUtf8(base.data(), static_cast<qsizetype>(base.size()));
    for (const Family& f : families) {
        if (f.postScript == base) face.family = QString::fromLatin1(f.installed);
    }
    // Reached for an empty name or one that starts with a hyphen.
    if (face.family.isEmpty()) face.family = QStringLiteral("Liberation Sans");
    return face;
}

QFont postScriptQFont(std::string_view name, double pixelSize, bool screenHinting) {
    const PostScriptFace face = postScriptFace(name);
    QFont font(face.family);
    font.setBold(face.bold);
    font.setItalic(face.italic);
    font.setHintingPreference(screenHinting ? QFont::PreferVerticalHinting : QFont::PreferNoHinting);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferOutline);
    // QFont takes whole pixels, so 12.4 becomes 12 and 12.5 becomes 13; the lower bound is there
    // because Qt rejects sizes of zero or less.
    font.setPixelSize(std::max(1, static_cast<int>(pixelSize + 0.5)));
    return font;
}

namespace {

// Never destroyed, so it outlives the application object; raw fonts must go
// before the application object that owns the font database does, so it is
// emptied then.
using RawFontKey = std::tuple<std::string, double, bool>;

std::map<RawFontKey, QRawFont>& rawFontCache() {
    static auto* cache = new std::map<RawFontKey, QRawFont>;
    return *cache;
}

void dropRawFonts() { rawFontCache().clear(); }

} // namespace

QRawFont postScriptRawFont(std::string_view name, double pixelSize, bool screenHinting) {
    auto& cache = rawFontCache();
    // The cache is empty here on first use and again after dropRawFonts has run, so a later
    // application object gets its own clean-up registration.
    if (cache.empty()) qAddPostRoutine(dropRawFonts);
    const RawFontKey key{std::string(name), pixelSize, screenHinting};
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    QRawFont raw = QRawFont::fromFont(postScriptQFont(name, pixelSize, screenHinting));
    // Puts back the fraction that the QFont rounded away, for example 12.4 instead of 12.
    if (raw.isValid()) raw.setPixelSize(pixelSize);
    // Checked before the insertion, so the cache holds at most 257 fonts. Copies already handed
    // out stay usable, as QRawFont shares its data.
    if (cache.size() > 256) cache.clear();
    cache.emplace(key, raw);
    return raw;
}

}  // namespace vorn
