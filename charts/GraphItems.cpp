/*
 * Reads and writes single chart properties by number. Each getter and setter pair shares a lookup
 * that turns the item number into a pointer to the field, or null when there is none, so a number
 * is mapped in one place for both directions. Some fields belong to the graph and work without a
 * chart renderer; the others need the DrawChart that drawChartOf returns. Integer items backed by
 * doubles have no int to point at and are converted in getItemInt and setItemInt, whose cases must
 * stay in step.
 */
#include "charts/GraphItems.h"

#include "charts/DrawChart.h"
#include "charts/GraphRangeText.h"

#include <cmath>

namespace vorn {

namespace {

// Cuts towards zero, so 2.9 gives 2 and -2.9 gives -2. NaN, infinities and values too large give
// 0, because casting them to int is undefined.
int truncated(double v) { return std::isfinite(v) && std::fabs(v) < 2147483647.0 ? static_cast<int>(v) : 0; }

// The int field of the graph or its renderer behind an item; null for the
// items backed by doubles and those outside the table.
int* intField(Graph& g, DrawChart* d, int item) {
    // These fields are in the graph itself, so they are found even when d is null.
    switch (item) {
    case 0: return &g.hasClearBkg;
    case 1: return &g.borderWidth;
    case 2: return &g.hasClearLegend;
    case 3: return &g.hasClear3D;
    case 5: return &g.topRowLabels;
    case 6: return &g.leftColumnLabels;
    case 34: return &g.singleXRange;
    case 38: return &g.xyDisplayFormat;
    case 39: return &g.xyPrecision;
    default: break;
    }
    // The remaining items are in the renderer. The numbers missing from both tables, such as 15
    // and 30, are the ones getItemInt converts from doubles.
    if (!d) return nullptr;
    switch (item) {
    case 4: return &d->labelPosition;
    case 7: return &d->displayFormat;
    case 8: return &d->precision;
    case 9: return &d->xTitleIsCellRef;
    case 10: return &d->yTitleIsCellRef;
    case 11: return &d->firstTitleIsCellRef;
    case 12: return &d->secondTitleIsCellRef;
    case 13: return &d->orientation_;
    case 14: return &d->yMajTick;
    case 16: return &d->xMajTick;
    case 18: return &d->yMinTick;
    case 20: return &d->xMinTick;
    case 22: return &d->autoScale;
    case 23: return &d->logScale;
    case 24: return &d->xMajHair;
    case 25: return &d->xMinHair;
    case 26: return &d->yMajHair;
    case 27: return &d->yMinHair;
    case 28: return &d->hasXBorder;
    case 29: return &d->hasYBorder;
    case 31: return &d->hasBarColumnLine;
    case 33: return &d->scatterGraphType;
    case 35: return &d->candleStick;
    case 36: return &d->wireFrame;
    case 37: return &d->legendLocation;
    default: return nullptr;
    }
}

// Each kind of item has its own numbering: 0 is xLabelRot here, hasClearBkg among the ints and
// bkgColor among the colours.
double* doubleField(DrawChart* d, int item) {
    if (!d) return nullptr;
    switch (item) {
    case 0: return &d->xLabelRot;
    case 1: return &d->yLabelRot;
    case 2: return &d->xMax;
    case 3: return &d->xMin;
    case 4: return &d->yMax;
    case 5: return &d->yMin;
    case 6: return &d->xRot;
    case 7: return &d->yRot;
    default: return nullptr;
    }
}

ColorWord* colorField(Graph& g, int item) {
    switch (item) {
    case 0: return &g.bkgColor;
    case 1: return &g.borderColor;
    case 2: return &g.legendColor;
    case 3: return &g.threeDColor;
    // The base colour is the first entry of the graph's own colors, not of the renderer's list
    // that getElementColor reads.
    case 4: return &g.colors[0];
    default: return nullptr;
    }
}

}  // namespace

// Looks for an int field first, then for the doubles that are read as whole numbers. Item 30 is a
// fraction given in hundredths: a barColumnSize of 0.5 reads as 50.
int getItemInt(Graph& graph, int item) {
    DrawChart* d = drawChartOf(graph);
    if (const int* field = intField(graph, d, item)) return *field;
    if (!d) return 0;
    switch (item) {
    case 15: return truncated(d->yMajTickSize);
    case 17: return truncated(d->xMajTickSize);
    case 19: return truncated(d->yMinTickSize);
    case 21: return truncated(d->xMinTickSize);
    case 30: return truncated(d->barColumnSize * 100.0);
    case 32: return truncated(d->barColumnLineWidth);
    default: return 0;
    }
}

// Stores straight into an int field where there is one; the tick sizes go through the chart's
// setters instead. The value is not checked against a range here.
void setItemInt(Graph& graph, int item, int value) {
    DrawChart* d = drawChartOf(graph);
    if (int* field = intField(graph, d, item)) {
        *field = value;
        // Item 13 is orientation_. The call comes after the store so that it works with the new
        // value.
        if (item == 13) graph.setChartSize();
    } else if (d) {
        switch (item) {
        case 15: d->setYmajTickSize(value); break;
        case 17: d->setXmajTickSize(value); break;
        case 19: d->setYminTickSize(value); break;
        case 21: d->setXminTickSize(value); break;
        // The reverse of getItemInt: 50 is stored as 0.5. Dividing by 100.0 rather than 100 keeps
        // the fraction.
        case 30: d->barColumnSize = value / 100.0; break;
        case 32: d->barColumnLineWidth = value; break;
        default: break;
        }
    }
    // Reached for unknown items too, which costs a redraw but changes no property.
    graph.uncache();
}

double getItemDouble(Graph& graph, int item) {
    const double* field = doubleField(drawChartOf(graph), item);
    return field ? *field : 0.0;
}

void setItemDouble(Graph& graph, int item, double value) {
    if (double* field = doubleField(drawChartOf(graph), item)) *field = value;
    graph.uncache();
}

std::string getItemString(Graph& graph, int item) {
    const DrawChart* d = drawChartOf(graph);
    // The side and top titles belong to the graph and are answered without a renderer; the four
    // others read as empty then.
    switch (item) {
    case -2: return getSideTitleRange(graph);
    case -1: return getTopTitleRange(graph);
    case 0: return d ? d->getXTitle() : std::string();
    case 1: return d ? d->getYTitle() : std::string();
    case 2: return d ? d->getFirstTitle() : std::string();
    case 3: return d ? d->getSecondTitle() : std::string();
    default: return std::string();
    }
}

void setItemString(Graph& graph, int item, const std::string& text) {
    DrawChart* d = drawChartOf(graph);
    switch (item) {
    // The side and top titles may be cell ranges, so setChartSize follows them; the four below are
    // plain text.
    case -2: setSideTitleRange(graph, text); graph.setChartSize(); break;
    case -1: setTopTitleRange(graph, text); graph.setChartSize(); break;
    case 0: if (d) d->setXTitle(text); break;
    case 1: if (d) d->setYTitle(text); break;
    case 2: if (d) d->setFirstTitle(text); break;
    case 3: if (d) d->setSecondTitle(text); break;
    default: break;
    }
}

void getItemRange(Graph& graph, int item, CellAddress& start, CellAddress& end, std::uint16_t& sheet) {
    // Cleared first, so an unknown item or a title that does not resolve gives no range. The sheet
    // is not cleared, so callers should look at start before they use it.
    start = end = CellAddress::none();
    if (item == -1) {
        resolveTopTitleRange(graph, start, end, sheet);
    } else if (item == -2) {
        resolveSideTitleRange(graph, start, end, sheet);
    } else if (item == 0) {
        start = graph.dataStart;
        end = graph.dataEnd;
        sheet = graph.dataSheet;
    } else if (item >= 1 && item <= kGraphExtraRanges) {
        // Item 1 is the first extra range, at index 0.
        const auto i = static_cast<std::size_t>(item - 1);
        start = graph.extraStart[i];
        end = graph.extraEnd[i];
        sheet = graph.extraSheet[i];
    }
}

bool setItemRange(Graph& graph, int item, CellAddress start, CellAddress end, std::uint16_t sheet) {
    // rangeOutsideSheet answers with a reason, and an empty one means the range fits. The test
    // comes before the first store so that a refusal leaves the graph as it was. Title ranges are
    // not tested here.
    if (item >= 0 && item <= kGraphExtraRanges && !graph.rangeOutsideSheet(start, end, sheet).empty()) return false;
    if (item == -1) {
        graph.setTopTitleRange(start, end, sheet);
    } else if (item == -2) {
        graph.setSideTitleRange(start, end, sheet);
    } else if (item == 0) {
        graph.dataStart = start;
        graph.dataEnd = end;
        graph.dataSheet = sheet;
    } else if (item >= 1 && item <= kGraphExtraRanges) {
        const auto i = static_cast<std::size_t>(item - 1);
        graph.extraStart[i] = start;
        graph.extraEnd[i] = end;
        graph.extraSheet[i] = sheet;
    }
    // Also runs for an item outside the table, for which the result is true although no range was
    // stored.
    graph.setChartSize();
    graph.uncache();
    return true;
}

ColorWord getItemColor(Graph& graph, int item) {
    const ColorWord* field = colorField(graph, item);
    return field ? *field : kBlackColorWord;
}

void setItemColor(Graph& graph, int item, ColorWord color) {
    if (ColorWord* field = colorField(graph, item)) *field = color;
    graph.uncache();
}

ColorWord getElementColor(Graph& graph, int n) {
    const DrawChart* d = drawChartOf(graph);
    // colorCount() is the first index past the end, so with 4 colours the valid n are 0 to 3.
    if (!d || n < 0 || n >= d->colorCount()) return kBlackColorWord;
    return d->colors[static_cast<std::size_t>(n)];
}

void setElementColor(Graph& graph, int n, ColorWord color) {
    // n is passed as both row and column, so whichever of the two setItemColor goes by, it gets
    // series n.
    if (DrawChart* d = drawChartOf(graph)) d->setItemColor(n, n, color);
    graph.uncache();
}

int fontSlotOfItem(int item) {
    // Indexed by item number, holding the graph's font slot: item 0 uses slot 2, item 4 uses slot
    // 0 and item 6 uses slot 4. The bound in the next line must match the table's length.
    static constexpr int slots[] = {2, 3, 5, 6, 0, 1, 4};
    return item >= 0 && item <= 6 ? slots[item] : -1;
}

pFont* getItemFont(Graph& graph, int item) {
    const int slot = fontSlotOfItem(item);
    // Null means that the item has no slot, or is whatever the graph answers for a slot it has.
    return slot >= 0 ? graph.getFont(slot) : nullptr;
}

void setItemFont(Graph& graph, int item, const pFont* font) {
    const int slot = fontSlotOfItem(item);
    if (slot >= 0) graph.setFont(font, slot);
    graph.uncache();
}

}  // namespace vorn
