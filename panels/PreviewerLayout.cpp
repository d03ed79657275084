/*
 * Works out where a sample cell and its text, underline and borders go, as pure arithmetic on the
 * values passed in. centredCellRect gives the cell that the baseline, start and border functions
 * take; the baseline and start are positions of the kind previewUnderlines expects.
 */
#include "panels/PreviewerLayout.h"

namespace vorn {

// A cell larger than the bounds overhangs equally on opposite sides.
VRect centredCellRect(const VRect& bounds, double width, double height) {
    return {bounds.x + (bounds.width - width) / 2, bounds.y + (bounds.height - height) / 2, width, height};
}

// With y growing downward, a cell at y 10 of height 20, descentPlusOne 4 and capHeight 9 gives 26
// for bottom, 24 for middle and 22.9 for top.
double previewBaseline(int nbaseLine, const VRect& cell, double capHeight, double descentPlusOne) {
    if (nbaseLine == 0) return cell.y + cell.height - descentPlusOne;
    if (nbaseLine == 2) return cell.y + 1.1 * capHeight + 3.0;
    return cell.y + cell.height / 2 + descentPlusOne;
}

double previewStartX(int alignment, const VRect& cell, double textWidth) {
    switch (alignment) {
    case 0:
    case 4: return cell.x + 2;
    case 1: return cell.x + (cell.width - textWidth) / 2;
    // Text wider than the cell starts left of it here, and likewise when right-aligned.
    case 2: return cell.x + cell.width - 2 - textWidth;
    default: return 0.0;
    }
}

std::vector<PreviewLine> previewUnderlines(int underline, double x, double y, double textWidth, double capHeight,
                                           double descent) {
    // Strokes scale with the font: cap height 10 and descent 4 give t = 1, so a double underline
    // has strokes at y and y + 3, and a thick one is 2 wide at y + 2.
    const double t = (capHeight + descent) / 14;
    switch (underline) {
    case 1: return {{x, y + t, textWidth, t}};
    case 2: return {{x, y, textWidth, t}, {x, y + 3 * t, textWidth, t}};
    case 3: return {{x, y + 2 * t, textWidth, 2 * t}};
    default: return {};
    }
}

std::vector<VRect> previewBorderBands(const VRect& cell, int b, bool bottom, bool top, bool left, bool right) {
    std::vector<VRect> bands;
    if (b == 0) return bands;
    if (bottom) bands.push_back({cell.x, cell.y + cell.height, cell.width, double(b)});
    if (top) bands.push_back({cell.x, cell.y, cell.width, double(b)});
    if (left) bands.push_back({cell.x, cell.y, double(b), cell.height});
    if (right) bands.push_back({cell.x + cell.width, cell.y, double(b), cell.height});
    return bands;
}

}  // namespace vorn
