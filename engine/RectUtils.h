#pragma once
// Rectangle tests and arithmetic used by the store, the painter and the
// chart code.

#include "engine/Geometry.h"

#include <cmath>

namespace vorn {

// Whether the rectangles overlap; an empty rectangle overlaps nothing, and
// rectangles that only touch do not overlap.
bool intersectsRect(const VRect& a, const VRect& b);

// Whether the point lies in the rectangle: left and top edges inside, right
// and bottom edges outside. False when either pointer is null.
bool pointInRect(const VPoint* point, const VRect* rect);

// The overlap of a and b, the zero rectangle when they are apart or touch.
VRect rectIntersection(const VRect& a, const VRect& b);

// Replaces *b by its intersection with a and returns 1; when the
// intersection's width and height are both 0 leaves *b alone and returns 0.
int intersectionRect(const VRect& a, VRect* b);

// The smallest rectangle holding both; an empty one gives the other (both
// empty: the zero rectangle).
VRect unionRect(const VRect* a, const VRect* b);

// The rectangle moved in by dx on the left and the right, dy at the top and
// the bottom.
VRect insetRect(const VRect& rect, double dx, double dy);

void doSetRect(VRect* rect, double x, double y, double width, double height);

// Whether a coordinate, size or scale is a finite whole number: edges and
// scales of whole numbers put rectangles on pixel edges.
inline bool isWholeNumber(double value) { return std::isfinite(value) && value == std::floor(value); }

}  // namespace vorn
