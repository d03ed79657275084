#pragma once
// Process-wide settings of number entry.

#include <string>

namespace vorn {

// The currency symbol accepted in typed numbers: one character, UTF-8
// encoded. Launch and the preferences panel set it from the first character
// of the currency display pattern; empty accepts no currency symbol.
extern std::string currency_sym;
// The user's currency display pattern (display-format slot 31); its first
// character is currency_sym.
extern std::string currencyFormatString;
// Thousands separator and decimal separator of number entry. Number text is
// locale-independent: nothing changes them.
extern char thou_sep;
extern char dec_sep;

}  // namespace vorn
