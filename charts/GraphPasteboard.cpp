/*
 * Copies a graph to the pasteboard and pastes it into a sheet. The data holds the source's font
 * table ahead of the graph record, because the record's fonts have to be matched to the target's
 * before the graph is read. pasteGraphData reads and matches the fonts, then hands the same
 * unarchiver, now standing at the graph part, to pasteGraph. That adds the graph, points its
 * ranges at sheets known here and removes it again if a range does not fit. Failures end in an
 * alert and a null or 0 result, not in an exception for the caller.
 */
#include "charts/GraphPasteboard.h"

#include "document/CellArchive.h"
#include "document/DocumentAlerts.h"
#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/Sheet.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

namespace vorn {

namespace {

// Shown when the graph part is bad; rangeAlert covers the font table part before it.
void graphAlert() { documentAlert("Paste", "Cannot Paste the graph. Invalid pasteboard data", "OK"); }
void rangeAlert() { documentAlert("Paste", "Cannot Paste the range. Invalid pasteboard data", "OK"); }

// Range sheets the target's workbook does not know become the graph's own.
void keepKnownSheets(Graph& graph, Cells& cells) {
    CellsInterface* bridge = cells.bridge();
    const std::uint16_t own = cells.sheetKey();
    // Without a bridge no key but the sheet's own is known. A replaced key keeps its cell
    // addresses, so the range then refers to the same cells on the target sheet.
    const auto known = [&](std::uint16_t key) { return key == own || (bridge && bridge->getCellsForKey(key)); };
    for (std::uint16_t* key : {&graph.dataSheet, &graph.topTitleSheet, &graph.sideTitleSheet})
        if (!known(*key)) *key = own;
    for (std::uint16_t& key : graph.extraSheet)
        if (!known(key)) key = own;
}

}  // namespace

ByteBuffer graphPasteboardData(Sheet& sheet, int graphNumber) {
    const Graph* graph = sheet.cells.findGraph(graphNumber);
    if (!graph) return ByteBuffer();
    const ByteBuffer fonts = sheet.cells.fonts().writeFontRecord();
    const ByteBuffer record = graph->writeGraphRecord();
    TypedArchiver a;
    a.reserve(fonts.size() + record.size() + 32);
    // Each part is its type, its length and its bytes. The reader compares the length with the
    // size of the data it gets, so both must come from the same buffer.
    a.encodeUInt(kGraphPasteFontRecord);
    a.encodeUInt(static_cast<std::uint32_t>(fonts.size()));
    a.encodeData(fonts);
    a.encodeUInt(kGraphPasteGraphRecord);
    a.encodeUInt(static_cast<std::uint32_t>(record.size()));
    a.encodeData(record);
    return a.takeData();
}

void copyGraphTo(Sheet& sheet, int graphNumber, Pasteboard* board, const std::string& type) {
    if (!type.empty() && type != TbGraphPboardType) return;
    ByteBuffer data = graphPasteboardData(sheet, graphNumber);
    // Leaves before declareTypes, so a failed copy does not disturb what the board holds.
    if (data.empty()) return;
    Pasteboard& to = board ? *board : Pasteboard::general();
    to.declareTypes({TbGraphPboardType});
    to.setData(std::move(data), TbGraphPboardType);
}

void copyGraph(Sheet& sheet, int graphNumber) { copyGraphTo(sheet, graphNumber, nullptr); }

// The fonts must already have been through calcMatches, and the unarchiver must stand right after
// the font table.
Graph* pasteGraph(Cells& cells, TypedUnarchiver& u, const VRect& rect, const TbFont* fonts) {
    try {
        const std::uint32_t type = u.decodeUInt();
        const std::uint32_t length = u.decodeUInt();
        if (type != kGraphPasteGraphRecord || length == 0) {
            graphAlert();
            return nullptr;
        }
        const ByteView record = u.decodeDataView();
        if (record.size() != length) {
            graphAlert();
            return nullptr;
        }
        // Read whole before the sheet gets a graph.
        Graph* graph = cells.readGraph(record, fonts);
        graph->name = cells.freeGraphName(1, graph);
        // Made in front as a new graph is, then given the stored frame,
        // stacking position and layer.
        for (Graph& other : cells.graphs())
            if (&other != graph) ++other.order;
        (void)rect;
        // Comes before the range check, so that each range is measured against a sheet that is
        // known here.
        keepKnownSheets(*graph, cells);
        // A range of another workbook's sheet may now fall on a smaller one here.
        if (graph->chart) {
            if (std::string why = graph->rangesOutsideSheets(); !why.empty()) {
                // The graph is already in the store at this point and has to be taken out before
                // null is returned.
                cells.clearGraph(graph->graphNumber);
                documentAlert("Paste", "Cannot Paste the graph: " + why + ".", "OK");
                return nullptr;
            }
        }
        return graph;
    } catch (const ArchiveError&) {
        // A decoding error gets the same alert and result as a wrong type or length.
        graphAlert();
        return nullptr;
    }
}

int pasteGraphData(Sheet& sheet, const ByteBuffer& data) {
    TbFont fonts;
    fonts.init();
    int pasted = 0;
    try {
        TypedUnarchiver u = TypedUnarchiver::viewing(ByteView(data));
        const std::uint32_t type = u.decodeUInt();
        const std::uint32_t length = u.decodeUInt();
        const ByteView table = u.decodeDataView();
        // The font table is read as the last of these tests, once its type and length agree.
        if (type != kGraphPasteFontRecord || length == 0 || table.size() != length ||
            !fonts.readFontRecord(ByteBuffer(table.begin(), table.end()))) {
            rangeAlert();
        } else {
            // Must come before pasteGraph, which reads the graph with these matches.
            fonts.calcMatches(sheet.cells.fonts());
            // pasteGraph catches its own ArchiveErrors, so a bad graph record brings up the graph
            // alert without the range alert after it. The sheet is marked changed when a graph was
            // really added.
            if (pasteGraph(sheet.cells, u, VRect{}, &fonts)) {
                sheet.setChanged(1);
                pasted = 1;
            }
        }
    } catch (const ArchiveError&) {
        rangeAlert();
    }
    // Pairs with init above; the catch lets the error path come through here as well.
    fonts.free();
    return pasted;
}

}  // namespace vorn
