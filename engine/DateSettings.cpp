/*
 * Defines the two shared patterns with the values they start from.
 */
#include "engine/DateSettings.h"

namespace vorn {

std::string dateFormatString = "%a %d %b, %Y";
std::string timeFormatString = "%H:%M:%S";

}  // namespace vorn
