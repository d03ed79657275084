// The composite operations of the drawing object: frames, markers, lines,
// pies, ovals, arrows and their hit tests, built only from its primitives.

#include "view/drawing/DPSChat.h"

#include "platform/dps/ClientLibrary.h"
#include "platform/dps/DrawingContext.h"
#include "platform/dps/SystemNames.h"
#include "view/drawing/PSProcedures.h"

#include <cmath>
#include <numbers>

namespace vorn {

namespace {

enum Shape { shapeSquare, shapeTriangle, shapeCircle, shapeDiamond };

// Multiplying by this takes degrees to radians; arrow divides by it to go from radians back to
// degrees.
constexpr float toRadians = static_cast<float>(std::numbers::pi / 180.0);

// With no current context the answer is the screen, so rotatedText then leaves its text
// unmirrored.
bool onScreen() {
    const DrawingContext* context = DrawingContext::current();
    return !context || context->isDrawingToScreen();
}

} // namespace

// The four strips lie inside the rectangle, so the frame never grows past it: with y 10 and height
// 20, the far strip covers 29 to 30. They are fills, so the current colour counts and the line
// width does not.
void DPSChat::framerect(float x, float y, float width, float height) {
    rectfill(x, y, width, 1);
    rectfill(x, y + height - 1, width, 1);
    rectfill(x, y, 1, height);
    rectfill(x + width - 1, y, 1, height);
}

// Works like framerect with strips t thick, again measured inwards: at x 0, width 100 and t 3, the
// right strip covers 97 to 100.
void DPSChat::frameRectWithWidth(const QRectF& rect, float t) {
    const auto x = static_cast<float>(rect.x());
    const auto y = static_cast<float>(rect.y());
    const auto width = static_cast<float>(rect.width());
    const auto height = static_cast<float>(rect.height());
    rectfill(x, y, width, t);
    rectfill(x, y + height - t, width, t);
    rectfill(x, y, t, height);
    rectfill(x + width - t, y, t, height);
}

void DPSChat::rectFillAndStroke(float x, float y, float width, float height, float red, float green, float blue,
                                int pattern) {
    // The fill colour lives only between the save and the restore, so the outline comes out in the
    // caller's own colour and line width.
    gsave();
    setrgbcolor(red, green, blue, pattern);
    rectfill(x, y, width, height);
    grestore();
    rectstroke(x, y, width, height);
}

// Appends a closed path centred on (x, y) and s across, without painting it or starting a new
// path; callers issue newpath first. The relative steps depend on their order. For the triangle at
// (0, 0) with s 8 they run (-4, -4), (4, -4), (0, 4) and close.
void DPSChat::shapePath(int shape, float x, float y, float s, bool direct) {
    // Direct: the objects go straight into the buffer, which the caller has
    // made room in, as the operators would put them there.
    auto moveTo = [&](float a, float b) {
        if (!direct) return moveto(a, b);
        appendReal(a);
        appendReal(b);
        appendOperator(nameMoveto);
    };
    auto rLineTo = [&](float a, float b) {
        if (!direct) return rlineto(a, b);
        appendReal(a);
        appendReal(b);
        appendOperator(nameRlineto);
    };
    auto closePath = [&] {
        if (!direct) return closepath();
        appendOperator(nameClosepath);
    };
    switch (shape) {
    case shapeSquare:
        moveTo(x - s / 2, y - s / 2);
        rLineTo(s, 0);
        rLineTo(0, s);
        rLineTo(-s, 0);
        closePath();
        break;
    case shapeTriangle:
        moveTo(x - s / 2, y - s / 2);
        rLineTo(s, 0);
        rLineTo(-s / 2, s);
        closePath();
        break;
    case shapeCircle:
        // The circle ignores direct and goes through the arc operator, so a caller filling the
        // buffer itself must keep circles out.
        arc(x, y, s / 2, 0, 360);
        break;
    case shapeDiamond:
        moveTo(x - s / 2, y);
        rLineTo(s / 2, -s / 2);
        rLineTo(s / 2, s / 2);
        rLineTo(-s / 2, s / 2);
        rLineTo(-s / 2, -s / 2);
        closePath();
        break;
    }
}

// Paints a filled square, then a cross over it in the caller's colour. The first restore drops the
// fill colour before the cross is drawn.
void DPSChat::doBox(float x, float y, float s, float red, float green, float blue, int pattern) {
    gsave();
    newpath();
    shapePath(shapeSquare, x, y, s);
    setrgbcolor(red, green, blue, pattern);
    fill();
    grestore();
    gsave();
    newpath();
    moveto(x, y);
    // Both bars come from relative moves around the centre. For s 8 at (0, 0) the pen goes to (-4,
    // 0), draws to (4, 0), jumps to (0, -4) and draws to (0, 4).
    rmoveto(-s / 2, 0);
    rlineto(s, 0);
    rmoveto(-s / 2, -s / 2);
    rlineto(0, s);
    setlinewidth(1);
    stroke();
    grestore();
}

void DPSChat::drawShape(int shape, float x, float y, float s, float red, float green, float blue, int pattern) {
    // A chart draws its markers by the thousand: a plain-coloured polygon
    // goes into the buffer in one step, the same objects the operators
    // below would put there. What is remembered comes out of the two saves
    // as it went in, so it is left alone.
    constexpr int markerObjects = 32;
    // Patterns need setrgbcolor and circles need arc, so both take the operator route below. This
    // route leaves saveDepth untouched, and is taken only while two more saves would fit the
    // table: at depth 30 it still runs, at 31 it does not.
    if (pattern == 0 && shape != shapeCircle && saveDepth + 2 <= savedCacheDepth) {
        beginOperation();
        // nextObject checks no bounds, so room for the whole marker is made here first. The
        // longest, the diamond, takes 16 objects for its path and 13 around it, 29 in all, within
        // the 32 reserved. Anyone adding operators below must keep to that number.
        if (objectsUsed + markerObjects > objectFlushLevel) sendBuffer();
        appendOperator(nameGsave);
        appendOperator(nameNewpath);
        shapePath(shape, x, y, s, true);
        // Filling consumes the path. The inner save brings it back for the stroke, along with the
        // caller's colour.
        appendOperator(nameGsave);
        appendReal(red);
        appendReal(green);
        appendReal(blue);
        appendOperator(nameSetrgbcolor);
        appendOperator(nameFill);
        appendOperator(nameGrestore);
        appendReal(1);
        appendOperator(nameSetlinewidth);
        appendOperator(nameStroke);
        appendOperator(nameGrestore);
        return;
    }
    gsave();
    newpath();
    shapePath(shape, x, y, s);
    gsave();
    setrgbcolor(red, green, blue, pattern);
    fill();
    grestore();
    setlinewidth(1);
    stroke();
    grestore();
}

// Draws the square marker, filled and then outlined; the bars of a cross are drawn by doBox.
void DPSChat::doCross(float x, float y, float s, float red, float green, float blue, int pattern) {
    drawShape(shapeSquare, x, y, s, red, green, blue, pattern);
}

void DPSChat::doTriangle(float x, float y, float s, float red, float green, float blue, int pattern) {
    drawShape(shapeTriangle, x, y, s, red, green, blue, pattern);
}

void DPSChat::doCircle(float x, float y, float s, float red, float green, float blue, int pattern) {
    drawShape(shapeCircle, x, y, s, red, green, blue, pattern);
}

void DPSChat::doDiamond(float x, float y, float s, float red, float green, float blue, int pattern) {
    drawShape(shapeDiamond, x, y, s, red, green, blue, pattern);
}

void DPSChat::rotatedText(float x, float y, float angle, float offset, const char* text) {
    gsave();
    // Moving the origin before rotating makes the text turn about (x, y), and offset then runs
    // along the turned baseline.
    translate(x, y);
    rotate(angle);
    moveto(offset, 0);
    // The current point is already fixed when the axis is mirrored, so this turns the glyphs over
    // without moving where they start.
    if (!onScreen()) scale(1, -1);
    show(text);
    grestore();
}

// count is the number of floats, not of points: 4 gives two segments, and an odd last value is
// ignored. Null points add no segments. Caps and joins are round.
void DPSChat::strokeline(float x, float y, const float* points, int count, float width) {
    gsave();
    setlinewidth(width);
    setlinecap(1);
    setlinejoin(1);
    newpath();
    moveto(x, y);
    for (int i = 0; points && i + 1 < count; i += 2) lineto(points[i], points[i + 1]);
    stroke();
    grestore();
}

// Rebuilds the path of strokeline with the same width, caps and joins, so that the test matches
// what that method paints. Keep the two alike.
void DPSChat::hitLine(float x, float y, const float* points, int count, float testX, float testY, float width,
                      int* result) {
    gsave();
    setlinewidth(width);
    setlinecap(1);
    setlinejoin(1);
    newpath();
    moveto(x, y);
    for (int i = 0; points && i + 1 < count; i += 2) lineto(points[i], points[i + 1]);
    // PShitLine writes straight to the context, so the path and the line settings must have been
    // sent before it asks.
    flush();
    PShitLine(testX, testY, result);
    grestore();
    flush();
}

// The pie is centred on the origin, so the caller translates first. The arc draws the first radius
// from (0, 0) to its start, and closepath adds the second. The outline uses the caller's colour
// and line width.
void DPSChat::drawpie(float radius, float startAngle, float endAngle, float red, float green, float blue,
                      int pattern) {
    newpath();
    moveto(0, 0);
    arc(0, 0, radius, startAngle, endAngle);
    closepath();
    gsave();
    setrgbcolor(red, green, blue, pattern);
    fill();
    grestore();
    stroke();
}

void DPSChat::hitPie(float radius, float startAngle, float endAngle, float x, float y, int* result) {
    newpath();
    moveto(0, 0);
    arc(0, 0, radius, startAngle, endAngle);
    closepath();
    // The infill test also bypasses the buffer, so the wedge has to be in the context by now. The
    // path stays current afterwards, as nothing here saves or clears it.
    flush();
    PSinfill(x, y, result);
}

void DPSChat::offsetToAngle(float distance, float angle, float rotation) {
    gsave();
    // The shift is taken along the unrotated axes, because the rotation comes after it: distance
    // 10 at angle 90 moves the origin by (0, 10) whatever the rotation.
    translate(distance * std::cos(angle * toRadians), distance * std::sin(angle * toRadians));
    rotate(rotation);
    moveto(0, 0);
}

// Adds an ellipse to the current path and leaves painting to the caller. The saved matrix waits on
// the operand stack until setmatrix takes it, so the calls between must leave nothing there.
void DPSChat::oval(float x, float y, float width, float height, float lineWidth) {
    matrix();
    currentmatrix();
    translate(x + width / 2, y + height / 2);
    // Half the line width comes off each radius to keep the stroke inside the box: width 40 with
    // line width 2 gives radius 19, and the stroke reaches 20. Restoring the matrix before the
    // caller strokes keeps the line evenly thick.
    scale(width / 2 - lineWidth / 2, height / 2 - lineWidth / 2);
    arc(0, 0, 1, 0, 360);
    setmatrix();
}

// Adds an arrowhead with its tip at (x, y), pointing along (dx, dy); the caller paints it. A zero
// direction points along the x axis.
void DPSChat::arrow(float x, float y, float dx, float dy) {
    matrix();
    currentmatrix();
    moveto(x, y);
    // The tip is placed before the rotation, which then turns only the relative steps. Unrotated,
    // they visit (-10, -4), (-8, 0) and (-10, 4) and return to the tip.
    rotate(std::atan2(dy, dx) / toRadians);
    rlineto(-10, -4);
    rlineto(2, 4);
    rlineto(-2, 4);
    rlineto(10, -4);
    setmatrix();
}

}  // namespace vorn
