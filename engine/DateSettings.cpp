#include "engine/DateSettings.h"

std::string dateFormatString = "%a %d %b, %Y";
std::string timeFormatString = "%H:%M:%S";
