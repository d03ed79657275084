/*
 * Turns numbers into text as plain, percent, scientific or fraction. setFormat reads the type and
 * precision off the full pattern, then gives the base formatter a pattern with the percent and
 * scientific markers cut off. stringForObjectValue switches on the stored type and puts back what
 * was cut: the percent sign or the exponent. The base pattern alone therefore no longer tells the
 * type, which is why archiving carries both fields beside it.
 */
#include "engine/VornNumberFormatter.h"

#include "engine/DisplayDigits.h"
#include "engine/FractionText.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace vorn {

namespace {

// A slash counts as a fraction bar only with one of these characters directly on each side.
constexpr char kPlaceholders[] = "#_?";

// Each section cut before its marker; a section without one passes whole.
// Only a pattern of exactly three sections keeps its third.
std::string cutSections(const std::string& pattern, std::string_view marker) {
    // With the marker "%", "0.0%;-0.0%" splits into two sections and comes back as "0.0;-0.0".
    // Anything after the marker in a section goes with it, and of four or more sections only the
    // first two stay.
    std::vector<std::string_view> sections;
    std::string_view rest(pattern);
    for (;;) {
        const std::size_t semicolon = rest.find(';');
        sections.push_back(rest.substr(0, semicolon));
        // The last section is pushed before this test, so even an empty pattern yields one section
        // and sections[0] exists.
        if (semicolon == std::string_view::npos) break;
        rest.remove_prefix(semicolon + 1);
    }
    const auto cut = [marker](std::string_view section) { return section.substr(0, section.find(marker)); };
    std::string result(cut(sections[0]));
    if (sections.size() >= 2) {
        result += ';';
        result += cut(sections[1]);
    }
    if (sections.size() == 3) {
        result += ';';
        result += cut(sections[2]);
    }
    return result;
}

}  // namespace

VornNumberFormatter::VornNumberFormatter() : placeholders_(kPlaceholders), defs_(&UserDefaults::standard()) {
    currencySym_ = defs_->stringForKey("NSCurrencySymbol");
}

VornNumberFormatter::~VornNumberFormatter() = default;

// The order of the tests decides for patterns that fit several types: "E+" wins over "%;", and
// both win over a slash. Only the first slash is looked at, and it must have a neighbour on both
// sides, so "# ?/?" is a fraction while "m/d" is plain.
int VornNumberFormatter::_formatType(const std::string& pattern) const {
    if (pattern.find("E+") != std::string::npos) return kFormatScientific;
    if (pattern.find("%;") != std::string::npos) return kFormatPercent;
    const std::size_t slash = pattern.find('/');
    if (slash != std::string::npos && slash > 0 && slash + 1 < pattern.size() &&
        placeholders_.find(pattern[slash - 1]) != std::string::npos &&
        placeholders_.find(pattern[slash + 1]) != std::string::npos)
        return kFormatFraction;
    return kFormatPlain;
}

void VornNumberFormatter::setFormat(const std::string& pattern) {
    // Precision counts the digits directly after the first decimal separator and stops at any
    // other character: "0.00;-0.00" gives 2 and "0.0#" gives 1. An empty separator is not searched
    // for, since it would match at the very start.
    precision_ = 0;
    const std::string& point = decimalSeparator();
    const std::size_t at = point.empty() ? std::string::npos : pattern.find(point);
    if (at != std::string::npos) {
        for (std::size_t i = at + point.size(); i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9'; ++i)
            ++precision_;
    }
    // The type must come from the uncut pattern, because the next step removes the markers it is
    // recognised by.
    formatType_ = _formatType(pattern);
    if (formatType_ == kFormatPercent) setBaseFormat(cutSections(pattern, "%"));
    else if (formatType_ == kFormatScientific) setBaseFormat(cutSections(pattern, "E+"));
    else setBaseFormat(pattern);
}

std::optional<std::string> VornNumberFormatter::stringForObjectValue(double value) const {
    switch (formatType_) {
    case kFormatPlain:
        return NumberPattern::stringForObjectValue(value);
    case kFormatPercent: {
        const double scaled = value * 100.0;
        // A huge value overflows to infinity, which takes no "%".
        if (!std::isfinite(scaled)) return nonFiniteText(scaled);
        std::optional<std::string> text = NumberPattern::stringForObjectValue(scaled);
        if (text) *text += '%';
        return text;
    }
    case kFormatScientific:
        return scientificText(value);
    case kFormatFraction:
        return fracForObject(value);
    // _setType and initWithCoder store any integer, so a type outside the four known ones ends
    // here and gives no text.
    default:
        return std::nullopt;
    }
}

// The mantissa and the exponent come from the number's shortest decimal text
// rather than from multiplying or dividing by 10 until the mantissa lies in
// [1, 10): those steps gather rounding errors that leave 1e-13, say, as
// 9.9999999999999982 times 10^-14. A mantissa that rounds up to 10 at the
// pattern's precision moves one place, so 9.999 with two decimals shows
// 1.00E+1 rather than 10.00E+0.
std::string VornNumberFormatter::scientificText(double value) const {
    if (!std::isfinite(value)) return nonFiniteText(value);
    int exponent = 0;
    double mantissa = 0.0;
    // Zero skips the digit work and keeps exponent 0, so it ends in "E+0".
    if (value != 0.0) {
        const ShortestDecimal d = shortestDecimalOf(value);
        exponent = d.exponent;
        std::string text = d.digits.substr(0, 1);
        // The digits get their point after the first one: 1234 has the digits "1234", read back as
        // 1.234 with exponent 3.
        if (d.digits.size() > 1) text += '.' + d.digits.substr(1);
        std::from_chars(text.data(), text.data() + text.size(), mantissa);
        // The clamp matters because a negative precision, which _setPrecision allows, would become
        // a huge count when cast to size_t.
        const RoundedDigits rounded = roundedDigitsOf(mantissa, static_cast<std::size_t>(std::max(precision_, 0)));
        // Two integer digits mean the mantissa rounded up to 10. With two decimals, 9.999 becomes
        // 0.9999 and the exponent goes up by one; the base formatter then rounds the mantissa to
        // 1.00.
        if (rounded.integer.size() > 1) {
            mantissa /= 10.0;
            ++exponent;
        }
        if (value < 0.0) mantissa = -mantissa;
    }
    std::string text = NumberPattern::stringForObjectValue(mantissa).value_or(std::string());
    // A negative exponent brings its own minus from to_string, so only the others need the plus
    // written out.
    text += exponent >= 0 ? "E+" : "E";
    text += std::to_string(exponent);
    return text;
}

std::optional<std::string> VornNumberFormatter::fracForObject(double value) const {
    if (!std::isfinite(value)) return nonFiniteText(value);
    const SectionChoice choice = sectionFor(value);
    if (choice.section == nullptr) return generalText(value);
    // The fraction is built from the magnitude; the sign is added below only where the chosen
    // section asks for it.
    std::optional<FractionText> fraction =
        fractionText(std::fabs(value), choice.section->body, hasThousandSeparators(), thousandSeparator());
    // A section that holds no fraction ("-" for zero, say) shows as any other.
    if (!fraction) return NumberPattern::stringForObjectValue(value);
    // A negative value whose fraction comes out as zero shows without a minus.
    if (choice.minus && !fraction->zero) fraction->text.insert(0, 1, '-');
    return std::move(fraction->text);
}

VornNumberFormatter& VornNumberFormatter::setCurrencySymbol(std::string_view symbol) {
    currencySym_.assign(symbol);
    return *this;
}

VornNumberFormatter& VornNumberFormatter::setPrefix(int prefix) {
    isPrefix_ = prefix;
    return *this;
}

// The order of these fields is the record's layout; initWithCoder must read them in the same
// order, so change both together.
void VornNumberFormatter::encodeWithCoder(TypedArchiver& coder) const {
    NumberPattern::encodeWithCoder(coder);
    coder.encodeInt(formatType_);
    coder.encodeInt(isPrefix_);
    coder.encodeInt(precision_);
    coder.encodeInt(negOption_);
    coder.encodeInt(denominator_);
    coder.encodeString(currencySym_);  // "I" its smallest encoding, then its bytes
}

void VornNumberFormatter::initWithCoder(TypedUnarchiver& coder) {
    // The whole record goes into locals first, so a read that throws halfway leaves this formatter
    // as it was.
    NumberPattern base;
    base.initWithCoder(coder);
    const int type = coder.decodeInt();
    const int prefix = coder.decodeInt();
    const int places = coder.decodeInt();
    const int option = coder.decodeInt();
    const int denom = coder.decodeInt();
    std::string symbol = coder.decodeString();

    static_cast<NumberPattern&>(*this) = base;
    // setFormat must not be used here: the base holds the cut pattern, so a percent format stored
    // as "0.0;-0.0" would be taken for plain.
    formatType_ = type;
    isPrefix_ = prefix;
    precision_ = places;
    negOption_ = option;
    denominator_ = denom;
    currencySym_ = std::move(symbol);
    placeholders_ = kPlaceholders;
    defs_ = nullptr;
}

bool operator==(const VornNumberFormatter& a, const VornNumberFormatter& b) {
    // The placeholders and the user defaults handle are left out, so a decoded formatter, whose
    // handle is null, can still equal the one that was encoded.
    return static_cast<const NumberPattern&>(a) == static_cast<const NumberPattern&>(b) &&
           a.formatType_ == b.formatType_ && a.currencySym_ == b.currencySym_ && a.isPrefix_ == b.isPrefix_ &&
           a.precision_ == b.precision_ && a.negOption_ == b.negOption_ && a.denominator_ == b.denominator_;
}

}  // namespace vorn
