/*
 * Keeps the display unit, as a suffix and its points per unit, and formats point sizes with it.
 */
#include "view/SizeUnits.h"

#include "platform/foundation/UserDefaults.h"

#include <cstdio>

namespace vorn {

std::string unitName = " cm";
double unitToPoint = 28.35;

void setUnitsFromSetting(std::string_view units) {
    if (units == "Inches") {
        unitName = "\"";
        unitToPoint = 72.0;
    } else if (units == "Points") {
        unitName = " pts";
        unitToPoint = 1.0;
    } else {
        // Any other setting, an empty one included, means centimetres.
        unitName = " cm";
        unitToPoint = 28.35;
    }
}

void loadUnitsFromDefaults() { setUnitsFromSetting(UserDefaults::standard().stringForKey("Units")); }

// In centimetres, 100 points give 100 / 28.35, shown as "3.53 cm".
std::string sizeReadoutText(double points) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f%s", points / unitToPoint, unitName.c_str());
    return text;
}

}  // namespace vorn
