#pragma once
// Where the cell previewer puts a sample cell's text, underline and
// borders, in the previewer's flipped coordinates, apart from any widget.
// The previewer draws what these give, so they are also what a recording
// of its drawing shows.

#include "engine/Geometry.h"

#include <vector>

namespace vorn {

// The cell of that size centred in the bounds.
VRect centredCellRect(const VRect& bounds, double width, double height);

// By the format's vertical position: 0 bottom, 2 top, any other middle.
double previewBaseline(int nbaseLine, const VRect& cell, double capHeight, double descentPlusOne);
// By the cell's effective alignment: 0 and 4 left, 1 centre, 2 right; any
// other value the view's left edge.
double previewStartX(int alignment, const VRect& cell, double textWidth);

struct PreviewLine {
    double x = 0.0;
    double y = 0.0;
    double length = 0.0;
    double lineWidth = 0.0;
};
// The underline strokes of kind 1 single, 2 double, 3 thick; none for 0.
std::vector<PreviewLine> previewUnderlines(int underline, double x, double y, double textWidth, double capHeight,
                                           double descent);

// The border bands of thickness b, bottom, top, left, right for the sides
// set: top and left inside the cell, bottom and right outside it.
std::vector<VRect> previewBorderBands(const VRect& cell, int b, bool bottom, bool top, bool left, bool right);

}  // namespace vorn
