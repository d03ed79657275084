#pragma once
// The user's date pattern, set at launch from the user defaults and by the
// preferences panel: the calendar format in which a date value given to a
// cell is written as the cell's input text.

#include <string>

extern std::string dateFormatString;
