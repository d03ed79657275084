/*
 * Paints stacked area charts and pie charts and, in hit mode, uses the same geometry to find the
 * band or wedge under a point without painting. Both methods read the data matrix through a lambda
 * that swaps rows and columns by orientation, and take the plot rectangle from c_ as already
 * worked out. A hit is written to hitRow and hitColumn; without one, both stay as the caller set
 * them. The area chart stacks its bands by running totals, while the pie turns its first row or
 * column into angles around the plot centre.
 */
#include "charts/render/ChartPainter.h"

#include "charts/DrawChart.h"
#include "engine/TbColor.h"
#include "platform/dps/DrawingContext.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace vorn {

namespace {

// Multiplying radians by this gives degrees; dividing degrees by it gives radians.
constexpr double kDegrees = 180.0 / std::numbers::pi;

}  // namespace

void ChartPainter::drawArea(int hitMode, const VPoint* p, int& hitRow, int& hitColumn) {
    const bool byRows = c_.orientation_ == 0;
    const int bands = byRows ? d_.rows : d_.cols, categories = byRows ? d_.cols : d_.rows;
    if (bands <= 0 || categories <= 0) return;
    // A log axis has no zero, so the stack rests on yBase there and on 0 otherwise.
    const double floorValue = c_.logScale ? c_.yBase : 0;
    auto value = [&](int band, int k) { return byRows ? d_.value(band, k) : d_.value(k, band); };
    if (!hitMode) {
        if (c_.logScale) LdrawiYAxis(0); else drawiYAxis(0);
        if (c_.logScale) LdoYLabel(graphFont(1), 0, nullptr, 0); else doYLabel(graphFont(1), 0, nullptr, 0);
    }
    // The first category sits on the left edge and the last on the right, so 5 categories across a
    // width of 400 are 100 apart. The test avoids dividing by zero for a lone category.
    const double step = categories >= 2 ? (c_.plotRight - c_.plotLeft) / (categories - 1) : 1.0;
    if (!hitMode) {
        drawWordedXAxis(categories, 1);
        dpsc->gsave();
        dpsc->setlinewidth(1.0f);
    }
    std::vector<float> top(static_cast<std::size_t>(categories), float(floorValue));
    std::vector<float> previous(top);
    std::vector<float> outline;
    auto xAt = [&](int k) { return float(c_.plotLeft + k * step); };
    for (int i = 0; i < bands; ++i) {
        for (int k = 0; k < categories; ++k) top[static_cast<std::size_t>(k)] += float(value(i, k));
        outline.clear();
        // A band counted at 1500 points or more is neither drawn nor hit, though it still adds to
        // the totals. With 750 categories the first band counts as 751 and passes, while later
        // ones count as 1500 and are skipped.
        const long points = i == 0 ? categories + 1L : 2L * categories;
        if (points < 1500) {
            if (i == 0) {
                outline.insert(outline.end(), {float(c_.plotLeft), float(Y(floorValue))});
                for (int k = 0; k < categories; ++k) outline.insert(outline.end(), {xAt(k), float(Y(top[static_cast<std::size_t>(k)]))});
                outline.insert(outline.end(), {xAt(categories - 1), float(Y(floorValue))});
            } else {
                for (int k = 0; k < categories; ++k) outline.insert(outline.end(), {xAt(k), float(Y(top[static_cast<std::size_t>(k)]))});
                // The lower edge runs right to left, so the outline goes round the band instead of
                // jumping back across it.
                for (int k = categories - 1; k >= 0; --k) outline.insert(outline.end(), {xAt(k), float(Y(previous[static_cast<std::size_t>(k)]))});
            }
            if (hitMode) {
                if (p && pointInPolygon(*p, outline)) {
                    // The hit names a whole band, not a cell: the other index is set to the
                    // category count, one past the last valid one.
                    hitRow = byRows ? i : categories;
                    hitColumn = byRows ? categories : i;
                    return;
                }
            } else {
                // A later band starts at the previous band's first top point.
                const float sx = i == 0 ? outline[0] : float(c_.plotLeft);
                const float sy = i == 0 ? outline[1] : float(Y(previous[0]));
                dpsc->newpath();
                dpsc->moveto(sx, sy);
                for (std::size_t at = i == 0 ? 2 : 0; at + 1 < outline.size(); at += 2) dpsc->lineto(outline[at], outline[at + 1]);
                dpsc->closepath();
                float red, green, blue;
                int pattern;
                TbGetRGB(seriesColor(i), red, green, blue, pattern);
                // The fill has its own save and restore so that the path and the earlier colour
                // are still there for the stroke below.
                dpsc->gsave();
                dpsc->setrgbcolor(red, green, blue, pattern);
                dpsc->fill();
                dpsc->grestore();
                dpsc->stroke();
            }
        }
        // This must run for a skipped band too, or the next one would take its lower edge from the
        // wrong totals.
        previous = top;
    }
    // Hit mode never saved the graphics state, so it has to leave before the restore.
    if (hitMode) return;
    dpsc->grestore();
    setColor(c_.inkColor);
    for (int k = 0; k < categories; ++k) {
        const double lh = useFont(graphFont(0), true);
        const std::string& label = categoryLabel(!byRows, k);
        rotatedText(c_.plotLeft + k * step, Y(c_.yBase) - 1.5 * lh, xRotation(), -textWidth(label) / 2, label);
    }
    doBorder(1, 0);
}

// The first row or column gives the wedge sizes, and a second one, if present, gives the share of
// the radius by which a wedge moves out. Angles run in data order from 0 to 360: values 1 and 3
// give 0 to 90 and 90 to 360.
void ChartPainter::drawPie(int hitMode, const VPoint* p, int& hitRow, int& hitColumn) {
    const bool byColumns = c_.orientation_ == 0;
    const int wedges = byColumns ? d_.cols : d_.rows;
    if (wedges <= 0 || (byColumns ? d_.rows : d_.cols) <= 0) return;
    auto value = [&](int s) { return byColumns ? d_.value(0, s) : d_.value(s, 0); };
    const bool hasExplode = byColumns ? d_.rows >= 2 : d_.cols >= 2;
    if (!hitMode) useFont(graphFont(1), true);
    const double height = c_.plotTop - c_.plotBottom, width = c_.plotRight - c_.plotLeft;
    const double radius = (height < width ? height : width) / 3;
    c_.pieRadius = radius;
    double total = 0;
    for (int s = 0; s < wedges; ++s) {
        if (value(s) >= 0) total += value(s);
    }
    // An all-zero pie or an infinite total stops here, before the division below and before any
    // graphics state is saved.
    if (!(total > 0) || !std::isfinite(total)) return;
    const double cx = (c_.plotLeft + c_.plotRight) / 2, cy = (c_.plotBottom + c_.plotTop) / 2;
    const DrawingContext* context = DrawingContext::current();
    const bool flipped = printing_ || (context && !context->isDrawingToScreen());
    if (!hitMode) {
        dpsc->gsave();
        dpsc->translate(float(cx), float(cy));
        setColor(c_.inkColor);
    }
    double start = 0, end = 0;
    for (int s = 0; s < wedges; ++s) {
        const double v = value(s);
        // A skipped value leaves start and end alone, so the next wedge follows on without a gap.
        if (!(v > 0)) continue;
        end += v / total * 360;
        const double mid = start + (end - start) / 2;
        if (!hitMode) dpsc->gsave();
        double dx = 0, dy = 0;
        if (hasExplode && (byColumns ? d_.hasValue(1, s) : d_.hasValue(s, 1))) {
            float e = float(byColumns ? d_.value(1, s) : d_.value(s, 1));
            // A value beyond -1 to 1 leaves the wedge in place. With a radius of 100, 0.2 moves it
            // 20 along its middle angle, and -0.2 moves it 20 the opposite way.
            if (e < -1 || e > 1) e = 0;
            dx = e * radius * std::cos(mid / kDegrees);
            dy = e * radius * std::sin(mid / kDegrees);
            if (!hitMode && (dx != 0 || dy != 0)) dpsc->translate(float(dx), float(dy));
        }
        if (hitMode) {
            if (p) {
                // The point is measured from the wedge's own moved centre, so an exploded wedge is
                // hit where it is drawn.
                const double px = p->x - (cx + dx), py = p->y - (cy + dy);
                double angle = std::atan2(py, px) * kDegrees;
                // atan2 gives -180 to 180 but wedges run 0 to 360: a point straight below the
                // centre turns from -90 into 270.
                if (angle < 0) angle += 360;
                if (std::hypot(px, py) <= radius && angle >= start && angle <= end) {
                    hitRow = byColumns ? 0 : s;
                    hitColumn = byColumns ? s : 0;
                    return;
                }
            }
        } else {
            float red, green, blue;
            int pattern;
            TbGetRGB(seriesColor(s), red, green, blue, pattern);
            dpsc->drawpie(float(radius), float(start), float(end), red, green, blue, pattern);
            const std::string& label = categoryLabel(!byColumns, s);
            if (!label.empty()) {
                dpsc->offsetToAngle(float(1.1 * radius), float(mid), float(yRotation()));
                // Labels on the left half move back by their width and those on the lower half
                // move down by the cap height, which keeps the text off the pie. A middle angle of
                // 225 gets both moves.
                if (mid > 90 && mid < 270) dpsc->rmoveto(-float(textWidth(label)), 0);
                if (mid > 180) dpsc->rmoveto(0, -float(capHeight()));
                if (flipped) dpsc->scale(1, -1);
                dpsc->show(label.c_str(), static_cast<int>(label.size()));
                dpsc->grestore();
            }
        }
        start = end;
        if (!hitMode) dpsc->grestore();
    }
    if (!hitMode) {
        dpsc->grestore();
        dpsc->flush();
    }
}

}  // namespace vorn
