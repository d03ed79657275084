#pragma once
// What the Sheet Inspector stores for a typed size or count. A text that is
// not a number (empty, "abc", "nan") counts as 0; the result is then held
// within the limits.

#include <string_view>

namespace vorn {

// Default row height in whole points from display units: 6..144.
int sheetRowHeightPoints(std::string_view text, double pointsPerUnit);
// Default column width in whole points from display units: 6..432.
int sheetColumnWidthPoints(std::string_view text, double pointsPerUnit);
// Rows or columns of a sheet: 32..maxCoord.
int sheetCount(std::string_view text);

// The number a size or count field holds; 0 for anything that is not one.
double fieldNumber(std::string_view text);

}  // namespace vorn
