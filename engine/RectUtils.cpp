/*
 * Rectangle arithmetic on edges and sizes, in which rectangles that merely share an edge count as
 * apart. intersectionRect builds on rectIntersection and reads its zero rectangle as "no overlap".
 */
#include "engine/RectUtils.h"

#include <algorithm>

namespace vorn {

bool intersectsRect(const VRect& a, const VRect& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

bool pointInRect(const VPoint* point, const VRect* rect) {
    if (!point || !rect) return false;
    // With the far edges left out, a point on the border between two adjoining rectangles belongs
    // to just one of them.
    return point->x >= rect->minX() && point->x < rect->maxX() && point->y >= rect->minY() &&
           point->y < rect->maxY();
}

VRect rectIntersection(const VRect& a, const VRect& b) {
    // Without this exit, spans 0 to 10 and 20 to 30 would give a width of 10 - 20 = -10.
    if (a.maxX() <= b.minX() || b.maxX() <= a.minX() || a.maxY() <= b.minY() || b.maxY() <= a.minY())
        return VRect{};
    const double x = std::max(a.minX(), b.minX());
    const double y = std::max(a.minY(), b.minY());
    return VRect{x, y, std::min(a.maxX(), b.maxX()) - x, std::min(a.maxY(), b.maxY()) - y};
}

int intersectionRect(const VRect& a, VRect* b) {
    if (!b) return 0;
    const VRect overlap = rectIntersection(a, *b);
    // Both sizes must be 0: an overlap that is flat in one direction only is still stored.
    if (overlap.width == 0.0 && overlap.height == 0.0) return 0;
    *b = overlap;
    return 1;
}

VRect unionRect(const VRect* a, const VRect* b) {
    const bool aEmpty = !a || a->isEmpty();
    const bool bEmpty = !b || b->isEmpty();
    // A null pointer counts as empty. Empty rectangles are left out because their position would
    // otherwise stretch the result.
    if (aEmpty) return bEmpty ? VRect{} : *b;
    if (bEmpty) return *a;
    const double x = std::min(a->minX(), b->minX());
    const double y = std::min(a->minY(), b->minY());
    return VRect{x, y, std::max(a->maxX(), b->maxX()) - x, std::max(a->maxY(), b->maxY()) - y};
}

VRect insetRect(const VRect& rect, double dx, double dy) {
    return VRect{rect.x + dx, rect.y + dy, rect.width - 2.0 * dx, rect.height - 2.0 * dy};
}

void doSetRect(VRect* rect, double x, double y, double width, double height) {
    if (rect) *rect = VRect{x, y, width, height};
}

}  // namespace vorn
