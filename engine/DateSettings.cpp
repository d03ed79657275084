#include "engine/DateSettings.h"

std::string dateFormatString = "%a %d %b, %Y";
