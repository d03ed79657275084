/*
 * Draws and hit-tests the high-low, scatter and X-Y charts. The four public renderers only forward
 * to highLow or scatterOrXY with a flag. Each of those draws axes, then the data, then labels and
 * border; in hit mode it skips the painting, computes the same positions and returns at the first
 * match. Both rely on the plot rectangle and scales already being set on the chart, and leave the
 * hit outs untouched when nothing matches.
 */
#include "charts/render/ChartPainter.h"

#include "charts/DrawChart.h"
#include "engine/TbColor.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"

#include <cmath>
#include <vector>

namespace vorn {

void ChartPainter::drawHLC(int hitMode, const VPoint* p, int& hitRow, int& hitColumn) {
    highLow(true, hitMode, p, hitRow, hitColumn);
}
void ChartPainter::drawHL(int hitMode, const VPoint* p, int& hitRow, int& hitColumn) {
    highLow(false, hitMode, p, hitRow, hitColumn);
}
void ChartPainter::drawScatter(int hitMode, const VPoint* p, int& hitRow, int& hitColumn) {
    scatterOrXY(false, hitMode, p, hitRow, hitColumn);
}
void ChartPainter::drawXY(int hitMode, const VPoint* p, int& hitRow, int& hitColumn) {
    scatterOrXY(true, hitMode, p, hitRow, hitColumn);
}

// Each item is a row or a column, by orientation, and its values lie along the other direction.
// With closed set there are three values per item, otherwise two.
void ChartPainter::highLow(bool closed, int hitMode, const VPoint* p, int& hitRow, int& hitColumn) {
    const bool byRows = c_.orientation_ == 0;
    if (!hitMode) {
        if (c_.logScale) LdrawiYAxis(0); else drawiYAxis(0);
        if (c_.logScale) LdoYLabel(graphFont(1), 0, nullptr, 0); else doYLabel(graphFont(1), 0, nullptr, 0);
    }
    const int n = byRows ? d_.rows : d_.cols;
    const int values = byRows ? d_.cols : d_.rows;
    // Also guards the division below; the value axis has already been drawn by then.
    if (n <= 0) return;
    const double slot = (c_.plotRight - c_.plotLeft) / n;
    if (!hitMode) drawWordedXAxis(n, 1);
    // A value position the data does not have reads as 0, so a closed chart with only two values
    // per item takes 0 as its third.
    auto at = [&](int i, int which) {
        if (which >= values) return 0.0;
        return byRows ? d_.value(i, which) : d_.value(which, i);
    };
    // Centres the category name in its slot, 1.5 lines below the base. For a plot from 100 to 400
    // with 3 items, item 1 is centred at 250.
    auto label = [&](int i) {
        const double lh = useFont(graphFont(0), true);
        const std::string& text = categoryLabel(byRows, i);
        rotatedText(c_.plotLeft + i * slot + slot / 2, Y(c_.yBase) - 1.5 * lh, xRotation(), -textWidth(text) / 2, text);
    };
    // Decides only the painting order: labels follow each item's own marks, or come together after
    // all the marks.
    const bool labelsInLoop = closed && byRows;
    for (int i = 0; i < n; ++i) {
        // The positions do not fix which value is which: the values are sorted next, so a pair
        // stored as 3, 8 still gives high 8 and low 3.
        double high = at(i, 0), close = at(i, 1), low = closed ? at(i, 2) : 0;
        if (closed) {
            HLCsort(high, close, low);
        } else {
            if (high < close) std::swap(high, close);
            low = close;
        }
        const double x = c_.plotLeft + i * slot + slot / 2;
        const double yHigh = Y(high), yLow = Y(low);
        if (hitMode) {
            // The target is the whole slot width between low and high, much wider than the
            // one-unit stem that is drawn.
            if (p && pointInRect(*p, x - slot / 2, yLow, slot, yHigh - yLow)) {
                // The other index is set to 0 rather than left at -1, because hit() reports a
                // match only when both are set.
                hitRow = byRows ? i : 0;
                hitColumn = byRows ? 0 : i;
                return;
            }
            continue;
        }
        setColor(c_.inkColor);
        // Only a closed chart with candleStick set goes without the ticks at high and low.
        if (!closed || c_.candleStick == 0) {
            dpsc->rectfill(float(x), float(yHigh), 6, 1);
            dpsc->rectfill(float(x), float(yLow), 6, 1);
        }
        dpsc->rectfill(float(x), float(yLow), 1, float(yHigh - yLow));
        if (closed) {
            // The middle value is a circle in the item's colour, or with candleStick set a thin
            // line in ink colour starting at the stem.
            if (c_.candleStick == 0) {
                float red, green, blue;
                int pattern;
                TbGetRGB(seriesColor(i), red, green, blue, pattern);
                dpsc->doCircle(float(x), float(Y(close)), 8, red, green, blue, pattern);
            } else {
                dpsc->rectfill(float(x), float(Y(close)), float(slot), 1);
            }
        }
        if (labelsInLoop) label(i);
    }
    if (hitMode) return;
    if (!labelsInLoop) {
        for (int i = 0; i < n; ++i) label(i);
    }
    doBorder(1, 0);
    dpsc->flush();
}

// A group is one row or column of data, by orientation, and j walks the points within it. With xy
// set, x comes from a group's values; otherwise points sit at the centres of equal slots.
void ChartPainter::scatterOrXY(bool xy, int hitMode, const VPoint* p, int& hitRow, int& hitColumn) {
    const bool byRows = c_.orientation_ == 0;
    const int lines = byRows ? d_.rows : d_.cols;
    const int points = byRows ? d_.cols : d_.rows;
    auto at = [&](int group, int j) { return byRows ? d_.value(group, j) : d_.value(j, group); };
    auto flagged = [&](int group, int j) { return byRows ? d_.hasValue(group, j) : d_.hasValue(j, group); };
    // Turns a series and a position within it back into row and column, undoing the orientation
    // swap made by at().
    auto report = [&](int series, int second) {
        hitRow = byRows ? series : second;
        hitColumn = byRows ? second : series;
    };
    if (!hitMode) {
        if (xy) {
            if (c_.logScale) LdrawiXAxis(1); else drawiXAxis(1);
            if (c_.logScale) LdoXLabel(graphFont(0), 0, nullptr, 1); else doXLabel(graphFont(0), 0, nullptr, 1);
            if (c_.logScale) LdrawiYAxis(1); else drawiYAxis(1);
            const bool swapFormat = c_.graph && c_.graph->xyDisplayFormat != -1;
            const int format = c_.displayFormat, precision = c_.precision;
            // The Y axis of an X-Y chart may have its own number format. It is swapped into the
            // chart for this one label call and put back, so everything drawn later uses the
            // chart's own format.
            if (swapFormat) {
                c_.displayFormat = c_.graph->xyDisplayFormat;
                c_.precision = c_.graph->xyPrecision;
            }
            if (c_.logScale) LdoYLabel(graphFont(1), 0, nullptr, 1); else doYLabel(graphFont(1), 0, nullptr, 1);
            if (swapFormat) {
                c_.displayFormat = format;
                c_.precision = precision;
            }
        } else {
            if (c_.logScale) LdrawiYAxis(0); else drawiYAxis(0);
            if (c_.logScale) LdoYLabel(graphFont(1), 0, nullptr, 0); else doYLabel(graphFont(1), 0, nullptr, 0);
        }
    }
    if (points <= 0 || lines <= 0) return;
    const double slot = (c_.plotRight - c_.plotLeft) / points;
    if (!xy && !hitMode) drawWordedXAxis(points, 1);
    if (!hitMode) setColor(c_.inkColor);
    const double width = std::isfinite(c_.lineWidth) ? c_.lineWidth : 1.0;
    const bool withLine = c_.scatterGraphType != 0;
    // Type 0 shows symbols only, 1 shows symbols and line, and other values show the line only.
    const bool withSymbols = c_.scatterGraphType == 0 || c_.scatterGraphType == 1;
    const bool single = !c_.graph || c_.graph->singleXRange;
    std::vector<float> pairs;
    pairs.reserve(static_cast<std::size_t>(points) * 2);

    // One series: its y values from group yGroup, x from group xGroup (xy)
    // or the slot centres; its colour and reported position from series.
    auto runSeries = [&](int xGroup, int yGroup, int series) -> bool {
        // The buffer is reused from series to series. The result is true only on a hit, which
        // tells the calling loop to stop.
        pairs.clear();
        float red, green, blue;
        int pattern;
        TbGetRGB(seriesColor(series), red, green, blue, pattern);
        for (int j = 0; j < points; ++j) {
            // Scatter points without a value are left out, so the line joins the neighbours across
            // the gap. X-Y series keep each point.
            if (!xy && !flagged(yGroup, j)) continue;
            const double x = xy ? X(at(xGroup, j)) : c_.plotLeft + j * slot + slot / 2;
            pairs.push_back(float(x));
            pairs.push_back(float(Y(at(yGroup, j))));
        }
        const int count = static_cast<int>(pairs.size() / 2);
        if (withLine) {
            // An X-Y line stops after 3000 points. A scatter line is drawn only for 2 to 1499
            // points; beyond that the symbols still appear if chosen.
            const int joined = xy ? std::min(count, 3000) : count;
            const bool exists = xy ? joined >= 2 : (count >= 2 && count <= 1499);
            if (exists) {
                if (hitMode) {
                    std::vector<float> line(pairs.begin(), pairs.begin() + 2 * joined);
                    if (p && pointOnPolyline(*p, line, width)) {
                        // A hit on the line reports a count instead of a point index: with 5
                        // points it gives 5, while symbols give 0 to 4. The line is tested before
                        // the symbols, so it wins where both are in reach.
                        report(series, xy ? joined : points);
                        return true;
                    }
                } else {
                    setColor(seriesColor(series));
                    // The first point is passed apart from the rest, and the length counts floats:
                    // 4 points leave 6.
                    dpsc->strokeline(pairs[0], pairs[1], pairs.data() + 2, 2 * joined - 2, float(width));
                    setColor(c_.inkColor);
                }
            }
        }
        if (withSymbols) {
            // Counts stored pairs, not points, so this loop must skip exactly what the first one
            // skipped. With values at 0, 2 and 3, point 2 reads pair 1.
            int index = 0;
            for (int j = 0; j < points; ++j) {
                if (!xy && !flagged(yGroup, j)) continue;
                const float x = pairs[static_cast<std::size_t>(2 * index)], y = pairs[static_cast<std::size_t>(2 * index + 1)];
                ++index;
                if (hitMode) {
                    if (p && std::fabs(p->x - x) < 4 && std::fabs(p->y - y) < 4) {
                        report(series, j);
                        return true;
                    }
                } else {
                    PSdosymbol(series % 5, x, y, 6.0f, red, green, blue, pattern);
                }
            }
        }
        return false;
    };

    if (!xy) {
        for (int s = 0; s < lines; ++s) {
            if (runSeries(s, s, s)) return;
        }
    } else if (single) {
        // Group 0 holds the shared x values, so series start at 1 and keep their group number for
        // colour and hit.
        for (int i = 1; i < lines; ++i) {
            if (runSeries(0, i, i)) return;
        }
    } else {
        // A pair of groups is one series: its colour and its hit both name
        // series i / 2, so a colour dropped on it recolours what is drawn.
        for (int i = 0; i + 1 < lines; i += 2) {
            // Even groups give x and the next group y; a last group without a partner is not
            // drawn.
            if (runSeries(i, i + 1, i / 2)) return;
        }
    }
    if (hitMode) return;
    if (!xy) {
        for (int j = 0; j < points; ++j) {
            const double lh = useFont(graphFont(0), true);
            // Points run across the series, so their names come from the opposite label list to
            // the series names.
            const std::string& label = categoryLabel(!byRows, j);
            rotatedText(c_.plotLeft + j * slot + slot / 2, Y(c_.yBase) - 1.5 * lh, xRotation(), -textWidth(label) / 2,
                        label);
        }
        doBorder(1, 0);
    } else {
        doBorder(1, 1);
        dpsc->flush();
    }
}

}  // namespace vorn
