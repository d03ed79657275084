#pragma once

#include <string>

namespace vorn {

// The settings the program reads once at launch into the globals that the
// engine, the views and the panels read directly. Each setting is text
// ("YES"/"NO" for a switch, decimal text for a number); a switch keeps its
// shipped value for any text but the one that turns it the other way, and
// the text is compared exactly.

class UserDefaults;

// Settings read by the preferences panel only.
extern int autoExecuteMacros;
extern int hideDBPassword;
extern int datesAreStrings;

// Sets every settings global from the settings: units, currency, date and
// time patterns, the switches, the size of new sheets and what Return and
// Enter do. "copyTabularData" is not read here: the preferences panel sets
// it.
void readSettingsGlobals(const UserDefaults& defaults);

// The currency symbol of number entry: the pattern's first character,
// whole even when it takes more than one byte (a pound or euro sign).
std::string currencySymbolOf(const std::string& pattern);

}  // namespace vorn
