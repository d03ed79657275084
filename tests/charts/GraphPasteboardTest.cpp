/*
 * Carries graphs from one sheet to another through a pasteboard and also feeds the paste damaged
 * data. The pasted bytes hold a font table followed by a graph record, each led by a type number
 * and a length. Font numbers, names and sheet keys mean something only within their own sheet or
 * workbook, so the paste has to translate them for the target. A failed paste returns 0, raises
 * one alert and leaves the target without a new graph.
 */
#include "ChartsTestSupport.h"

#include "charts/GraphPasteboard.h"
#include "document/CellArchive.h"
#include "engine/Sheet.h"
#include "engine/pFont.h"
#include "platform/foundation/Pasteboard.h"

namespace vorn {

namespace {

// Ties init and free to the scope, so a sheet is released even when a failed assertion leaves the
// test early.
struct HeldSheet {
    Sheet sheet;
    HeldSheet() { sheet.init(); }
    ~HeldSheet() { sheet.free(); }
};

// Asks the sheet's own table for the number of a font. The font object is temporary and freed
// here; just the number goes back.
int fontNumber(Sheet& sheet, const char* name, float size) {
    pFont font;
    font.initName(name, size);
    const int n = sheet.cells.fonts().findFontNum(&font);
    font.free();
    return n;
}

// Builds pasteboard bytes in the order the paste reads them: font type, length and record, then
// graph type, length and record. With zeroLength the graph's length says 0 although its bytes
// still follow.
ByteBuffer graphData(std::uint32_t fontType, std::uint32_t graphType, const ByteBuffer& record, bool zeroLength = false) {
    HeldSheet source;
    const ByteBuffer fonts = source.sheet.cells.fonts().writeFontRecord();
    TypedArchiver a;
    a.encodeUInt(fontType);
    a.encodeUInt(static_cast<std::uint32_t>(fonts.size()));
    a.encodeData(fonts);
    a.encodeUInt(graphType);
    a.encodeUInt(zeroLength ? 0 : static_cast<std::uint32_t>(record.size()));
    a.encodeData(record);
    return a.takeData();
}

}  // namespace

using GraphPasteboard = ChartsTest;

TEST_F(GraphPasteboard, APastedGraphGetsAFreeNameAndTheTargetSheetsFontNumbers) {
    HeldSheet source, target;
    // Times goes into the source before Courier, while the target is asked for Courier alone. The
    // two tables can then number the same font differently, which a plain copy of the numbers
    // would get wrong.
    fontNumber(source.sheet, "Times", 9);
    const int sourceCourier = fontNumber(source.sheet, "Courier", 11);
    const int sourceTimes = fontNumber(source.sheet, "Times", 9);
    const int targetCourier = fontNumber(target.sheet, "Courier", 11);
    Graph* chart = source.sheet.cells.newGraphAt(VRect{20, 30, 200, 100});
    chart->setTypeAndRange(kGraphColumn, at(0, 0), at(3, 3));
    chart->fonts[2] = sourceCourier;
    chart->fonts[4] = sourceTimes;
    chart->setName("Unique");
    chart->layer = 2;

    Pasteboard board("graph test board");
    copyGraphTo(source.sheet, chart->graphNumber, &board);
    EXPECT_EQ(board.types(), (std::vector<std::string>{TbGraphPboardType}));
    target.sheet.cells.newGraphAt(VRect{});  // "Graph 0", and "Graph 1" is free
    ASSERT_EQ(pasteRangeFrom(target.sheet, at(0, 0), at(0, 0), &board), 1);
    ASSERT_EQ(target.sheet.cells.graphCount(), 2);
    // The pasted graph comes after the one already there.
    const Graph& pasted = target.sheet.cells.graphs()[1];
    EXPECT_EQ(pasted.name, "Graph 1");
    EXPECT_EQ(pasted.fonts[2], targetCourier);
    // The target wasn't asked for Times before the paste, so this number has to come from the
    // paste looking the font up in the target's table.
    EXPECT_EQ(pasted.fonts[4], fontNumber(target.sheet, "Times", 9));
    EXPECT_EQ(pasted.frame, (VRect{20, 30, 200, 100}));
    EXPECT_EQ(pasted.layer, 2);
    EXPECT_EQ(pasted.type, kGraphColumn);
    // The renderer points back at its graph and has to point at the pasted one, not at the
    // source's.
    EXPECT_EQ(drawChartOf(pasted)->graph, &pasted);
    EXPECT_EQ(target.sheet.changed, 1);
    EXPECT_TRUE(alerts.empty());

    // Asked for another type, nothing is written.
    Pasteboard other("graph test board 2");
    copyGraphTo(source.sheet, chart->graphNumber, &other, "TbCellType");
    EXPECT_TRUE(other.types().empty());
}

TEST_F(GraphPasteboard, ASheetKeyTheTargetWorkbookDoesNotKnowBecomesTheTargetSheet) {
    HeldStore source(2), target(5);
    source.bridge.sheets[2] = &source.cells;
    target.bridge.sheets[5] = &target.cells;
    // Key 7 is entered just so that the target's workbook knows it; key 2, the source's own, is
    // left out on purpose.
    target.bridge.sheets[7] = &source.cells;
    Graph* chart = source->newGraphAt(VRect{});
    chart->setTypeAndRange(kGraphColumn, at(0, 0), at(3, 3));
    chart->extraSheet[1] = 7;
    // pasteGraph is called directly, so it gets the graph part alone: type, length and record,
    // without the font part that pasteRangeFrom expects first.
    TypedArchiver a;
    a.encodeUInt(kGraphPasteGraphRecord);
    const ByteBuffer record = chart->writeGraphRecord();
    a.encodeUInt(static_cast<std::uint32_t>(record.size()));
    a.encodeData(record);
    TypedUnarchiver u(a.takeData());
    Graph* pasted = pasteGraph(target.cells, u, VRect{}, nullptr);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->dataSheet, 5);      // sheet 2 is not in the target's workbook
    EXPECT_EQ(pasted->extraSheet[1], 7);  // sheet 7 is
}

TEST_F(GraphPasteboard, InvalidDataIsRefusedWithTheAlertAndAddsNoGraph) {
    HeldSheet source;
    Graph* g = source.sheet.cells.newGraphAt(VRect{});
    const ByteBuffer record = g->writeGraphRecord();
    // The alert tells which part failed: trouble in the font part, or no data, speaks of the
    // range, while trouble in the graph part speaks of the graph. The damaged record holds a
    // single integer, 1, followed at once by the end mark.
    struct Case {
        const char* what;
        ByteBuffer data;
        const char* alert;
    } cases[] = {
        {"a graph part not starting with 12", graphData(20, 13, record), "Paste: Cannot Paste the graph. Invalid pasteboard data"},
        {"a graph part of length 0", graphData(20, 12, record, true), "Paste: Cannot Paste the graph. Invalid pasteboard data"},
        {"a damaged graph record", graphData(20, 12, ByteBuffer{'i', 1, 0, 0, 0, 'E'}), "Paste: Cannot Paste the graph. Invalid pasteboard data"},
        {"a font part not starting with 20", graphData(21, 12, record), "Paste: Cannot Paste the range. Invalid pasteboard data"},
        {"no data at all", ByteBuffer(), "Paste: Cannot Paste the range. Invalid pasteboard data"},
    };
    for (const Case& c : cases) {
        // Each case pastes into an empty sheet, so a count of 0 proves that nothing was added. The
        // alerts are cleared too, as they would otherwise pile up from case to case.
        HeldSheet target;
        alerts.clear();
        Pasteboard board("graph test board");
        board.declareTypes({TbGraphPboardType});
        board.setData(c.data, TbGraphPboardType);
        EXPECT_EQ(pasteRangeFrom(target.sheet, at(0, 0), at(0, 0), &board), 0) << c.what;
        EXPECT_EQ(target.sheet.cells.graphCount(), 0) << c.what;
        EXPECT_EQ(alerts, (std::vector<std::string>{c.alert})) << c.what;
    }
}

}  // namespace vorn
