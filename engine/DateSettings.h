#pragma once
// The user's date pattern, set at launch from the user defaults and by the
// preferences panel: the calendar format in which a date value given to a
// cell is written as the cell's input text.

#include <string>

namespace vorn {

extern std::string dateFormatString;
// The user's time pattern (display-format slot 20), set with the date
// pattern.
extern std::string timeFormatString;

}  // namespace vorn
