/*
 * Turns margin line positions from points into two-decimal texts in a chosen unit. pointsPerUnit
 * gives the factor, marginTexts divides by it, and convertMarginTexts goes from one unit to
 * another by way of points. paperMarginTexts works in the unit throughout.
 */
#include "reports/PageSetupUnits.h"

#include <cstdio>
#include <cstdlib>

namespace vorn {

namespace {

std::string twoDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

}  // namespace

double pointsPerUnit(const std::string& unitTitle) {
    if (unitTitle == "Inches") return 72.0;
    if (unitTitle == "Centimeters") return 28.35;
    if (unitTitle == "Pica") return 12.0;
    return 1.0;
}

std::array<std::string, 4> marginTexts(double left, double right, double top, double bottom, double unitPoints) {
    // The negated comparison also catches NaN, so zero, negative and NaN factors all mean plain
    // points.
    if (!(unitPoints > 0.0)) unitPoints = 1.0;
    return {twoDecimals(left / unitPoints), twoDecimals(right / unitPoints), twoDecimals(top / unitPoints),
            twoDecimals(bottom / unitPoints)};
}

std::array<std::string, 4> convertMarginTexts(const std::array<std::string, 4>& texts, double fromPoints,
                                              double toPoints) {
    if (!(fromPoints > 0.0)) fromPoints = 1.0;
    if (!(toPoints > 0.0)) toPoints = 1.0;
    std::array<std::string, 4> out;
    // strtod gives 0 for a text with no leading number. "1.00" from 72 to 12 points becomes
    // "6.00".
    for (std::size_t i = 0; i < texts.size(); ++i)
        out[i] = twoDecimals(std::strtod(texts[i].c_str(), nullptr) * fromPoints / toPoints);
    return out;
}

std::array<std::string, 4> paperMarginTexts(double width, double height, double unitPoints) {
    if (!(unitPoints > 0.0)) unitPoints = 1.0;
    const double inch = 72.0 / unitPoints;
    // Right and top are positions, not distances from their own edges: a width of 8.5 inches gives
    // "7.50".
    return {twoDecimals(inch), twoDecimals(width - inch), twoDecimals(height - inch), twoDecimals(inch)};
}

}  // namespace vorn
