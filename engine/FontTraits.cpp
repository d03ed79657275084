#include "engine/FontTraits.h"

#include <array>
#include <vector>

namespace vorn {

namespace {

// Families whose upright plain face carries the word "Roman", and those
// whose slanted face is "Oblique" rather than "Italic".
constexpr std::array<std::string_view, 4> kRomanFamilies = {"Times", "Palatino", "NewCenturySchlbk", "Utopia"};
constexpr std::array<std::string_view, 5> kObliqueFamilies = {"Helvetica", "Courier", "AvantGarde", "Helvetica-Narrow",
                                                              "Symbol"};

// Style words that may follow the family; a suffix made of anything else
// belongs to the family name itself.
constexpr std::array<std::string_view, 13> kStyleWords = {"Bold",  "Italic", "Oblique", "Roman", "Regular",
                                                          "Plain", "Book",   "Medium",  "Light", "Demi",
                                                          "Semibold", "Black", "Heavy"};

bool contains(const auto& list, std::string_view word) {
    for (std::string_view w : list)
        if (w == word) return true;
    return false;
}

struct ParsedName {
    std::string_view family;
    std::vector<std::string_view> words;  // the style words in order
};

// Splits a style suffix into its capitalised words; false when any word is
// not a style word.
bool splitStyle(std::string_view suffix, std::vector<std::string_view>& words) {
    std::size_t at = 0;
    while (at < suffix.size()) {
        std::size_t end = at + 1;
        while (end < suffix.size() && !(suffix[end] >= 'A' && suffix[end] <= 'Z')) ++end;
        const std::string_view word = suffix.substr(at, end - at);
        if (!contains(kStyleWords, word)) return false;
        words.push_back(word);
        at = end;
    }
    return !words.empty();
}

ParsedName parse(std::string_view name) {
    ParsedName parsed{name, {}};
    const std::size_t dash = name.rfind('-');
    if (dash == std::string_view::npos || dash == 0) return parsed;
    std::vector<std::string_view> words;
    if (splitStyle(name.substr(dash + 1), words)) {
        parsed.family = name.substr(0, dash);
        parsed.words = std::move(words);
    }
    return parsed;
}

bool hasWord(const ParsedName& p, std::string_view word) {
    for (std::string_view w : p.words)
        if (w == word) return true;
    return false;
}

bool isWeightOrSlant(std::string_view w) {
    return w == "Bold" || w == "Italic" || w == "Oblique" || w == "Roman" || w == "Regular" || w == "Plain" ||
           w == "Demi" || w == "Semibold" || w == "Black" || w == "Heavy";
}

}  // namespace

bool fontNameHasBold(std::string_view name) {
    const ParsedName p = parse(name);
    return hasWord(p, "Bold") || hasWord(p, "Demi") || hasWord(p, "Semibold") || hasWord(p, "Black") ||
           hasWord(p, "Heavy");
}

bool fontNameHasItalic(std::string_view name) {
    const ParsedName p = parse(name);
    return hasWord(p, "Italic") || hasWord(p, "Oblique");
}

std::string fontNameWithTraits(std::string_view name, bool bold, bool italic) {
    const ParsedName p = parse(name);
    const bool oblique = hasWord(p, "Oblique") || (!hasWord(p, "Italic") && contains(kObliqueFamilies, p.family));
    const bool roman = hasWord(p, "Roman") || contains(kRomanFamilies, p.family);

    std::string suffix;
    // Words that are neither weight nor slant ("Light", "Medium", "Book")
    // describe the face and stay while it is not bold.
    if (!bold)
        for (std::string_view w : p.words)
            if (!isWeightOrSlant(w)) suffix += w;
    if (bold) suffix += "Bold";
    if (italic) suffix += oblique ? "Oblique" : "Italic";
    if (suffix.empty() && roman) suffix = "Roman";

    std::string out(p.family);
    if (!suffix.empty()) out += "-" + suffix;
    return out;
}

}  // namespace vorn
