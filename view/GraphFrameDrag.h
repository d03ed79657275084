#pragma once
// The frame a graph object gets when one of its knobs is dragged: knob 0
// (the body) moves it, the edge knobs move one edge and the corner knobs two,
// keeping the aspect ratio. Sheet coordinates, y downward.

#include "engine/Geometry.h"

namespace vorn {

// The knobs as Graph::corner numbers them.
enum GraphKnob : int {
    kKnobBody = 0,
    kKnobBottomLeft = 1,
    kKnobLeft = 2,
    kKnobTopLeft = 3,
    kKnobTop = 4,
    kKnobTopRight = 5,
    kKnobRight = 6,
    kKnobBottomRight = 7,
    kKnobBottom = 8,
};

// rect moved or resized by the drag of knob from first to current: an edge
// moves only while the size it leaves is at least 16 points; the result is
// integral, at least 10 by 10, and kept inside bounds' width and height.
VRect changeRect(VRect rect, int knob, const VPoint& first, const VPoint& current, const VRect& bounds);

}  // namespace vorn
