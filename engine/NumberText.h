#pragma once
// Writers of number and date text. Number text is locale-independent.
//
// Display-format codes of formatNumber and formatDate (also positions in a
// workbook's display-format list):
//   0 "%g"   2 fixed   3 grouped   9 percent   11 "%.*e"   31 currency
//   37 a bar of "+" or "-", one per unit of the magnitude, at most 500
//   dates and times: 15 "%d-%b-%Y"  16 "%d-%b"  17 "%b %Y"  22 "%m/%d/%Y %H:%M"
//   24 "%m/%d"  33 "%m/%d/%Y %H:%M:%S"  34 "%H:%M:%S"  35 "%H:%M"  36 "%m/%d/%Y"
// Precisions are limited to 0-99.

#include <string>

namespace vorn {

// The shortest text that the number readers turn back into the same double:
// plain decimal for decimal exponents from -20 to 20 ("0.1", "-12.5",
// "100000000000000000000"), an exponent form beyond ("1e+21", "2.5e-300").
// Negative zero writes "0"; NaN and infinities write "NaN", "Infinity" and
// "-Infinity", which no reader takes for a number.
std::string Tbftoa(double value);

// Fixed point with precision decimals, at most 100 digits: "NaN" for a NaN,
// "Infinity" when the value scaled by 10^precision is 1e100 or more. Values
// below -1e-16 carry a "-".
std::string doubleToFixed(double value, int precision);

// Fixed point with "," between groups of three whole-part digits: followed by
// one blank for values of 0 or more, in parentheses for negative values.
std::string doubleToCommaStr(double value, int precision);

// The text of doubleToCommaStr, appended to what the buffer holds.
void doubleToDollarStr(double value, int precision, std::string& buffer);

// Replaces the buffer by the text of the display-format code: empty for a
// code it does not know; date and time codes format the value as a serial.
void formatNumber(std::string& buffer, double value, int precision, int code);

// Replaces the buffer by the date text of a date or time code in the local
// time zone and returns true; any other code leaves the buffer untouched and
// returns false.
bool formatDate(std::string& buffer, double serial, int code);

}  // namespace vorn
