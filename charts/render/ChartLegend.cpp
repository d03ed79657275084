/*
 * Lays out, paints and hit-tests the legend, then sets the titles around it. doLegend works out
 * the rectangle and entry grid the same way in each mode, so a hit pass finds entries where the
 * draw pass put them. The rectangle it returns goes to drawTitles, which keeps clear of it, and
 * both store what they place in the graph's textRects. Both also need the plot rectangle's layout
 * pass to have run first in draw, since titles centre on the plot. Title text may be a cell
 * reference, which getString turns into the cell's shown value.
 */
#include "charts/render/ChartPainter.h"

#include "charts/DrawChart.h"
#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/SheetReference.h"
#include "engine/TbColor.h"
#include "engine/pFont.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/TbMetrics.h"

#include <cmath>

namespace vorn {

namespace {

// For these chart types orientation 0 makes each row a series, so row labels name the legend
// entries; for the other types orientation 0 means columns.
bool lineFamily(int type) { return type == 2 || type == 8 || type == 9 || type == 10 || type == 11; }

VRect integral(VRect r) {
    const double x = std::floor(r.x), y = std::floor(r.y);
    return VRect{x, y, std::ceil(r.x + r.width) - x, std::ceil(r.y + r.height) - y};
}

// Which labels name the legend's entries and how entries map to them.
struct Entries {
    // Borrowed from the chart data; it has to be set before label() is called.
    const std::vector<std::string>* labels = nullptr;
    int total = 0;    // entry indices run below this
    int skipped = 0;  // the first entries without a place
    bool paired = false;  // entry k is labelled with label 2k
    // An index outside the labels gives a static empty string, so the returned reference stays
    // valid.
    const std::string& label(int k) const {
        static const std::string none;
        const int at = paired ? 2 * k : k;
        return at >= 0 && at < static_cast<int>(labels->size()) ? (*labels)[static_cast<std::size_t>(at)] : none;
    }
};

}  // namespace

// The incoming rect is only a starting value that the layout overwrites. The hit outs are reset on
// entry, and a hit sets both to the same entry index.
VRect ChartPainter::doLegend(double width, double height, VRect rect, int mode, const VPoint* p, int& hitRow,
                             int& hitColumn) {
    hitRow = hitColumn = -1;
    Graph* graph = c_.graph;
    if (c_.legendLocation == 0) {
        rect.width = rect.height = 0;
        if (graph) graph->textRects[4] = rect;
        return rect;
    }
    // Only dpm gets the font here, for measuring; the context's font is set further down, in draw
    // mode alone.
    useFont(graphFont(4), false);
    Entries e;
    const bool byRows = lineFamily(c_.chartType) ? c_.orientation_ == 0 : c_.orientation_ != 0;
    e.labels = byRows ? &d_.rowLabels : &d_.columnLabels;
    const int count = static_cast<int>(e.labels->size());
    e.total = count;
    if (c_.chartType == 11) {
        if (graph && graph->singleXRange) {
            // The first group supplies the shared x values and gets no entry. Indices still start
            // at 1, so an entry keeps the colour index its series is drawn with.
            e.skipped = std::min(1, count);
        } else {
            e.paired = true;
            // Two groups make one series, and an odd one at the end is dropped: 5 labels give 2
            // entries, named by labels 0 and 2.
            e.total = count / 2;
        }
    }
    double labelW = 0, labelH = 0;
    for (int k = 0; k < count; ++k) {
        double w = 0, h = 0;
        dpm->getMaxSizeOf((*e.labels)[static_cast<std::size_t>(k)].c_str(), 0, w, h);
        labelW = std::max(labelW, w);
        labelH = std::max(labelH, h);
    }
    // All cells share one size, taken from the widest and tallest label, with 15 added for the
    // marker. A label height of 10 gives 12.5; a height of 8 gives 10, raised to 12.
    const double ew = labelW + 15, eh = std::max(labelH * 1.25, 12.0);
    const long n = e.total - e.skipped;
    const double bw = graph ? graph->borderWidth : 0;
    long gridColumns = 1, gridRows = 1;
    const bool side = c_.legendLocation == 1 || c_.legendLocation == 2;
    if (side) {
        rect.y = bw + 10;
        rect.height = height - (bw + 20);
        // Adding 1 to the truncated cell height keeps the divisor above eh, so the rows fit, and
        // above zero. A height of 180 with eh 12.5 gives 180 / 13 = 13 rows.
        const long perColumn = static_cast<long>(rect.height) / (static_cast<long>(eh) + 1);
        if (perColumn <= 0) {
            rect.width = rect.height = 0;
            return rect;
        }
        gridRows = perColumn;
        // Rounds up: 30 entries at 13 per column make (30 + 12) / 13 = 3 columns.
        gridColumns = std::max(1L, (n + perColumn - 1) / perColumn);
        rect.width = gridColumns * ew;
        // A single column shrinks to its entries and is centred on the frame; several columns keep
        // the full height.
        if (gridColumns == 1) {
            rect.height = n * eh;
            rect.y = height / 2 - rect.height / 2;
        }
        rect.x = c_.legendLocation == 1 ? bw + 10 : width - (bw + 10 + rect.width);
    } else {
        rect.x = bw + 10;
        rect.width = width - (bw + 20);
        const long perRow = static_cast<long>(rect.width) / (static_cast<long>(ew) + 1);
        if (perRow <= 0) {
            rect.width = rect.height = 0;
            return rect;
        }
        gridColumns = perRow;
        gridRows = std::max(1L, (n + perRow - 1) / perRow);
        rect.height = gridRows * eh;
        if (gridRows == 1) {
            rect.width = n * ew;
            rect.x = width / 2 - rect.width / 2;
        }
        rect.y = c_.legendLocation == 4 ? bw + 10 : height - (10 + rect.height + bw);
    }
    // Measuring returns just after this rounding, so the rectangle hit() tests equals the one
    // drawn.
    rect = integral(rect);
    rect.height += 2;
    if (mode != 0 && mode != 1) return rect;

    if (mode == 0) {
        const pFont* font = graphFont(4);
        if (font && font->font) dpsc->setfont(font->font, 0);
        // With hasClearLegend both fills are left out and only the frame is painted over the
        // chart.
        if (!(graph && graph->hasClearLegend)) {
            setColor(0xffffff);
            dpsc->rectfill(float(rect.x), float(rect.y), float(rect.width), float(rect.height));
            setColor(graph ? graph->legendColor : 0xffffff);
            dpsc->rectfill(float(rect.x), float(rect.y), float(rect.width), float(rect.height));
        }
        setColor(c_.inkColor);
        dpsc->framerect(float(rect.x), float(rect.y), float(rect.width), float(rect.height));
        if (graph) graph->textRects[4] = rect;
    }
    // Same condition under which scatterOrXY draws symbols; otherwise an entry gets a plain colour
    // swatch.
    const bool markers = (c_.chartType == 2 || c_.chartType == 11) && (c_.scatterGraphType == 0 || c_.scatterGraphType == 1);
    for (long i = 0; i < gridColumns; ++i) {
        for (long j = 0; j < gridRows; ++j) {
            // Entries run along j first, for all legend positions: with 13 rows, i = 1 and j = 2
            // give entry 15, or 16 when one is skipped. The break ends only the inner loop, but
            // later columns start at higher indices and stop at once.
            const long k = i * gridRows + j + e.skipped;
            if (k >= e.total) break;
            const double cx = rect.x + i * ew, cy = rect.y + j * eh;
            if (mode == 1) {
                if (p && pointInRect(*p, cx, cy, ew, eh)) {
                    hitRow = hitColumn = static_cast<int>(k);
                    return rect;
                }
                continue;
            }
            const double x = cx + 4, y = cy + 1.2 * (1 + descent());
            float red, green, blue;
            int pattern;
            TbGetRGB(seriesColor(static_cast<int>(k)), red, green, blue, pattern);
            if (markers) {
                // The shape cycles by k % 5, as scatterOrXY does with the series number, so marker
                // and series match.
                PSdosymbol(static_cast<int>(k % 5), float(x + 4), float(y + 4), 8, red, green, blue, pattern);
            } else {
                dpsc->rectFillAndStroke(float(x), float(y), 8, 8, red, green, blue, pattern);
            }
            showText(e.label(static_cast<int>(k)), x + 12, y);
        }
    }
    return rect;
}

// Tries the text as a cell address, then as a label known to the bridge. An unresolved reference,
// missing store or missing cell gives an empty string, not the reference text. Only the first
// address found is used.
std::string ChartPainter::getString(const std::string& text, int isCellRef) const {
    if (!isCellRef || !c_.cells) return text;
    CellAddress first = CellAddress::none(), second = CellAddress::none();
    std::uint16_t key = 0;
    Cells* store = nullptr;
    CellsInterface* bridge = c_.cells->bridge();
    if (isValidAddress(text, first, second, key, c_.cells->sheet()) == kReferenceResolved) {
        store = bridge ? bridge->getCellsForKey(key) : nullptr;
        // An address whose key yields no store falls back to the chart's own cells; a label has no
        // such fallback.
        if (!store) store = c_.cells;
    } else if (bridge && bridge->findLabel(text, first, second, key)) {
        store = bridge->getCellsForKey(key);
    }
    if (!store || first.isNone()) return std::string();
    ACell* cell = store->findCell(plainAddress(first));
    if (!cell) return std::string();
    char buffer[512] = {0};
    int type = 0;
    const char* shown = cell->valueToString(buffer, type, store);
    return shown ? std::string(shown) : std::string();
}

void ChartPainter::drawTitles(double titleLine, const VRect& legend) {
    Graph* graph = c_.graph;
    const double bw = graph ? graph->borderWidth : 0;
    const double midX = (c_.plotLeft + c_.plotRight) / 2, midY = (c_.plotBottom + c_.plotTop) / 2;
    auto place = [&](int slot, const VRect& r) {
        if (graph) graph->textRects[static_cast<std::size_t>(slot)] = r;
    };
    if (c_.yTitle) {
        const double lh = useFont(graphFont(3), true);
        const std::string text = getString(*c_.yTitle, c_.yTitleIsCellRef);
        const double x = c_.legendLocation == 1 ? legend.x + legend.width + 10 : bw + 10;
        const double tw = textWidth(text);
        // Width and height are swapped because the title is turned by 90 degrees.
        place(3, VRect{x, midY - tw / 2, lh, tw});
        setColor(c_.inkColor);
        rotatedText(x + capHeight(), midY, 90, -tw / 2, text);
    }
    if (c_.xTitle) {
        const double lh = useFont(graphFont(2), true);
        const std::string text = getString(*c_.xTitle, c_.xTitleIsCellRef);
        const double y = c_.legendLocation == 4 ? legend.y + legend.height + 10 : bw + 5;
        const double tw = textWidth(text);
        const double x = midX - tw / 2;
        place(2, VRect{x, y, tw, lh});
        setColor(c_.inkColor);
        showText(text, x, y + 1 + descent());
    }
    double line = titleLine;
    bool lowered = false;
    auto lineTitle = [&](const std::string& stored, int isRef, int slot) {
        // The border and a top legend are taken off once, by whichever title is placed first. From
        // 390, with border 2 and legend height 30, the line drops to 338; a title with line height
        // 20 then moves it to 316 for the next.
        if (!lowered) {
            line -= bw;
            if (c_.legendLocation == 3) line -= 20 + legend.height;
            lowered = true;
        }
        const double lh = useFont(graphFont(slot), true);
        const std::string text = getString(stored, isRef);
        const double baseline = line - 1.1 * capHeight();
        const double tw = textWidth(text);
        const double x = midX - tw / 2;
        place(slot, VRect{x, baseline - (1 + descent()), tw, lh});
        setColor(c_.inkColor);
        showText(text, x, baseline);
        line -= 1.1 * lh;
    };
    if (c_.firstTitle) lineTitle(*c_.firstTitle, c_.firstTitleIsCellRef, 5);
    if (c_.secondTitle) lineTitle(*c_.secondTitle, c_.secondTitleIsCellRef, 6);
}

}  // namespace vorn
