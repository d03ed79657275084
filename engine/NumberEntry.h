#pragma once
// Readers of number text: deciding whether a typed entry is a number,
// measuring a number inside a formula or a cell text, and converting it.
// Every reader stays inside the text it is given; a text that is no number is
// reported by the result, never by a message.
//
// Number kind (the kind results): 0 plain, 1 percent, 2 with an exponent,
// 3 currency.

#include <string_view>

namespace vorn {

// Entry form: 1 when the whole text is a number, with its kind and value;
// else 0 (kind and value then untouched). Accepts leading white space, a "-",
// then `currency_sym`, digits with `thou_sep` anywhere and one `dec_sep`,
// "%" and an exponent; see NumberEntry.cpp for the exact rules.
int lenOfNumber(std::string_view text, int& kind, double& value);

// Length form: the number of characters of the number at the start of the
// text, leading blanks and tabs and trailing blanks included; 0 when none.
// Kind is 0 when the result is 0. Always uses "$" as the currency sign.
int lenOfNumber(std::string_view text, int& kind);

// Short form: the length form with the kind discarded.
int lenOfNumber(std::string_view text);

// The value of the number at the start of the text, 0 when there is none.
double Vatof(std::string_view text);

// Vatof of the text, divided by 100 when the last non-blank of its first n
// characters is "%" or "`". n is limited to the text's length.
double Tbatof(std::string_view text, int n);

}  // namespace vorn
