#pragma once
// What a font well writes and where: "name size pt." in the well's font,
// centred but never closer than 2 points to the top-left corner, in the
// well's flipped coordinates.

#include "engine/Geometry.h"

#include <string>

namespace vorn {

std::string fontWellText(const std::string& name, double pointSize);
VPoint fontWellTextOrigin(double width, double height, double textWidth, double pointSize);

}  // namespace vorn
