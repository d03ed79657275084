/*
 * Converts between the range texts a user sees and the cell addresses a graph stores. Data and
 * extra ranges are resolved when they are set, from an address or a workbook label, and are stored
 * as sorted corners with a sheet key. The top and side titles differ: an address is stored as a
 * range, while other text is kept as text and looked up as a label each time the title is
 * resolved. Both titles share one set of helpers through TitleFields. Label lookups and sheet
 * names need the bridge, and without it labels are not found and ranges are written without a
 * sheet name.
 */
#include "charts/GraphRangeText.h"

#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/Graph.h"
#include "engine/ReferenceTextUnicode.h"
#include "engine/SheetReference.h"

namespace vorn {

namespace {

// Null for a graph that is in no store, so callers test the result.
CellsInterface* bridgeOf(const Graph& graph) { return graph.cells ? graph.cells->bridge() : nullptr; }

const char* sheetNameOf(const Graph& graph, std::uint16_t key) {
    CellsInterface* bridge = bridgeOf(graph);
    return bridge ? bridge->getNameForKey(key) : nullptr;
}

// A sheet named Costs puts "Costs"! in front of the range, quotes included; with no name the range
// stands alone.
std::string qualified(const Graph& graph, std::uint16_t key, CellAddress start, CellAddress end) {
    const char* name = sheetNameOf(graph, key);
    const std::string range = rangeToNSStr(start, end);
    return name ? "\"" + std::string(name) + "\"!" + range : range;
}

// A reference or a workbook label: the sorted corners and the key.
bool parseRange(const Graph& graph, const std::string& text, CellAddress& start, CellAddress& end, std::uint16_t& key) {
    const Sheet* sheet = graph.cells ? graph.cells->sheet() : nullptr;
    // An address is tried first, so text that is valid as one is not looked up as a label.
    if (isValidAddress(text, start, end, key, sheet) == kReferenceResolved) {
        if (!sheet && graph.cells) key = graph.cells->sheetKey();  // a store without its sheet
        // A single cell comes without an end and is stored as a range of one cell.
        if (end.isNone()) end = start;
    } else if (CellsInterface* bridge = bridgeOf(graph); !(bridge && bridge->findLabel(text, start, end, key))) {
        return false;
    }
    // Checked after both ways of finding a range, since callers take true to mean that start is a
    // real cell.
    if (start.isNone()) return false;
    if (end.isNone()) end = start;
    // Corners given backwards, such as B5 to A1, are put in order before they are stored.
    sortRange(start, end);
    return true;
}

// References into one title of a graph, so that the helpers below serve both titles. Passing it by
// value still changes the graph, and it must not outlive it.
struct TitleFields {
    CellAddress& start;
    CellAddress& end;
    std::uint16_t& sheet;
    std::optional<std::string>& text;
};

TitleFields topTitle(Graph& g) { return {g.topTitleStart, g.topTitleEnd, g.topTitleSheet, g.topTitleText}; }
TitleFields sideTitle(Graph& g) { return {g.sideTitleStart, g.sideTitleEnd, g.sideTitleSheet, g.sideTitleText}; }

void setTitle(Graph& graph, TitleFields t, const std::string& text) {
    // Both forms are cleared first, so that at most one of range and text is set afterwards; empty
    // text leaves the graph without this title.
    t.start = t.end = CellAddress::none();
    t.text.reset();
    if (text.empty()) return;
    CellAddress start, end;
    std::uint16_t key = 0;
    const Sheet* sheet = graph.cells ? graph.cells->sheet() : nullptr;
    if (isValidAddress(text, start, end, key, sheet) == kReferenceResolved && !start.isNone()) {
        if (!sheet && graph.cells) key = graph.cells->sheetKey();
        if (end.isNone()) end = start;
        sortRange(start, end);
        t.start = start;
        t.end = end;
        t.sheet = key;
    } else {
        // A label is not resolved here but kept by name, so resolve finds the cells it stands for
        // at the time of the call.
        t.text = text;
    }
}

std::string titleText(Graph& graph, TitleFields t) {
    // Kept text is returned as it was typed, even when it is a label that has a range.
    if (t.text) return *t.text;
    if (t.start.isNone()) return std::string();
    return qualified(graph, t.sheet, t.start, t.end);
}

// Returns 1 when the title has cells, 0 when it is missing or is text that is no label. The
// outputs are not cleared first, so callers such as getItemRange do that.
int resolve(Graph& graph, TitleFields t, CellAddress& start, CellAddress& end, std::uint16_t& sheet) {
    if (!t.start.isNone()) {
        start = t.start;
        end = t.end;
        sheet = t.sheet;
        return 1;
    }
    if (t.text) {
        CellsInterface* bridge = bridgeOf(graph);
        return bridge && bridge->findLabel(*t.text, start, end, sheet) ? 1 : 0;
    }
    return 0;
}

}  // namespace

std::string getRangeString(Graph& graph) {
    if (graph.dataStart.isNone() || graph.dataEnd.isNone()) return std::string();
    return qualified(graph, graph.dataSheet, graph.dataStart, graph.dataEnd);
}

// extra counts from 0 here, while getItemRange numbers the same ranges from 1.
std::string getRangeString(Graph& graph, int extra) {
    if (extra < 0 || extra >= kGraphExtraRanges) return std::string();
    const auto i = static_cast<std::size_t>(extra);
    if (graph.extraStart[i].isNone() || graph.extraEnd[i].isNone()) return std::string();
    return qualified(graph, graph.extraSheet[i], graph.extraStart[i], graph.extraEnd[i]);
}

std::string setRangeString(Graph& graph, const std::string& text) {
    CellAddress start, end;
    std::uint16_t key = 0;
    // Text that is no range leaves the old data range in place and returns an empty string, the
    // same as success. A returned text is the reason a range does not fit its sheet.
    if (!parseRange(graph, text, start, end, key)) return {};
    // Tested before the stores, so a refused range changes nothing.
    if (std::string why = graph.rangeOutsideSheet(start, end, key); !why.empty()) return why;
    graph.dataStart = start;
    graph.dataEnd = end;
    graph.dataSheet = key;
    graph.setChartSize();
    return {};
}

std::string setRangeString(Graph& graph, int extra, const std::string& text) {
    if (extra < 0 || extra >= kGraphExtraRanges) return {};
    const auto i = static_cast<std::size_t>(extra);
    CellAddress start, end;
    std::uint16_t key = 0;
    if (parseRange(graph, text, start, end, key)) {
        if (std::string why = graph.rangeOutsideSheet(start, end, key); !why.empty()) return why;
        graph.extraStart[i] = start;
        graph.extraEnd[i] = end;
        graph.extraSheet[i] = key;
    } else {
        // Here, unlike for the data range, text that is no range clears the entry. The sheet key
        // stays but has no meaning without a start.
        graph.extraStart[i] = graph.extraEnd[i] = CellAddress::none();
    }
    graph.setChartSize();
    return {};
}

// The title setters do not call setChartSize; setItemString does so after them.
void setTopTitleRange(Graph& graph, const std::string& text) { setTitle(graph, topTitle(graph), text); }
void setSideTitleRange(Graph& graph, const std::string& text) { setTitle(graph, sideTitle(graph), text); }
std::string getTopTitleRange(Graph& graph) { return titleText(graph, topTitle(graph)); }
std::string getSideTitleRange(Graph& graph) { return titleText(graph, sideTitle(graph)); }

// Gives the cells behind the title, whether it was stored as a range or as a label.
int resolveTopTitleRange(Graph& graph, CellAddress& start, CellAddress& end, std::uint16_t& sheet) {
    return resolve(graph, topTitle(graph), start, end, sheet);
}

int resolveSideTitleRange(Graph& graph, CellAddress& start, CellAddress& end, std::uint16_t& sheet) {
    return resolve(graph, sideTitle(graph), start, end, sheet);
}

}  // namespace vorn
