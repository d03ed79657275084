/*
 * Formats a double by choosing a section of the pattern, rounding the magnitude to that section's
 * decimals and letting the section lay out the digits. setBaseFormat parses the pattern once into
 * sections_, which formatting and colour lookup both read through sectionFor, so text and colour
 * come from the same section. The separators and the grouping flag belong to the formatter and
 * apply to all its sections.
 */
#include "engine/NumberPattern.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"
#include "platform/foundation/Utf8.h"

#include <cmath>

namespace vorn {

namespace {

constexpr std::size_t kMaxSections = 3;

std::string firstCharacter(std::string_view text) {
    std::string out;
    if (text.empty()) return out;
    std::size_t pos = 0;
    // Copies one whole UTF-8 character, not one byte, so a separator may take several bytes.
    utf8Append(out, utf8Next(text, pos));
    return out;
}

}  // namespace

NumberPattern::~NumberPattern() = default;

void NumberPattern::setFormat(const std::string& pattern) { setBaseFormat(pattern); }

void NumberPattern::setBaseFormat(const std::string& pattern) {
    format_ = pattern;
    sections_.clear();
    // Grouping is worked out anew from each pattern, so setHasThousandSeparators has to be called
    // after the pattern is set. A "," in one section turns it on for all of them.
    hasThousandSeparators_ = false;
    if (pattern.empty()) return;
    std::size_t start = 0;
    while (sections_.size() < kMaxSections) {
        const std::size_t end = pattern.find(';', start);
        const std::size_t length = (end == std::string::npos ? pattern.size() : end) - start;
        sections_.push_back(parseNumberSection(std::string_view(pattern).substr(start, length)));
        if (sections_.back().grouped) hasThousandSeparators_ = true;
        if (end == std::string::npos) break;
        // After a final ";" start equals the pattern's size, which substr allows. "0;" thus has an
        // empty second section, and a negative number shows as an empty text.
        start = end + 1;
    }
}

void NumberPattern::setDecimalSeparator(std::string_view separator) { decimalSeparator_ = firstCharacter(separator); }

void NumberPattern::setThousandSeparator(std::string_view separator) { thousandSeparator_ = firstCharacter(separator); }

// The choice is made before rounding: -0.001 under "0.0;(0.0)" takes the second section and shows
// "(0.0)". The pointer refers into sections_ and is good only until the pattern is set again.
NumberPattern::SectionChoice NumberPattern::sectionFor(double value) const {
    SectionChoice choice;
    switch (sections_.size()) {
    case 0:
        break;
    case 1:
        choice.section = &sections_[0];
        choice.minus = value < 0.0;
        break;
    case 2:
        choice.section = &sections_[value < 0.0 ? 1 : 0];
        break;
    default:
        choice.section = &sections_[value > 0.0 ? 0 : value == 0.0 ? 1 : 2];
        break;
    }
    return choice;
}

std::string NumberPattern::nonFiniteText(double value) {
    // NaN is tested first because it compares false with 0 and would otherwise come out as
    // "Infinity".
    if (std::isnan(value)) return "NaN";
    return value < 0.0 ? "-Infinity" : "Infinity";
}

std::string NumberPattern::generalText(double value) const {
    std::string text = shortestTextOf(value);
    if (decimalSeparator_ != ".") {
        const std::size_t point = text.find('.');
        if (point != std::string::npos) text.replace(point, 1, decimalSeparator_);
    }
    return text;
}

std::optional<std::string> NumberPattern::stringForObjectValue(double value) const {
    if (!std::isfinite(value)) return nonFiniteText(value);
    const SectionChoice choice = sectionFor(value);
    if (choice.section == nullptr) return generalText(value);
    const NumberSection& s = *choice.section;
    double magnitude = std::fabs(value);
    if (s.percent) magnitude *= 100.0;
    // Times 100 can overflow a finite number, as with 1e307; the original value still supplies the
    // sign.
    if (!std::isfinite(magnitude)) return nonFiniteText(value);

    std::string number;
    bool zero = magnitude == 0.0;
    if (s.general) {
        number = generalText(magnitude);
    } else if (s.hasNumber) {
        const RoundedDigits digits = roundedDigitsOf(magnitude, s.fractionPlaces.size());
        // Zero is judged again after rounding, so -0.04 under "0.0" shows "0.0" without a minus.
        zero = digits.isZero();
        number = s.layOut(digits, hasThousandSeparators_, thousandSeparator_, decimalSeparator_);
    }
    std::string text;
    text.reserve(1 + s.prefix.size() + number.size() + s.suffix.size());
    // The minus goes before the prefix: -5 under "$0.00" gives "-$5.00". A section of text only
    // gets none.
    if (choice.minus && !zero && (s.hasNumber || s.general)) text.push_back('-');
    text += s.prefix;
    text += number;
    text += s.suffix;
    return text;
}

std::string NumberPattern::colorForObjectValue(double value) const {
    const SectionChoice choice = sectionFor(value);
    return choice.section != nullptr ? choice.section->color : std::string();
}

void NumberPattern::encodeWithCoder(TypedArchiver& coder) const {
    // initWithCoder reads these four fields in this same order; change both together.
    coder.encodeString(format_);
    coder.encodeChar(hasThousandSeparators_ ? 1 : 0);
    coder.encodeString(thousandSeparator_);
    coder.encodeString(decimalSeparator_);
}

void NumberPattern::initWithCoder(TypedUnarchiver& coder) {
    const std::string pattern = coder.decodeString();
    const std::int8_t grouping = coder.decodeChar();
    if (grouping != 0 && grouping != 1) throw ArchiveError("number format: grouping flag is not 0 or 1");
    const std::string thousand = coder.decodeString();
    const std::string decimal = coder.decodeString();
    if (utf8Length(thousand) > 1 || utf8Length(decimal) > 1)
        throw ArchiveError("number format: a separator is longer than one character");
    // The record is built in a separate object, so an exception while reading or checking leaves
    // this one unchanged.
    NumberPattern read;
    read.setBaseFormat(pattern);
    // Must follow setBaseFormat, which sets the flag from the pattern and would overwrite the
    // stored choice.
    read.hasThousandSeparators_ = grouping == 1;
    read.thousandSeparator_ = thousand;
    read.decimalSeparator_ = decimal;
    *this = std::move(read);
}

bool operator==(const NumberPattern& a, const NumberPattern& b) {
    // sections_ is left out because it follows entirely from format_.
    return a.format_ == b.format_ && a.hasThousandSeparators_ == b.hasThousandSeparators_ &&
           a.thousandSeparator_ == b.thousandSeparator_ && a.decimalSeparator_ == b.decimalSeparator_;
}

}  // namespace vorn
