/*
 * Takes one pattern section apart and later lays out digits by it. parseNumberSection cuts off the
 * colour word, finds the number part and splits the rest into prefix, placeholders and suffix.
 * layOut then needs only the placeholder strings and the already rounded digits; the caller adds
 * prefix, suffix and sign. Placeholders are matched to integer digits from the right and to
 * fraction digits from the left.
 */
#include "engine/NumberSection.h"

#include <array>

namespace vorn {

namespace {

bool isRequiredPlaceholder(char c) { return c >= '0' && c <= '9'; }
bool isSpacePlaceholder(char c) { return c == '_' || c == '?'; }

// Folds only A to Z, so the result does not depend on the locale and other bytes must match
// exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Where the number part starts: the first placeholder, or a point right
// before one (".00"); npos when the section is text only.
std::size_t numberStart(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isNumberPlaceholder(text[i])) return i;
        // A point counts only directly before a placeholder: in "Rs. 0" the point stays in the
        // text and the number starts at the "0".
        if (text[i] == '.' && i + 1 < text.size() && isNumberPlaceholder(text[i + 1])) return i;
    }
    return std::string_view::npos;
}

}  // namespace

bool isNumberPlaceholder(char c) { return c == '#' || c == '_' || c == '?' || (c >= '0' && c <= '9'); }

std::size_t colorWordLength(std::string_view text) {
    static constexpr std::array<std::string_view, 8> kWords = {"Black", "Blue", "Cyan", "Green",
                                                                "Magenta", "Red", "White", "Yellow"};
    if (text.empty() || text[0] != '[') return 0;
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return 0;
    const std::string_view word = text.substr(1, close - 1);
    for (std::string_view known : kWords) {
        // The length includes both brackets, 5 for "[Red]"; parseNumberSection takes off 2 to get
        // the word, in the pattern's own spelling. An unknown word gives 0 and stays in the
        // section as text.
        if (equalsIgnoringCase(word, known)) return close + 1;
    }
    return 0;
}

NumberSection parseNumberSection(std::string_view text) {
    NumberSection s;
    const std::size_t colorLength = colorWordLength(text);
    if (colorLength > 0) s.color.assign(text.substr(1, colorLength - 2));
    const std::string_view body = text.substr(colorLength);
    s.body.assign(body);
    const std::size_t start = numberStart(body);
    // "General" stands for the number in its shortest form, with text around
    // it as a number part would have; "TEXT" only as the whole section.
    const std::size_t general = body.find("General");
    // start is npos, the largest value, when there is no placeholder, so this comparison also
    // holds for a section without one. In "0 General" the placeholder comes first and "General" is
    // plain suffix text.
    if (body == "TEXT" || (general != std::string_view::npos && general < start)) {
        s.general = true;
        if (body != "TEXT") {
            s.prefix.assign(body.substr(0, general));
            s.suffix.assign(body.substr(general + 7));
        }
        s.percent = s.prefix.find('%') != std::string::npos || s.suffix.find('%') != std::string::npos;
        return s;
    }
    if (start == std::string_view::npos) {
        s.prefix.assign(body);
        s.percent = s.prefix.find('%') != std::string::npos;
        return s;
    }
    // "($#,##0.00)" becomes prefix "($", integer places "###0" with grouping, fraction places "00"
    // and suffix ")".
    s.hasNumber = true;
    std::size_t i = start;
    for (; i < body.size(); ++i) {
        const char c = body[i];
        if (isNumberPlaceholder(c)) {
            (s.hasPoint ? s.fractionPlaces : s.integerPlaces).push_back(c);
        } else if (c == ',' && i + 1 < body.size() && isNumberPlaceholder(body[i + 1])) {
            if (!s.hasPoint) s.grouped = true;
        } else if (c == '.' && !s.hasPoint) {
            s.hasPoint = true;
        } else {
            break;
        }
    }
    s.prefix.assign(body.substr(0, start));
    s.suffix.assign(body.substr(i));
    s.percent = s.prefix.find('%') != std::string::npos || s.suffix.find('%') != std::string::npos;
    return s;
}

std::string NumberSection::layOut(const RoundedDigits& digits, bool grouping, std::string_view thousandSeparator,
                                  std::string_view decimalSeparator) const {
    std::string out;
    // Integer part: the leftmost required placeholder fixes how many digits
    // show at least; space placeholders above the digits show as spaces.
    std::string integer = digits.integer;
    for (std::size_t i = 0; i < integerPlaces.size(); ++i) {
        if (isRequiredPlaceholder(integerPlaces[i])) {
            // The places to the right of the leftmost digit placeholder are filled too, even if
            // they are "#": 7 under "0##" shows "007".
            const std::size_t required = integerPlaces.size() - i;
            if (integer.size() < required) integer.insert(0, required - integer.size(), '0');
            break;
        }
    }
    for (std::size_t k = integer.size(); k < integerPlaces.size(); ++k) {
        if (isSpacePlaceholder(integerPlaces[integerPlaces.size() - 1 - k])) out.push_back(' ');
    }
    out.reserve(out.size() + integer.size() + (integer.size() / 3) * thousandSeparator.size() +
                decimalSeparator.size() + fractionPlaces.size());
    for (std::size_t i = 0; i < integer.size(); ++i) {
        out.push_back(integer[i]);
        const std::size_t fromRight = integer.size() - 1 - i;
        // Testing for more digits to the right keeps a separator off the end. Padding zeros are
        // already in place and are grouped as well, so 7 under "0,000" shows "0,007".
        if (grouping && fromRight > 0 && fromRight % 3 == 0) out.append(thousandSeparator);
    }
    // The point depends on the pattern alone, so 5 under "#.##" shows "5.".
    if (!hasPoint) return out;
    out.append(decimalSeparator);
    // Fraction part: digits up to the last required placeholder or the last
    // digit that is not 0, then spaces for trailing space placeholders.
    std::size_t shown = 0;
    // Keeps the last place that must show, so zeros before it are kept and those after it dropped.
    // Under "0.0#?" 1.5 gives "1.5" and a space for the "?", and 1.05 gives "1.05" and a space.
    for (std::size_t j = 0; j < fractionPlaces.size(); ++j) {
        const bool nonZero = j < digits.fraction.size() && digits.fraction[j] != '0';
        if (isRequiredPlaceholder(fractionPlaces[j]) || nonZero) shown = j + 1;
    }
    for (std::size_t j = 0; j < fractionPlaces.size(); ++j) {
        if (j < shown) out.push_back(j < digits.fraction.size() ? digits.fraction[j] : '0');
        else if (isSpacePlaceholder(fractionPlaces[j])) out.push_back(' ');
    }
    return out;
}

}  // namespace vorn
