/*
 * Paints a cell's flagged border edges as narrow filled rectangles through dpsc. Once installed,
 * drawCellBorder works out one or two strips an edge, and fillStrip cuts them to the clip before
 * they are sent. A null cell, a null dpsc or kind 0 draws nothing.
 */
#include "view/drawing/CellBorders.h"

#include "engine/ACell.h"
#include "engine/RectUtils.h"
#include "engine/ViewServices.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"

namespace vorn {

namespace {

constexpr double kStrip = 0.25;
constexpr double kSecondStripOffset = 1.0;

// Clipping is computed rather than set in the graphics state, so that the
// strips of a whole sheet stay in the rectangle batch.
void fillStrip(VRect strip, const VRect& clip, bool clipped) {
    if (clipped) {
        // intersectionRect narrows strip in place, so only the part inside the clip is filled
        // below.
        if (!intersectionRect(clip, &strip)) return;
        // A clip rectangle of negative size meets nothing.
        if (strip.isEmpty()) return;
    }
    dpsc->rectfill(static_cast<float>(strip.x), static_cast<float>(strip.y), static_cast<float>(strip.width),
                   static_cast<float>(strip.height));
}

} // namespace

void drawCellBorder(ACell* cell, const VRect& r, const VRect& clip, int kind) {
    if (!cell || !dpsc || kind == 0) return;
    const Format& format = cell->getFormat();
    const bool top = format.otherInfo.topBorder() != 0;
    const bool bottom = format.otherInfo.bottomBorder() != 0;
    const bool left = format.otherInfo.leftBorder() != 0;
    const bool right = format.otherInfo.rightBorder() != 0;
    // rectfill carries no colour, so the colour must be set before the first strip.
    dpsc->setcolor(format.borderColor);

    const bool clipped = clip.width != 0.0 && clip.height != 0.0;
    const bool thick = kind == 2;
    auto edge = [&](VRect first, double dx, double dy) {
        fillStrip(first, clip, clipped);
        if (thick) fillStrip(VRect{first.x + dx, first.y + dy, first.width, first.height}, clip, clipped);
    };
    if (top) edge(VRect{r.x, r.y, r.width, kStrip}, 0.0, kSecondStripOffset);
    // With y 10 and height 20 this strip starts at 29.75; the thick kind adds one at 28.75,
    // further inside the cell.
    if (bottom) edge(VRect{r.x, r.y + r.height - kStrip, r.width, kStrip}, 0.0, -kSecondStripOffset);
    if (right) edge(VRect{r.x + r.width - kStrip, r.y, kStrip, r.height}, -kSecondStripOffset, 0.0);
    if (left) edge(VRect{r.x, r.y, kStrip, r.height}, kSecondStripOffset, 0.0);
}

void installCellBorders() { setBorderRoutine(drawCellBorder); }

void removeCellBorders() {
    // Swapping is how the current routine is learned; a foreign one goes straight back.
    const BorderRoutine previous = setBorderRoutine(nullptr);
    if (previous != drawCellBorder) setBorderRoutine(previous);
}

}  // namespace vorn
