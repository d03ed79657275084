#pragma once
// The unit that size read-outs use (the "Units" setting): its suffix text
// and how many points make one. Launch reads the setting, the preferences
// panel sets the unit again when the user changes it.

#include <string>
#include <string_view>

namespace vorn {

extern std::string unitName;
extern double unitToPoint;

// "Inches" gives a double quote and 72 points, "Points" " pts" and 1 point,
// anything else " cm" and 28.35 points.
void setUnitsFromSetting(std::string_view units);
// The same from the user's "Units" setting.
void loadUnitsFromDefaults();

// A size in points as the read-out shows it: two decimals and the suffix.
std::string sizeReadoutText(double points);

}  // namespace vorn
