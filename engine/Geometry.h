#pragma once

namespace vorn {

// Points and rectangles of sheet and view coordinates, with y growing
// downwards. A rectangle whose width or height is 0 or less is empty.

struct VPoint {
    double x = 0.0;
    double y = 0.0;
};

struct VRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    double minX() const { return x; }
    double minY() const { return y; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    bool isEmpty() const { return !(width > 0.0) || !(height > 0.0); }
};

inline bool operator==(const VPoint& a, const VPoint& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const VRect& a, const VRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace vorn
