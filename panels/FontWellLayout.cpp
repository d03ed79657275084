/*
 * Builds the label of a font well and works out the top-left point that centres it on both axes.
 */
#include "panels/FontWellLayout.h"

#include <algorithm>
#include <cstdio>

namespace vorn {

std::string fontWellText(const std::string& name, double pointSize) {
    char size[32];
    std::snprintf(size, sizeof size, "%g", pointSize);
    return name + " " + size + " pt.";
}

// A 60 by 20 well with text 40 wide at 12 points gives (10, 4); text 80 wide would give x = -10
// and is held at 2.
VPoint fontWellTextOrigin(double width, double height, double textWidth, double pointSize) {
    return {std::max(2.0, (width - textWidth) / 2), std::max(2.0, (height - pointSize) / 2)};
}

}  // namespace vorn
