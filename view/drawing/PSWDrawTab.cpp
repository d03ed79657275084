// The two shapes of the tab strip: one tab, and the frame around the content
// of a tabbed view, sent as one sequence each.

#include "view/drawing/PSProcedures.h"

#include "platform/dps/BosBuilder.h"
#include "platform/dps/DrawingContext.h"
#include "platform/dps/SystemNames.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace vorn {

namespace {

// Collects operands and operators through chained calls; nothing reaches the context until send,
// which then writes the whole sequence at once.
class Procedure {
public:
    Procedure& op(std::initializer_list<float> operands, int systemIndex) {
        for (float v : operands) b_.real(v);
        b_.systemName(systemIndex);
        return *this;
    }
    Procedure& named(std::initializer_list<float> operands, const char* name) {
        for (float v : operands) b_.real(v);
        b_.name(name);
        return *this;
    }
    // Draws a line from the current point towards (x1, y1), rounds that corner with radius r and
    // stops where the curve meets the side towards (x2, y2). It needs a current point, and the
    // second point gives only a direction.
    Procedure& corner(float x1, float y1, float x2, float y2, float r) { return named({x1, y1, x2, y2, r}, "arct"); }
    Procedure& gray(float g) { return named({g}, "setgray"); }
    Procedure& rgb(float r, float g, float b) { return op({r, g, b}, nameSetrgbcolor); }
    BosBuilder& builder() { return b_; }

    void send() {
        DrawingContext* context = DrawingContext::current();
        if (!context || b_.empty()) return;
        const auto bytes = b_.bytes();
        context->writeBinaryObjectSequence(bytes.data(), bytes.size());
    }

private:
    BosBuilder b_;
};

// Stops at black: 0.67 becomes 0.41, and 0.1 becomes 0.
float darker(float component) { return std::max(0.0f, component - 0.26f); }

} // namespace

void PSWDrawTab(float width, float x, float y, float, float red, float green, float blue, const char* title,
                int orientation, int selected, int, int colored, int, int first) {
    // Only tabs along the bottom edge of the content are drawn; no caller
    // uses the other orientations.
    if (orientation != 2) return;
    // Narrower tabs are drawn 100 wide, so the shape can exceed the width passed in.
    const float lw = width < 100 ? 100 : width;
    const float iw = lw - 2;
    if (!colored) red = green = blue = 0.67f;
    Procedure p;
    p.op({}, nameGsave).op({x, y}, nameTranslate).op({1}, nameSetlinewidth);

    // The black shadow along the bottom and up the right.
    p.op({}, nameNewpath).op({8, 0}, nameMoveto).corner(lw - 4, 0, lw - 4, 17, 3);
    // A selected tab flares outwards at the top to run into the content frame; for width 100 the
    // curve ends at (100, 17). An unselected one goes straight up from (96, 3) to (96, 17).
    if (selected) {
        p.corner(lw - 4, 17, iw, 17, 4);
    } else {
        p.op({0, 14}, nameRlineto);
    }
    p.gray(0).op({}, nameStroke);

    // The body.
    p.op({}, nameNewpath);
    // The first tab starts flush with the left edge. Later ones stand 4 in, and when selected fill
    // that gap with a flare from (0, 18) down to (4, 14).
    const float left = first ? 0 : 4;
    if (selected && !first) {
        p.op({0, 18}, nameMoveto).corner(4, 18, 4, 1, 4);
    } else {
        // The straight edge down to the bottom corner comes with the corner.
        p.op({left, 18}, nameMoveto);
    }
    p.corner(left, 1, lw - 5, 1, 5).corner(lw - 5, 1, lw - 5, 18, 3);
    if (selected) {
        p.corner(lw - 5, 18, iw, 18, 5);
    } else {
        p.op({0, 14}, nameRlineto);
    }
    // The save keeps the path for the highlight stroke. Filling closes the outline by itself, but
    // the stroke leaves the top open, so no line parts a selected tab from its content.
    p.op({}, nameGsave);
    if (selected) {
        p.rgb(red, green, blue);
    } else {
        p.rgb(darker(red), darker(green), darker(blue));
    }
    p.op({}, nameFill).op({}, nameGrestore).gray(selected ? 1.0f : 0.84f).op({}, nameStroke);

    if (!selected) {
        // The content frame's border running past the tab.
        p.op({}, nameNewpath).op({0, 18}, nameMoveto).op({lw, 0}, nameRlineto).gray(0).op({}, nameStroke);
    } else {
        // The dark inner shadow retraces the bottom and right of the body, over the highlight just
        // stroked there.
        p.op({}, nameNewpath).op({7.2f, 1}, nameMoveto).corner(lw - 5, 1, lw - 5, 18, 3).corner(lw - 5, 18, iw, 18, 5);
        p.gray(0.33f).op({}, nameStroke);
    }

    // A null or empty title draws no text. Longer ones are cut at 65535 bytes, the most a 16-bit
    // length can hold.
    if (title && *title) {
        p.builder().string("Helvetica").real(12).systemName(nameSelectfont);
        p.gray(0).op({8, 4}, nameMoveto);
        p.builder().string(std::string_view(title, std::min<std::size_t>(std::strlen(title), 0xFFFF)));
        p.builder().systemName(nameShow);
    }
    p.op({}, nameGrestore);
    p.send();
}

void PSWDrawTabSheet(float w, float h, float x, float y, float, float red, float green, float blue, int colored,
                     int, int hasTabs, int orientation, int sheetTone, int) {
    if (!colored) {
        // Tone 2 equals the grey of an uncoloured selected tab, so the two blend.
        const float tone = sheetTone == 1 ? 0.27f : sheetTone == 2 ? 0.67f : 0.87f;
        red = green = blue = tone;
    }
    const float r = 6;
    Procedure p;
    p.op({}, nameGsave).op({x, y}, nameTranslate).op({1}, nameSetlinewidth).op({}, nameNewpath);
    if (hasTabs && orientation == 2) {
        // A square corner at the bottom left, where the tabs hang.
        p.op({w - 5, 0}, nameMoveto).op({0, 0}, nameLineto);
        p.corner(0, h, w - 1, h, r).corner(w - 1, h, w - 1, 0, r).corner(w - 1, 0, 0, 0, r);
    } else {
        // Starting in the middle of the bottom edge leaves a straight piece on both sides, so all
        // four corners can be rounded.
        p.op({w / 2, 0}, nameMoveto);
        p.corner(0, 0, 0, h, r).corner(0, h, w - 1, h, r).corner(w - 1, h, w - 1, 0, r).corner(w - 1, 0, 0, 0, r);
    }
    p.op({}, nameClosepath).op({}, nameGsave).rgb(red, green, blue).op({}, nameFill).op({}, nameGrestore);
    p.gray(1).op({}, nameStroke);

    // The black shadow runs along the bottom and up the right side, one unit outside the body's
    // right edge; the grey one after it lies one unit further in.
    p.op({}, nameNewpath).op({6, 0}, nameMoveto).corner(w, 0, w, h - 5, r).op({w, h - 5}, nameLineto);
    p.gray(0).op({}, nameStroke);

    p.op({}, nameNewpath).op({3, 1}, nameMoveto).corner(w - 1, 1, w - 1, h - 4, r).op({w - 1, h - 4}, nameLineto);
    p.gray(0.33f).op({}, nameStroke);
    p.op({}, nameGrestore);
    p.send();
}

}  // namespace vorn
