/*
 * Works out a dragged frame from the whole offset between the first and current points. Edges move
 * first, then the result is rounded outward, and last come the least size and the bounds, so that
 * rounding cannot undo those limits.
 */
#include "view/GraphFrameDrag.h"

#include <cmath>

namespace vorn {

namespace {

constexpr double kLeastKeptSize = 16.0;
constexpr double kLeastSize = 10.0;

bool movesLeft(int knob) { return knob == kKnobBottomLeft || knob == kKnobLeft || knob == kKnobTopLeft; }
bool movesRight(int knob) { return knob == kKnobTopRight || knob == kKnobRight || knob == kKnobBottomRight; }
bool movesTop(int knob) { return knob == kKnobTopLeft || knob == kKnobTop || knob == kKnobTopRight; }
bool movesBottom(int knob) { return knob == kKnobBottomLeft || knob == kKnobBottomRight || knob == kKnobBottom; }
bool isCornerKnob(int knob) {
    return knob == kKnobBottomLeft || knob == kKnobTopLeft || knob == kKnobTopRight || knob == kKnobBottomRight;
}

// Rounds outward, so the old area stays covered: x 1.5 with width 10 becomes x 1 with width 11.
VRect integral(const VRect& r) {
    if (r.width <= 0.0 || r.height <= 0.0) return VRect{};
    const double x = std::floor(r.x), y = std::floor(r.y);
    return VRect{x, y, std::ceil(r.x + r.width) - x, std::ceil(r.y + r.height) - y};
}

}  // namespace

VRect changeRect(VRect rect, int knob, const VPoint& first, const VPoint& current, const VRect& bounds) {
    const double dx = current.x - first.x;
    double dy = current.y - first.y;
    // Corners follow dx alone and derive dy from the ratio. For a 200 by 100 frame, dragging the
    // bottom-left knob by dx -20 gives dy -10, negated to 10, so the frame grows to 220 by 110.
    if (rect.height != 0.0 && isCornerKnob(knob)) {
        const double ratio = rect.width / rect.height;
        dy = dx / ratio;
        if (knob == kKnobBottomLeft || knob == kKnobTopRight) dy = -dy;
    }
    if (knob == kKnobBody) {
        rect.x += dx;
        rect.y += dy;
    }
    // Position and size change together, which keeps the opposite edge in place.
    if (movesLeft(knob) && rect.width - dx >= kLeastKeptSize) {
        rect.x += dx;
        rect.width -= dx;
    }
    if (movesRight(knob) && rect.width + dx >= kLeastKeptSize) rect.width += dx;
    if (movesTop(knob) && rect.height - dy >= kLeastKeptSize) {
        rect.y += dy;
        rect.height -= dy;
    }
    if (movesBottom(knob) && rect.height + dy >= kLeastKeptSize) rect.height += dy;
    rect = integral(rect);
    if (rect.x < 0.0) rect.x = 0.0;
    if (rect.y < 0.0) rect.y = 0.0;
    if (rect.width < kLeastSize) rect.width = kLeastSize;
    if (rect.height < kLeastSize) rect.height = kLeastSize;
    if (rect.x + rect.width > bounds.width) rect.x = bounds.width - rect.width;
    if (rect.y + rect.height > bounds.height) rect.y = bounds.height - rect.height;
    return rect;
}

}  // namespace vorn
