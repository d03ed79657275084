#pragma once
// Readers of typed dates and times.

#include <string_view>

namespace vorn {

// 1 when the text, without its trailing white space, is a date or a time in
// one of the entry formats; serial is then its date serial (seconds since
// 1 January 2001 00:00:00 GMT, local calendar) and kind 0 for a date, 1 for a
// time of day (which lies on 1 January 2001, local time). Otherwise 0, with
// serial -1.0 and kind 0. The caller's text is not changed.
int isDate(std::string_view text, double& serial, int& kind);
// A null text is no date.
int isDate(const char* text, double& serial, int& kind);

// Reads a time of day at the start of the text ("9:30", "1.2.3 pm"): the
// number of characters read, trailing blanks and tabs included, with seconds
// set to the seconds since midnight; -1 when the text is not a time (seconds
// then untouched).
int isTime(std::string_view text, unsigned long& seconds);

}  // namespace vorn
