/*
 * Draws a tab by handing its stored geometry, title and flags to PSWDrawTab; the stored colour
 * counts only while isColour is set, as setColour does, and black is sent otherwise.
 */
#include "view/TabObject.h"

#include "view/drawing/PSProcedures.h"

namespace vorn {

void TabObject::setColour(float red, float green, float blue) {
    isColour = 1;
    r = red;
    g = green;
    b = blue;
}

void TabObject::drawSelf() const {
    const auto width = static_cast<float>(tabRect.width());
    PSWDrawTab(width, static_cast<float>(tabRect.x()), static_cast<float>(tabRect.y()) - 2.0f, width,
               isColour ? r : 0.0f, isColour ? g : 0.0f, isColour ? b : 0.0f, title.c_str(), orientation, selected,
               0, isColour, 0, isFirst);
}

}  // namespace vorn
