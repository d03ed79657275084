#pragma once
// The units of the page setup and its margin texts. The margins shown are
// the positions of the margin lines (see PageLayout.h) in the chosen unit,
// with two decimals.

#include <array>
#include <string>

namespace vorn {

// Points per unit of a unit title: "Inches" 72, "Centimeters" 28.35,
// "Pica" 12, any other 1.
double pointsPerUnit(const std::string& unitTitle);

// Left, right, top and bottom line positions in points, as "%.2f" texts in
// a unit of that many points.
std::array<std::string, 4> marginTexts(double left, double right, double top, double bottom, double unitPoints);
// The same texts, kept as lengths, in another unit.
std::array<std::string, 4> convertMarginTexts(const std::array<std::string, 4>& texts, double fromPoints,
                                              double toPoints);
// The texts for a new paper of width and height given in the unit: every
// line one inch inside its edge.
std::array<std::string, 4> paperMarginTexts(double width, double height, double unitPoints);

}  // namespace vorn
