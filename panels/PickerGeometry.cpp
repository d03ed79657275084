/*
 * Computes the alignment picker's grid, hits and cross-hair position, and the border picker's edge
 * bits and strips, from plain numbers and without stored state. alignmentGrid's result feeds both
 * alignmentTagAt and crossHairOrigin, so all three agree on where a position lies.
 */
#include "panels/PickerGeometry.h"

#include <cmath>

namespace vorn {

AlignmentGrid alignmentGrid(double width, double height) {
    AlignmentGrid grid;
    // Cells are whole points, so a remainder can be left over: 48 by 48 gives cells of 15, and as
    // rows are laid from the bottom, 3 points stay unused at the top and 3 at the right.
    grid.hi = std::trunc(height * 0.3333);
    grid.wid = std::trunc(width * 0.3333);
    for (int k = 0; k < 9; ++k) {
        const int row = k / 3, column = k % 3;
        grid.quadrants[static_cast<std::size_t>(k)] = {column * grid.wid, height - (row + 1) * grid.hi, grid.wid,
                                                       grid.hi};
    }
    return grid;
}

int alignmentTagAt(const AlignmentGrid& grid, double x, double y, int currentTag) {
    for (int k = 0; k < 9; ++k) {
        const VRect& q = grid.quadrants[static_cast<std::size_t>(k)];
        // Half-open bounds give a shared edge to one cell only. A click in the unused margin
        // matches none and keeps the current tag.
        if (x >= q.x && x < q.x + q.width && y >= q.y && y < q.y + q.height) return k;
    }
    return currentTag;
}

std::optional<VPoint> crossHairOrigin(const AlignmentGrid& grid, int tag, double imageWidth, double imageHeight) {
    if (tag < 0 || tag > 8) return std::nullopt;
    const VRect& q = grid.quadrants[static_cast<std::size_t>(tag)];
    const double W = grid.wid, H = grid.hi;
    // These offsets centre the image in its cell; q.y + H below is the cell's lower edge, since y
    // grows downward. For tag 4 in a 48 by 48 picker, a 9 by 9 image has dx = dy = 3 and goes to
    // (21, 29).
    const double dx = (W - imageWidth) / 2, dy = (H - imageHeight) / 2;
    switch (tag) {
    case 0: return VPoint{q.x + dx + 5, q.y + H - dy - 5};
    case 1: return VPoint{q.x + dx + 3, q.y + H - 1};
    case 2: return VPoint{q.x + dx - 2, q.y + H - dy - 5};
    case 3: return VPoint{q.x + 2, q.y + H - dy - 1};
    case 4: return VPoint{q.x + dx + 3, q.y + H - dy - 1};
    case 5: return VPoint{q.x + W - 15, q.y + H - dy - 1};
    case 6: return VPoint{q.x + dx + 6, q.y + H - 3};
    case 7: return VPoint{q.x + dx + 3, q.y + H - 14};
    default: return VPoint{q.x + dx - 2, q.y + H - 3};
    }
}

std::uint8_t toggleBorderEdges(std::uint8_t pattern, double x, double y, double width, double height) {
    // The tests are independent, so a click near a corner flips two edges: (2, 2) in a 40 by 40
    // view turns 0 into 6, and a second click there restores 0.
    if (height - y < 4) pattern ^= kBottomEdge;
    if (y < 4) pattern ^= kTopEdge;
    if (x < 4) pattern ^= kLeftEdge;
    if (width - x < 4) pattern ^= kRightEdge;
    return pattern;
}

std::vector<VRect> borderEdgeStrips(std::uint8_t pattern, double width, double height) {
    std::vector<VRect> strips;
    if (pattern & kBottomEdge) strips.push_back({0, height - 2, width, 2});
    if (pattern & kTopEdge) strips.push_back({0, 0, width, 2});
    if (pattern & kLeftEdge) strips.push_back({0, 0, 2, height});
    if (pattern & kRightEdge) strips.push_back({width - 2, 0, 2, height});
    return strips;
}

}  // namespace vorn
