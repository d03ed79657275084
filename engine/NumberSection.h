#pragma once
// One section of a display-format pattern taken apart. The number part is the
// first run of placeholders ("#", "_", "?", "0" to "9") with the thousand
// separator "," and one decimal point "." among them; everything else is text
// shown as it stands around the number, except a colour word such as "[Red]"
// at the very start of the section. The pattern always writes "," and "."
// whatever separators the formatter shows, so that changing the separators
// never changes what a pattern means.
//
// The placeholders: "0" (and any other digit) always shows a digit, "#" shows
// a digit only where the number has one, "_" and "?" show a space there
// instead. Before the point the number's own digits all show, however few
// placeholders there are; after the point the value is rounded to as many
// decimals as there are placeholders.

#include "engine/DisplayDigits.h"

#include <string>
#include <string_view>

namespace vorn {

struct NumberSection {
    std::string color;           // the colour word without brackets, "" when none
    std::string body;            // the section after its colour word
    std::string prefix;          // text before the number part
    std::string suffix;          // text after it
    std::string integerPlaces;   // placeholders before the point, separators left out
    std::string fractionPlaces;  // placeholders after the point
    bool hasNumber = false;      // false for a section of text only, such as "$-"
    bool hasPoint = false;
    bool grouped = false;        // a thousand separator among the integer placeholders
    bool percent = false;        // a "%" in the text: the value is shown times 100
    bool general = false;        // "General" (or the section "TEXT"): the number in its shortest form

    // The digits of a magnitude (already rounded to fractionPlaces.size()
    // decimals) laid out by the placeholders, without prefix and suffix.
    std::string layOut(const RoundedDigits& digits, bool grouping, std::string_view thousandSeparator,
                       std::string_view decimalSeparator) const;
};

NumberSection parseNumberSection(std::string_view text);

bool isNumberPlaceholder(char c);

// The colour words a section may begin with, matched without regard to case:
// Black, Blue, Cyan, Green, Magenta, Red, White, Yellow. The length of the
// bracketed word at the start of text, 0 when there is none.
std::size_t colorWordLength(std::string_view text);

}  // namespace vorn
