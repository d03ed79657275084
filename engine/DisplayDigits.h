#pragma once
// The decimal digits of a number as display formats show them. Rounding works
// on the shortest decimal text that reads back to the same double, so a value
// entered as 1.005 shows as 1.01 with two decimals, as the user typed it, and
// not as the binary neighbour just below it would round. Halves go away from
// zero, as vornrint does. Everything is locale-independent.

#include <cstddef>
#include <string>

namespace vorn {

// The shortest decimal form of a finite double: significant digits without a
// point (no leading zeros, "0" for zero) and the power of ten of the first
// digit, so that 1234.5 is "12345" with exponent 3 and 0.00123 is "123" with
// exponent -3. The sign is not part of it.
struct ShortestDecimal {
    std::string digits;
    int exponent = 0;
};
ShortestDecimal shortestDecimalOf(double value);

// |value| rounded to `places` decimals: the integer digits without leading
// zeros ("" when the integer part is 0) and exactly `places` fraction digits.
// The value must be finite; a huge one gives all its integer digits (at most
// 309), so the length is bounded by 309 + places.
struct RoundedDigits {
    std::string integer;
    std::string fraction;

    bool isZero() const { return integer.empty() && fraction.find_first_not_of('0') == std::string::npos; }
};
RoundedDigits roundedDigitsOf(double value, std::size_t places);

// The shortest text that reads back to the same double ("0.1", "1e+20",
// "-2.5"), with "." as the decimal point. For finite values only.
std::string shortestTextOf(double value);

}  // namespace vorn
