/*
 * Runs a draw or hit pass over a chart and supplies the text, colour, marker and geometry helpers
 * the renderers share. Both passes start with the layout, then send the chart type to the same
 * renderer, which either paints through dpsc or tests a point. Text is measured on dpm, whose
 * current font is shared state, so useFont has to come before the measuring calls that depend on
 * it. The drawing_ flag keeps font changes off the context during a hit pass.
 */
#include "charts/render/ChartPainter.h"

#include "charts/DrawChart.h"
#include "engine/FontProvider.h"
#include "engine/TbColor.h"
#include "engine/pFont.h"
#include "platform/dps/DrawingContext.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/TbMetrics.h"

#include <algorithm>
#include <cmath>

namespace vorn {

// Chart and data are held by reference and must outlive the painter. The chart is not const
// because a pass changes it, for instance when scatterOrXY swaps its number format for a while.
ChartPainter::ChartPainter(DrawChart& chart, const ChartData& data, bool printing)
    : c_(chart), d_(data), printing_(printing) {}

double ChartPainter::xRotation() const {
    const double r = c_.xLabelRot;
    // The finite test comes first because clamp would let a NaN through. A stored 120 is drawn as
    // 90.
    return std::isfinite(r) ? std::clamp(r, 0.0, 90.0) : 0.0;
}

double ChartPainter::yRotation() const {
    const double r = c_.yLabelRot;
    return std::isfinite(r) ? std::clamp(r, -30.0, 90.0) : 0.0;
}

// Layout must come first, as the renderers read the plot rectangle, and the legend must precede
// the titles, which are placed by its rectangle.
void ChartPainter::draw(double width, double height) {
    drawing_ = true;
    const double titleLine = height - 10;
    calcBorderSizes(c_.chartType, width, height);
    // Written as a negated test so that NaN edges stop the pass as well as an empty or inverted
    // plot.
    if (!(c_.plotRight > c_.plotLeft && c_.plotTop > c_.plotBottom)) return;
    setColor(c_.inkColor);
    // The renderers require these outs, but they are not read in a draw pass.
    int row = -1, column = -1;
    switch (c_.chartType) {
    case 2: drawScatter(0, nullptr, row, column); break;
    case 3: drawColumn(0, nullptr, row, column); break;
    case 4: drawBar(0, nullptr, row, column); break;
    case 5: drawPie(0, nullptr, row, column); break;
    case 6: drawStackedColumn(0, nullptr, row, column); break;
    case 7: drawStackedBar(0, nullptr, row, column); break;
    case 8: drawArea(0, nullptr, row, column); break;
    case 9: drawHLC(0, nullptr, row, column); break;
    case 10: drawHL(0, nullptr, row, column); break;
    case 11: drawXY(0, nullptr, row, column); break;
    case 12: case 14: draw3DBar(0, nullptr, row, column); break;
    case 13: drawRibbon(0, nullptr, row, column); break;
    case 15: draw3DArea(0, nullptr, row, column); break;
    default: break;
    }
    const VRect legend = doLegend(width, height, VRect{}, 0, nullptr, row, column);
    drawTitles(titleLine, legend);
    dpsc->flush();
}

// The legend has precedence: a point inside its rectangle is tested against the entries only, so a
// spot without an entry reports no hit even if the chart lies there.
bool ChartPainter::hit(double width, double height, VPoint p, int& hitRow, int& hitColumn) {
    // useFont still sets the font on dpm, which layout and legend need for measuring, but leaves
    // dpsc alone.
    drawing_ = false;
    hitRow = hitColumn = -1;
    calcBorderSizes(c_.chartType, width, height);
    if (!(c_.plotRight > c_.plotLeft && c_.plotTop > c_.plotBottom)) return false;
    // Scratch outs for the measuring call, so that it does not touch the caller's.
    int r = -1, k = -1;
    const VRect legend = doLegend(width, height, VRect{}, 2, nullptr, r, k);
    if (!legend.isEmpty() && pointInRect(p, legend.x, legend.y, legend.width, legend.height)) {
        doLegend(width, height, VRect{}, 1, &p, hitRow, hitColumn);
    } else {
        switch (c_.chartType) {
        case 2: drawScatter(1, &p, hitRow, hitColumn); break;
        case 3: drawColumn(1, &p, hitRow, hitColumn); break;
        case 4: drawBar(1, &p, hitRow, hitColumn); break;
        case 5: drawPie(1, &p, hitRow, hitColumn); break;
        case 6: drawStackedColumn(1, &p, hitRow, hitColumn); break;
        case 7: drawStackedBar(1, &p, hitRow, hitColumn); break;
        case 8: drawArea(1, &p, hitRow, hitColumn); break;
        case 9: drawHLC(1, &p, hitRow, hitColumn); break;
        case 10: drawHL(1, &p, hitRow, hitColumn); break;
        case 11: drawXY(1, &p, hitRow, hitColumn); break;
        case 12: case 14: draw3DBar(1, &p, hitRow, hitColumn); break;
        case 13: drawRibbon(1, &p, hitRow, hitColumn); break;
        case 15: draw3DArea(1, &p, hitRow, hitColumn); break;
        default: break;
        }
    }
    drawing_ = true;
    return hitRow != -1 && hitColumn != -1;
}

const pFont* ChartPainter::graphFont(int slot) const { return c_.graph ? c_.graph->getFont(slot) : nullptr; }

// Returns the line height of the font now on dpm. Callers that only measure pass onContext as
// false, so the context keeps its font.
double ChartPainter::useFont(const pFont* font, bool onContext) {
    // A chart without a sheet, or a slot the sheet does not know, still
    // needs a font: a show with none stops the rest of the stream, leaving
    // the rotation of a label in force for everything drawn after it.
    const FontHandle* handle = font && font->font ? font->font : FontProvider::current().userFont(12);
    // With no font to be had, dpm keeps its previous one and its height is returned.
    if (!handle) return lineHeight();
    dpm->setFont(handle);
    if (onContext && drawing_) dpsc->setfont(handle, 0);
    return lineHeight();
}

// This and the next three read whatever font dpm holds at the time, so a value taken before
// another useFont call may no longer fit.
double ChartPainter::lineHeight() const { return dpm->fontHeight(); }
double ChartPainter::capHeight() const { return dpm->capHeight; }
double ChartPainter::descent() const { return dpm->descent; }
double ChartPainter::textWidth(const std::string& text) const { return dpm->getWidthOf(text.c_str()); }

// Text goes out mirrored vertically when printing or when the current context is not the screen.
void ChartPainter::showText(const std::string& text, double x, double y) {
    const DrawingContext* context = DrawingContext::current();
    const bool flipped = printing_ || (context && !context->isDrawingToScreen());
    if (!flipped) {
        dpsc->showAt(text.c_str(), static_cast<int>(text.size()), float(x), float(y));
        return;
    }
    // The position is set before the scale so that x and y are read in unflipped page space; the
    // save and restore keep the flip from reaching later drawing.
    dpsc->moveto(float(x), float(y));
    dpsc->gsave();
    dpsc->scale(1, -1);
    dpsc->show(text.c_str(), static_cast<int>(text.size()));
    dpsc->grestore();
}

void ChartPainter::rotatedText(double x, double y, double angle, double offset, const std::string& text) {
    // An empty text shows nothing; sending it costs a whole transformed show.
    if (text.empty()) return;
    // Callers pass minus half the text width as the offset to centre the text on the point.
    dpsc->rotatedText(float(x), float(y), float(angle), float(offset), text.c_str());
}

void ChartPainter::setColor(unsigned colorWord) { dpsc->setcolor(colorWord); }

unsigned ChartPainter::seriesColor(int index) const {
    // Also avoids a modulo by zero. Otherwise colours repeat: with 8 of them, index 10 takes
    // colour 2. The index must not be negative.
    if (c_.colors.empty()) return 0;
    return c_.colors[static_cast<std::size_t>(index) % c_.colors.size()];
}

void ChartPainter::drawSeriesRect(double x, double y, double w, double h, unsigned colorWord) {
    float red, green, blue;
    int pattern;
    TbGetRGB(colorWord, red, green, blue, pattern);
    dpsc->rectFillAndStroke(float(x), float(y), float(w), float(h), red, green, blue, pattern);
}

// Other kinds draw nothing; callers stay in range by passing a number modulo 5.
void ChartPainter::PSdosymbol(int kind, float x, float y, float size, float red, float green, float blue,
                              int pattern) {
    switch (kind) {
    case 0: dpsc->doBox(x, y, size, red, green, blue, pattern); break;
    case 1: dpsc->doTriangle(x, y, size, red, green, blue, pattern); break;
    case 2: dpsc->doCircle(x, y, size, red, green, blue, pattern); break;
    case 3: dpsc->doDiamond(x, y, size, red, green, blue, pattern); break;
    case 4: dpsc->doCross(x, y, size, red, green, blue, pattern); break;
    default: break;
    }
}

// Three compare-and-swap steps are enough for three values: 2, 5, 9 becomes 5, 2, 9, then 5, 9, 2,
// then 9, 5, 2.
void ChartPainter::HLCsort(double& a, double& b, double& c) {
    if (a < b) std::swap(a, b);
    if (b < c) std::swap(b, c);
    if (a < b) std::swap(a, b);
}

// A missing label gives a static empty string, so data with fewer labels than items can be drawn,
// and rotatedText skips the empty text.
const std::string& ChartPainter::categoryLabel(bool fromRows, int k) const {
    static const std::string none;
    const auto& labels = fromRows ? d_.rowLabels : d_.columnLabels;
    return k >= 0 && k < static_cast<int>(labels.size()) ? labels[static_cast<std::size_t>(k)] : none;
}

// With x 0 and width 10 it takes 0 but not 10, so a point on the edge between two legend cells
// goes to the second.
bool pointInRect(VPoint p, double x, double y, double w, double h) {
    // Half-open, like the platform's point-in-rectangle test; an empty
    // rectangle holds nothing.
    if (!(w > 0) || !(h > 0)) return false;
    return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
}

// Counts edges crossing the level of p: +1 for a rising edge with p on its left, -1 for a falling
// edge with p on its right. In a square from 0 to 10 listed counter-clockwise, (5, 5) counts only
// the rising right edge and gives 1; (15, 5) gives 0.
bool pointInPolygon(VPoint p, const std::vector<float>& xy) {
    const std::size_t n = xy.size() / 2;
    if (n < 3) return false;
    int winding = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x1 = xy[2 * i], y1 = xy[2 * i + 1];
        // The modulo joins the last point to the first, so callers need not repeat it.
        const double x2 = xy[2 * ((i + 1) % n)], y2 = xy[2 * ((i + 1) % n) + 1];
        const double cross = (x2 - x1) * (p.y - y1) - (p.x - x1) * (y2 - y1);
        // One end of the edge is inclusive and the other strict, so a vertex level with p is not
        // counted twice.
        if (y1 <= p.y) {
            if (y2 > p.y && cross > 0) ++winding;
        } else if (y2 <= p.y && cross < 0) {
            --winding;
        }
    }
    return winding != 0;
}

// Finds the nearest point on each segment and accepts it within half the width plus 4 on both
// axes. With width 2 the reach is 5: for the segment (0, 0) to (10, 0), (14, 3) hits and (16, 3)
// misses.
bool pointOnPolyline(VPoint p, const std::vector<float>& xy, double width) {
    const std::size_t n = xy.size() / 2;
    const double reach = width / 2 + 4;
    // i + 1 < n avoids the unsigned wrap of n - 1 when the list is empty, which gives false. A
    // single point is tested as a segment of no length.
    for (std::size_t i = 0; i + 1 < n || (n == 1 && i == 0); ++i) {
        const double x1 = xy[2 * i], y1 = xy[2 * i + 1];
        const double x2 = n == 1 ? x1 : xy[2 * i + 2], y2 = n == 1 ? y1 : xy[2 * i + 3];
        const double dx = x2 - x1, dy = y2 - y1;
        const double len2 = dx * dx + dy * dy;
        // Two equal points give a zero length; t = 0 then avoids dividing by it and tests the
        // point itself.
        double t = len2 > 0 ? ((p.x - x1) * dx + (p.y - y1) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double qx = x1 + t * dx - p.x, qy = y1 + t * dy - p.y;
        if (std::fabs(qx) <= reach && std::fabs(qy) <= reach) return true;
    }
    return false;
}

}  // namespace vorn
