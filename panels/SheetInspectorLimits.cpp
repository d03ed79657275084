/*
 * Turns text typed for a sheet's sizes and counts into whole numbers within fixed limits. Each
 * entry point reads its text through fieldNumber, and the two size functions share sizeWithin,
 * differing only in their upper limit.
 */
#include "panels/SheetInspectorLimits.h"

#include "engine/CellAddress.h"
#include "engine/Rounding.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vorn {

namespace {

int sizeWithin(std::string_view text, double pointsPerUnit, double smallest, double largest) {
    double points = fieldNumber(text) * pointsPerUnit;
    // Infinity times a zero unit is NaN, which would pass both comparisons, so it is caught here.
    // Clamping before the cast keeps huge values out of the int conversion: "3" at 72 points per
    // unit is 216, held to 144 for a row.
    if (std::isnan(points) || points < smallest) points = smallest;
    if (points > largest) points = largest;
    return static_cast<int>(vornrint(points));
}

}  // namespace

double fieldNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // from_chars accepts neither leading blanks nor a plus sign, so both are removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Past what a double holds: as large as can be, keeping the sign.
        return !text.empty() && text.front() == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    // Text after a number is not an error: "12 pt" gives 12.
    if (error != std::errc() || end == text.data() || std::isnan(value)) return 0;
    return value;
}

int sheetRowHeightPoints(std::string_view text, double pointsPerUnit) {
    return sizeWithin(text, pointsPerUnit, 6.0, 144.0);
}

int sheetColumnWidthPoints(std::string_view text, double pointsPerUnit) {
    return sizeWithin(text, pointsPerUnit, 6.0, 432.0);
}

int sheetCount(std::string_view text) {
    const double value = fieldNumber(text);
    // Limits are tested on the double, before the cast, so infinity becomes maxCoord. Fractions
    // are cut off: "99.9" gives 99.
    if (!(value >= 32)) return 32;
    if (value >= maxCoord) return maxCoord;
    return static_cast<int>(value);
}

}  // namespace vorn
