/*
 * Works out the plot rectangle by starting from fixed margins and taking off room for the legend,
 * titles and axis labels. The scales must be set first, because the value labels measured here are
 * walked from them. Labels are measured by the same methods that later draw them, in their
 * measuring mode, and the result is left in the plot edges of c_ for the drawing code.
 */
#include "charts/render/ChartPainter.h"

#include "charts/ChartScale.h"
#include "charts/DrawChart.h"
#include "engine/pFont.h"
#include "view/drawing/TbMetrics.h"
#include "view/drawing/DrawingGlobals.h"

#include <cmath>
#include <numbers>

namespace vorn {

namespace {

// The largest rotated box among labels.
void labelBox(const std::vector<std::string>& labels, double angle, double& width, double& height) {
    width = height = 0;
    // With no labels the box stays zero and takes no room from the plot.
    if (labels.empty()) return;
    if (std::fabs(angle) <= 90) {
        // Within a quarter turn either way a box grows with its label's
        // width, so the widest label's box is the largest: one box worked
        // out, not one for each of a long run of categories.
        const std::string* widest = &labels.front();
        float most = -1;
        for (const std::string& label : labels) {
            // Once one width is known, an empty label cannot beat it and need not be measured.
            if (label.empty() && most >= 0) continue;
            const float w = dpm->getWidthOf(label.c_str());
            if (w > most) {
                most = w;
                widest = &label;
            }
        }
        dpm->getMaxSizeOf(widest->c_str(), angle, width, height);
        return;
    }
    // Beyond a quarter turn the widest label need not have the largest box, so each one is
    // measured, and width and height may come from different labels.
    for (const std::string& label : labels) {
        double w = 0, h = 0;
        dpm->getMaxSizeOf(label.c_str(), angle, w, h);
        width = std::max(width, w);
        height = std::max(height, h);
    }
}

}  // namespace

void ChartPainter::calcBorderSizes(int type, double width, double height) {
    const int singleX = c_.graph ? c_.graph->singleXRange : 1;
    setChartScales(c_, d_, type, singleX);

    const double bw = c_.graph ? c_.graph->borderWidth : 0;
    c_.plotLeft = bw + 10;
    c_.plotBottom = bw + 10;
    // With a width of 400 and a border of 2, the plot starts out running from 12 to 358.
    c_.plotRight = width - (bw + 40);
    c_.plotTop = height - (bw + 25);

    if (c_.legendLocation != 0) {
        int r = -1, k = -1;
        // Mode 2 is used here for the legend's size alone, so the empty rectangle and the two hit
        // indices are only placeholders.
        const VRect legend = doLegend(width, height, VRect{}, 2, nullptr, r, k);
        if (legend.width != 0 || legend.height != 0) {
            switch (c_.legendLocation) {
            case 1: c_.plotLeft += legend.width + 20; break;
            case 2: c_.plotRight -= legend.width + 20; break;
            case 4: c_.plotBottom += legend.height + 20; break;
            default: c_.plotTop -= legend.height + 20; break;  // top, and every other value placed like it
            }
        }
    }
    if (c_.yTitle) c_.plotLeft += 1.1 * useFont(graphFont(3), false);

    // For types 4 and 7 the categories stand along the left edge, so their names set the margin
    // there instead of value labels.
    if (type == 4 || type == 7) {
        useFont(graphFont(1), false);
        double w = 0, h = 0;
        labelBox(c_.orientation_ == 0 ? d_.rowLabels : d_.columnLabels, yRotation(), w, h);
        c_.plotLeft += w;
    } else if (type != 5) {
        const bool swapFormat = type == 11 && c_.graph && c_.graph->xyDisplayFormat != -1;
        const int format = c_.displayFormat, precision = c_.precision;
        // getAxisString reads the format from c_, so the vertical axis's own format is put in for
        // this measurement. It has to be taken out again before the horizontal labels are measured
        // further down.
        if (swapFormat) {
            c_.displayFormat = c_.graph->xyDisplayFormat;
            c_.precision = c_.graph->xyPrecision;
        }
        double extent = 0;
        if (c_.logScale) LdoYLabel(graphFont(1), 1, &extent, 0);
        else doYLabel(graphFont(1), 1, &extent, 0);
        if (swapFormat) {
            c_.displayFormat = format;
            c_.precision = precision;
        }
        c_.plotLeft += extent;
    }

    if (c_.xTitle) c_.plotBottom += 1.1 * useFont(graphFont(2), false);

    if (type == 4 || type == 7 || type == 11) {
        double extent = 0;
        if (c_.logScale) LdoXLabel(graphFont(0), 1, &extent, 0);
        else doXLabel(graphFont(0), 1, &extent, 0);
        c_.plotBottom += extent + 1.1 * useFont(graphFont(0), false);
    } else if (type != 5) {
        useFont(graphFont(0), false);
        const bool columnsFirst = type == 2 || type == 8;
        // At orientation 0, types 2 and 8 take their names from the columns and the rest from the
        // rows; any other orientation swaps the two.
        const bool useColumns = (c_.orientation_ == 0) == columnsFirst;
        double w = 0, h = 0;
        const double angle = xRotation();
        labelBox(useColumns ? d_.columnLabels : d_.rowLabels, angle, w, h);
        if (type == 2 || type == 3 || type == 6 || type == 8 || type == 9 || type == 10) {
            // The rotation is clamped to 0..90, so the divisor is at least 1.
            h /= 1 + std::sin(angle * std::numbers::pi / 180.0);
        }
        c_.plotBottom += 1.2 * h;
    }

    if (c_.firstTitle) c_.plotTop -= 1.1 * useFont(graphFont(5), false);
    if (c_.secondTitle) c_.plotTop -= 1.1 * useFont(graphFont(6), false);
    // At least 40 units stay free at the top even without titles: a height of 300 with no border
    // starts at 275 and ends at 260.
    c_.plotTop = std::min(c_.plotTop, height - 40);
}

}  // namespace vorn
