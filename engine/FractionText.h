#pragma once
// Numbers shown as fractions by a section such as "# ?/?" or "# ??/??": an
// optional whole part, then the numerator, "/" and the denominator. The
// fraction is the nearest one whose denominator has no more digits than the
// denominator's placeholders (at most 9); digits written as the denominator
// ("# ?/8") fix it instead. Without a whole part ("?/?") the number is shown
// as an improper fraction. Placeholders pad as in any number part: "0" with
// zeros, "_" and "?" with spaces (the numerator on its left, the denominator
// on its right), "#" not at all. A number with no fraction left after
// rounding shows its whole part alone, "0" when that is empty too.

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

struct FractionText {
    std::string text;   // the section's text with the number laid out in it
    bool zero = false;  // the number showed as 0
};

// The magnitude (finite, not negative) laid out by a section body (the
// section after its colour word); none when the body holds no fraction, that
// is no "/" with a placeholder or digit on either side.
std::optional<FractionText> fractionText(double magnitude, std::string_view body, bool grouping,
                                         std::string_view thousandSeparator);

}  // namespace vorn
