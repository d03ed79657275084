#include "engine/FractionText.h"

#include "engine/DisplayDigits.h"
#include "engine/NumberSection.h"
#include "engine/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vorn {

namespace {

constexpr std::size_t kMaxDenominatorDigits = 9;

bool isSpacePlaceholder(char c) { return c == '_' || c == '?'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

struct Fraction {
    double numerator = 0.0;
    double denominator = 1.0;
};

// The fraction nearest to x (0 <= x < 1) whose denominator is at most limit:
// the last continued-fraction convergent within the limit or the best
// semiconvergent after it.
Fraction nearestFraction(double x, std::int64_t limit) {
    std::int64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    double y = x;
    for (int step = 0; step < 64; ++step) {
        const double whole = std::floor(y);
        if (whole > static_cast<double>(limit)) break;
        const auto a = static_cast<std::int64_t>(whole);
        if (q1 != 0 && a > (limit - q0) / q1) {
            // The full step would pass the limit: the largest semiconvergent
            // that fits may still beat the convergent so far.
            const std::int64_t k = (limit - q0) / q1;
            const double pk = static_cast<double>(p0 + k * p1), qk = static_cast<double>(q0 + k * q1);
            const double semi = pk / qk, conv = static_cast<double>(p1) / static_cast<double>(q1);
            if (k > 0 && std::fabs(semi - x) < std::fabs(conv - x)) return {pk, qk};
            break;
        }
        const std::int64_t p2 = a * p1 + p0, q2 = a * q1 + q0;
        p0 = p1, q0 = q1, p1 = p2, q1 = q2;
        const double rest = y - whole;
        if (rest <= 0.0 || static_cast<double>(p1) / static_cast<double>(q1) == x) break;
        y = 1.0 / rest;
    }
    if (q1 == 0) return {0.0, 1.0};
    return {static_cast<double>(p1), static_cast<double>(q1)};
}

// A whole number laid out over the whole part's placeholders.
std::string layOutWhole(const std::string& digits, const std::string& places, bool grouping,
                        std::string_view thousandSeparator) {
    NumberSection section;
    section.hasNumber = true;
    section.integerPlaces = places;
    return section.layOut({digits, ""}, grouping, thousandSeparator, "");
}

// Digits of a whole number held in a double.
std::string wholeDigits(double value) { return roundedDigitsOf(value, 0).integer; }

// Digits laid out right-aligned over placeholders (the numerator).
std::string padLeft(const std::string& digits, std::string_view places) {
    std::string out;
    for (std::size_t k = digits.size(); k < places.size(); ++k) {
        const char p = places[places.size() - 1 - k];
        if (isDigit(p)) out.push_back('0');
        else if (isSpacePlaceholder(p)) out.push_back(' ');
    }
    return out + digits;
}

// Digits laid out left-aligned over placeholders (the denominator).
std::string padRight(std::string digits, std::string_view places) {
    for (std::size_t k = digits.size(); k < places.size(); ++k) {
        if (isSpacePlaceholder(places[k])) digits.push_back(' ');
    }
    return digits;
}

}  // namespace

std::optional<FractionText> fractionText(double magnitude, std::string_view body, bool grouping,
                                         std::string_view thousandSeparator) {
    std::size_t slash = std::string_view::npos;
    for (std::size_t i = 1; i + 1 < body.size(); ++i) {
        if (body[i] == '/' && isNumberPlaceholder(body[i - 1]) && isNumberPlaceholder(body[i + 1])) {
            slash = i;
            break;
        }
    }
    if (slash == std::string_view::npos) return std::nullopt;

    std::size_t numeratorStart = slash;
    while (numeratorStart > 0 && isNumberPlaceholder(body[numeratorStart - 1])) --numeratorStart;
    std::size_t denominatorEnd = slash + 1;
    while (denominatorEnd < body.size() && isNumberPlaceholder(body[denominatorEnd])) ++denominatorEnd;
    const std::string_view numeratorPlaces = body.substr(numeratorStart, slash - numeratorStart);
    const std::string_view denominatorPlaces = body.substr(slash + 1, denominatorEnd - slash - 1);

    // The whole part: the last run of placeholders (with separators) before
    // the numerator; what lies between is the gap, shown with the whole part.
    const std::string_view before = body.substr(0, numeratorStart);
    std::size_t wholeEnd = before.size();
    while (wholeEnd > 0 && !isNumberPlaceholder(before[wholeEnd - 1])) --wholeEnd;
    std::size_t wholeStart = wholeEnd;
    while (wholeStart > 0 && (isNumberPlaceholder(before[wholeStart - 1]) || before[wholeStart - 1] == ',')) --wholeStart;
    const bool hasWhole = wholeEnd > 0;
    const std::string_view prefix = before.substr(0, hasWhole ? wholeStart : before.size());
    const std::string_view gap = hasWhole ? before.substr(wholeEnd) : std::string_view();
    std::string wholePlaces;
    bool wholeGrouped = false;
    for (char c : before.substr(wholeStart, wholeEnd - wholeStart)) {
        if (c == ',') wholeGrouped = true;
        else wholePlaces.push_back(c);
    }

    double whole = hasWhole ? std::floor(magnitude) : 0.0;
    const double rest = magnitude - whole;

    bool fixed = denominatorPlaces.size() <= kMaxDenominatorDigits;
    for (char c : denominatorPlaces) fixed = fixed && isDigit(c);
    double fixedDenominator = 0.0;
    if (fixed) {
        for (char c : denominatorPlaces) fixedDenominator = fixedDenominator * 10.0 + (c - '0');
        fixed = fixedDenominator > 0.0;
    }
    Fraction f;
    if (!hasWhole && magnitude >= 1e15) {
        // Past this every double is a whole number, and its fraction is /1.
        f = {magnitude, 1.0};
        if (fixed) f = {vornrint(magnitude * fixedDenominator), fixedDenominator};
    } else if (fixed) {
        f = {vornrint(rest * fixedDenominator), fixedDenominator};
        if (!hasWhole) f.numerator = vornrint(magnitude * fixedDenominator);
    } else {
        std::int64_t limit = 1;
        for (std::size_t i = 0; i < std::min(denominatorPlaces.size(), kMaxDenominatorDigits); ++i) limit *= 10;
        f = nearestFraction(hasWhole ? rest : magnitude - std::floor(magnitude), limit - 1);
        if (!hasWhole) f.numerator += std::floor(magnitude) * f.denominator;
    }
    if (hasWhole && f.numerator >= f.denominator) {
        whole += 1.0;
        f.numerator -= f.denominator;
    }

    FractionText out;
    out.text.assign(prefix);
    const std::string wholeText = whole > 0.0 ? wholeDigits(whole) : std::string();
    if (f.numerator == 0.0) {
        out.zero = wholeText.empty();
        out.text += out.zero ? std::string("0")
                             : layOutWhole(wholeText, wholePlaces, grouping && wholeGrouped, thousandSeparator);
    } else {
        if (hasWhole) {
            // A whole part that shows no digit ("#" and 0) takes its gap with it.
            const std::string shown = layOutWhole(wholeText, wholePlaces, grouping && wholeGrouped, thousandSeparator);
            out.text += shown;
            if (shown.find_first_not_of(' ') != std::string::npos) out.text += gap;
        }
        out.text += padLeft(wholeDigits(f.numerator), numeratorPlaces);
        out.text.push_back('/');
        out.text += fixed ? std::string(denominatorPlaces) : padRight(wholeDigits(f.denominator), denominatorPlaces);
    }
    out.text += body.substr(denominatorEnd);
    return out;
}

}  // namespace vorn
