#pragma once
// The base number formatter: turns a number into text by a display-format
// pattern of up to three sections separated by ";". With three they are the
// forms of positive numbers, zero and negative numbers; with two, of positive
// numbers and zero, and of negative numbers; one section serves every value
// and puts a "-" in front of a negative number that does not round to zero.
// A negative number is shown by its own section as its magnitude, so the
// sign comes only from that section's text. Sections past the third are not
// used. A section is laid out as NumberSection describes; the thousand and
// decimal separators shown are this formatter's settings ("," and "." to
// begin with), and grouping is on when the pattern has a "," in a number part.
//
// A formatter without a pattern, an empty pattern, the word "General" in a
// section and the section "TEXT" show the shortest text that reads back to
// the number; a "%" in a section's text shows the number times 100. Not a
// number shows "NaN" and the infinities "Infinity" and "-Infinity", whatever
// the pattern. Output is bounded by the pattern's length plus the 309 digits
// of the largest double.

#include "engine/NumberSection.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class TypedArchiver;
class TypedUnarchiver;

class NumberPattern {
public:
    NumberPattern() = default;
    NumberPattern(const NumberPattern&) = default;
    NumberPattern& operator=(const NumberPattern&) = default;
    virtual ~NumberPattern();

    virtual void setFormat(const std::string& pattern);
    const std::string& format() const { return format_; }

    // Each separator is one character: the first of the given text, or none
    // for an empty text.
    const std::string& decimalSeparator() const { return decimalSeparator_; }
    void setDecimalSeparator(std::string_view separator);
    const std::string& thousandSeparator() const { return thousandSeparator_; }
    void setThousandSeparator(std::string_view separator);
    bool hasThousandSeparators() const { return hasThousandSeparators_; }
    void setHasThousandSeparators(bool on) { hasThousandSeparators_ = on; }

    // The text of a number; none when the formatter has no text for it.
    virtual std::optional<std::string> stringForObjectValue(double value) const;
    // The colour word ("Red") of the section that shows the value, "" when it
    // has none.
    std::string colorForObjectValue(double value) const;

    // The record: the pattern, the grouping flag and the two separators.
    // Reading replaces this formatter only when the whole record reads; a bad
    // record raises ArchiveError and leaves it as it was.
    virtual void encodeWithCoder(TypedArchiver& coder) const;
    virtual void initWithCoder(TypedUnarchiver& coder);

    friend bool operator==(const NumberPattern& a, const NumberPattern& b);

protected:
    // The section that shows a value, and whether a "-" goes in front of it
    // (a negative value with a one-section pattern). Null without sections.
    struct SectionChoice {
        const NumberSection* section = nullptr;
        bool minus = false;
    };
    SectionChoice sectionFor(double value) const;

    // The pattern given to the base formatter itself, which a subclass that
    // rewrites patterns calls with its result.
    void setBaseFormat(const std::string& pattern);

    // "NaN", "Infinity" or "-Infinity".
    static std::string nonFiniteText(double value);
    // The shortest text of a finite number, with this formatter's decimal
    // separator.
    std::string generalText(double value) const;

private:
    std::string format_;
    std::vector<NumberSection> sections_;
    std::string decimalSeparator_ = ".";
    std::string thousandSeparator_ = ",";
    bool hasThousandSeparators_ = false;
};

}  // namespace vorn
