#pragma once
// The flush of a chart's projection: the recorded surfaces put in painting
// order, then painted through dpsc far to near (or outlined only, in
// recording order, under wire frame), or searched near to far for the one
// under a point; the list is empty afterwards.

#include "engine/Geometry.h"

namespace vorn {

class Perspective;

// hitMode 0 paints; otherwise nothing is painted and the row and column of
// the nearest surface holding point are written (the outs stay untouched
// when none does).
void flushPerspective(Perspective& projection, int hitMode, const VPoint* point, int* outRow, int* outColumn);

// Non-zero winding over a closed polygon of count vertices, the rule the
// drawing contexts fill with; fewer than three vertices hold nothing.
bool pointInPolygon(VPoint p, const double* x, const double* y, int count);

}  // namespace vorn
