/*
 * Saves graphs as records and reads them back, alone through a store or inside a whole sheet. The
 * first half checks that sound data survives: a sheet with each kind of graph built by fillSheet
 * has to load with equal fields and save to the same bytes. The second half takes a sound chart
 * record apart into its typed values, replaces one and puts it together again. A range too large
 * for the sheet is trimmed on reading, while an impossible value makes the read throw and add
 * nothing. Loaded graphs are numbered from the clock, so tests that depend on numbers pin it.
 */
#include "ChartsTestSupport.h"

#include "charts/RichText.h"
#include "document/ArchiveHead.h"
#include "document/SheetRecords.h"
#include "document/VornArchiver.h"
#include "engine/Sheet.h"
#include "engine/pFont.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/ArchiveTypeCode.h"
#include "platform/foundation/Environment.h"

#include <algorithm>

#include <cmath>
#include <limits>

namespace vorn {

namespace {

// Owns a sheet and frees its contents before the object itself goes. The default constructor
// initialises a new sheet; the other takes over one that loadSheet has already set up, so init
// isn't called again.
struct HeldSheet {
    std::unique_ptr<Sheet> sheet = std::make_unique<Sheet>();
    HeldSheet() {
        sheet->init();
        sheet->setName("Sheet1");
    }
    explicit HeldSheet(std::unique_ptr<Sheet> loaded) : sheet(std::move(loaded)) {}
    ~HeldSheet() {
        if (sheet) sheet->free();
    }
    Cells& cells() { return sheet->cells; }
};

// The bytes of a small PNG: its signature and an IHDR chunk are enough for
// bytes that are kept, never decoded.
const ByteBuffer kPng = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 1};

// Every field the record keeps, as text, for comparing graphs.
std::string describe(const Graph& g) {
    std::string out;
    // The comma keeps neighbouring numbers apart, so 1 and 23 don't look like 12 and 3. Doubles
    // are written with six decimals, and smaller differences go unnoticed.
    const auto add = [&](const auto& v) { out += std::to_string(v) + ","; };
    add(g.dataSheet);
    for (double v : {g.frame.x, g.frame.y, g.frame.width, g.frame.height, g.bounds.width, g.bounds.height}) add(v);
    for (CellAddress a : {g.dataStart, g.dataEnd, g.topTitleStart, g.topTitleEnd, g.sideTitleStart, g.sideTitleEnd})
        add(a.bits);
    for (std::size_t i = 0; i < kGraphExtraRanges; ++i) {
        add(g.extraStart[i].bits);
        add(g.extraEnd[i].bits);
        add(g.extraSheet[i]);
        add(g.extraFirst[i]);
        add(g.extraLast[i]);
    }
    add(g.type);
    for (ColorWord c : g.colors) add(c);
    for (int f : g.fonts) add(f);
    for (int v : {g.order, g.topRowLabels, g.leftColumnLabels, g.singleXRange, g.layer, g.hasClearBkg, g.borderWidth,
                  g.hasClear3D, g.hasClearLegend, g.reservedFlag, g.xyDisplayFormat, g.xyPrecision})
        add(v);
    for (ColorWord c : {g.bkgColor, g.borderColor, g.threeDColor, g.legendColor}) add(c);
    add(g.topTitleSheet);
    add(g.sideTitleSheet);
    // A title that isn't set is written as "(none)", which keeps it distinct from a title that is
    // set but empty.
    out += g.name + "|" + g.text + "|" + g.commandName + "|" + g.commandArgument + "|" +
           g.topTitleText.value_or("(none)") + "|" + g.sideTitleText.value_or("(none)") + "|";
    out += std::string(g.image.begin(), g.image.end()) + "|" + std::string(g.rtfData.begin(), g.rtfData.end()) + "|";
    // The chart's settings are compared through their own record, so they needn't be listed here
    // field by field.
    if (const DrawChart* d = drawChartOf(g)) {
        const ByteBuffer settings = d->writeDrawChartRecord();
        out += std::string(settings.begin(), settings.end());
    }
    return out;
}

// Adds six graphs in a fixed order, with the chart first; the test relies on both the count and
// that position. The values differ from the defaults where possible, so a field lost in the record
// shows up in the comparison.
void fillSheet(Sheet& sheet) {
    Cells& cells = sheet.cells;
    pFont font;
    font.initName("Courier", 10.0f);
    Graph* chart = cells.newGraphAt(VRect{10, 20, 300, 200});
    chart->setTypeAndRange(kGraphColumn, at(0, 0), at(11, 3));
    // Slots 0 and 1 stay empty, so the record has to keep the slot's position and not just a list
    // of the ranges in use.
    chart->extraStart[2] = at(20, 0);
    chart->extraEnd[2] = at(20, 3);
    chart->extraSheet[2] = 3;
    // The extra range was written straight into the fields, so the size has to be worked out
    // again. The data gives rows 0 to 11 and the extra range row 12.
    chart->setChartSize();  // 13 rows of 4 columns, a series each: 4 colours
    chart->setTopTitleRange(at(0, 0), at(0, 3), 4);
    chart->sideTitleText = "Regions";
    chart->sideTitleSheet = 5;
    chart->setFont(&font, 5);
    chart->layer = 1;
    chart->colors = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    chart->bkgColor = 0x123456;
    chart->xyDisplayFormat = 3;
    DrawChart* d = drawChartOf(*chart);
    // This is the last of the four series colours. It is set after setChartSize, which decides how
    // many colours there are.
    d->colors[3] = 0xabcdef;
    d->setFirstTitle(std::string("Sales \xe2\x82\xac"));
    // The style goes first because the size call derives length and start from it.
    d->xMajTick = 2;
    d->setXmajTickSize(9);
    d->legendLocation = 3;
    d->xRot = 12.5;

    Graph* box = cells.addShapeAt(kGraphText, VPoint{100, 100});
    RichText rich = RichText::plain("First line\nSecond");
    // Only the second paragraph is bold and red, so the text needs its formatting kept by
    // paragraph.
    rich.paragraphs[1][0].bold = true;
    rich.paragraphs[1][0].color = TbColorFromRGB(255, 0, 0, 0);
    box->rtfData = writeRtf(rich);
    box->setName("Note");

    Graph* button = cells.addShapeAt(kGraphButton, VPoint{200, 100});
    button->setTextStuff("Run");
    button->commandName = "recalculate:";
    button->commandArgument = "Sheet1!A1";
    button->topRowLabels = 17;  // the command's tag
    button->setName("Button");

    Graph* line = cells.addShapeAt(kGraphLine, VPoint{50, 50});
    line->setLineGraphLocation(10, 10, 110, 60);
    line->topRowLabels = 1;  // an arrow head at the start
    line->setName("Arrow");

    Graph* picture = cells.pasteImageAt(kPng, VRect{0, 0, 1, 1}, kGraphImageBitmap);
    picture->setName("Logo");

    // EPS bytes are kept as they came, never read.
    const std::string eps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n\x01\xff";
    cells.pasteImageAt(ByteBuffer(eps.begin(), eps.end()), VRect{5, 5, 10, 10}, kGraphImageEPS)->setName("Figure");
    // The chart refers to the font by number, so the temporary object can be freed once setFont
    // has run.
    font.free();
}

}  // namespace

using GraphRecords = ChartsTest;

TEST_F(GraphRecords, ASheetOfEveryKindOfGraphSavesAndLoadsToTheSameBytesAndFields) {
    // Graphs are numbered from the clock when made and when loaded: a second
    // ticking between the two would change the bytes written back.
    Environment::shared().pinNow(6000.0);
    HeldSheet original;
    fillSheet(*original.sheet);
    const ByteBuffer saved = saveSheet(*original.sheet);
    HeldSheet loaded(loadSheet(saved));
    // The loop below indexes six graphs, so a wrong count has to stop the test here.
    ASSERT_EQ(loaded.cells().graphCount(), 6);
    for (int i = 0; i < 6; ++i) {
        const Graph& a = original.cells().graphs()[static_cast<std::size_t>(i)];
        const Graph& b = loaded.cells().graphs()[static_cast<std::size_t>(i)];
        EXPECT_EQ(describe(b), describe(a)) << a.name;
        // The back pointer isn't part of the record and has to be set anew for the loaded graph.
        EXPECT_EQ(drawChartOf(b)->graph, &b);
    }
    const Graph& chart = loaded.cells().graphs()[0];
    EXPECT_EQ(drawChartOf(chart)->colorCount(), 4);
    EXPECT_EQ(drawChartOf(chart)->colors[3], 0xabcdefu);
    // The 12 rows of the data range take 0 to 11, so the extra range starts at 12.
    EXPECT_EQ(chart.extraFirst[2], 12);
    EXPECT_EQ(drawChartOf(chart)->getFirstTitle(), "Sales \xe2\x82\xac");
    EXPECT_EQ(chart.getFont(5)->getName(), "Courier");
    EXPECT_EQ(readRtf(ByteView(loaded.cells().getGraphWithName("Note")->rtfData))->plainText(), "First line\nSecond");
    EXPECT_EQ(loaded.cells().getGraphWithName("Logo")->image, kPng);
    EXPECT_EQ(loaded.cells().getGraphWithName("Figure")->type, kGraphImageEPS);
    EXPECT_EQ(loaded.cells().getGraphWithName("Figure")->image, original.cells().getGraphWithName("Figure")->image);
    // Saving what was loaded catches anything the field comparison leaves out.
    EXPECT_EQ(saveSheet(*loaded.sheet), saved);
    // The pinned time is shared by the whole process, so it has to be released for later tests.
    Environment::shared().unpinNow();
}

TEST_F(GraphRecords, ARecordWithoutTheTailReadsEmptyTextsAndRangesOnItsOwnSheet) {
    HeldStore store(6);
    Graph* g = store->newGraphAt(VRect{0, 0, 50, 50});
    g->setType(kGraphButton);
    g->text = "Go";
    // Key 3 differs from the store's own 6, so the check below can tell a fallback from a value
    // that was read.
    g->extraSheet[1] = 3;
    std::vector<StreamItem> items = itemsOf(g->writeGraphRecord());
    // One value of RTF, three texts of two values each and eight keys make 1 + 6 + 8 = 15.
    items.resize(items.size() - 15);  // RTF, title, command, argument (a text is two values), eight keys
    Graph* back = store->readGraph(ByteView(streamOf(items)), nullptr);
    EXPECT_EQ(back->text, "");
    EXPECT_TRUE(back->rtfData.empty());
    EXPECT_EQ(back->commandName, "");
    // The six extra ranges fall back to the store that reads the record, even slot 1, which was on
    // sheet 3 when written.
    for (std::uint16_t key : back->extraSheet) EXPECT_EQ(key, 6);
    EXPECT_EQ(back->topTitleSheet, 6);
}

TEST_F(GraphRecords, LoadedGraphsKeepTheNumbersTheSheetGivesAndUniqueNames) {
    Environment::shared().pinNow(5000.0);
    HeldStore store;
    Graph* g = store->newGraphAt(VRect{});
    g->setName("Twin");
    const ByteBuffer record = g->writeGraphRecord();
    Environment::shared().pinNow(7000.0);
    Graph* first = store->readGraph(ByteView(record), nullptr);
    // The number comes from the clock at loading, 7000, not from the time the graph was made. The
    // clock stands still, so the second graph finds 7000 in use and gets 7001.
    EXPECT_EQ(first->graphNumber, 7000);
    EXPECT_EQ(first->name, "Graph 1");  // "Twin" is taken
    Graph* second = store->readGraph(ByteView(record), nullptr);
    EXPECT_EQ(second->graphNumber, 7001);
    EXPECT_EQ(second->name, "Graph 2");
    Environment::shared().unpinNow();
}

namespace {

// Makes the sound record that the damaged ones are derived from: a column chart over 3 rows and 3
// columns.
ByteBuffer chartRecord() {
    HeldStore store;
    Graph* g = store->newGraphAt(VRect{0, 0, 100, 80});
    g->setTypeAndRange(kGraphColumn, at(0, 0), at(2, 2));
    g->topTitleText.reset();
    return g->writeGraphRecord();
}

// The record with one value of its renderer's record replaced.
ByteBuffer withChartItem(std::size_t index, StreamItem item) {
    // The renderer's record is nested as a single data value inside the graph's. It is unpacked,
    // changed and packed again before the outer record is rebuilt, so the lengths agree and only
    // the chosen value is wrong.
    std::vector<StreamItem> items = itemsOf(chartRecord());
    std::vector<StreamItem> inner = itemsOf(items[kChartRecordItem].data);
    inner[index] = item;
    items[kChartRecordItem].data = streamOf(inner);
    return streamOf(items);
}

// A chart made as the program makes it, then given a range no sheet of
// 20 rows and 20 columns holds.
ByteBuffer withDataEnd(CellAddress end) {
    HeldStore store;
    Graph* g = store->newGraphAt(VRect{0, 0, 100, 80});
    g->setTypeAndRange(kGraphColumn, at(0, 0), at(2, 2));
    // Written straight into the field, since setting such a range as text would be refused.
    g->dataEnd = end;
    return g->writeGraphRecord();
}

ByteBuffer withExtraRange(CellAddress start, CellAddress end) {
    HeldStore store;
    Graph* g = store->newGraphAt(VRect{0, 0, 100, 80});
    g->setTypeAndRange(kGraphColumn, at(0, 0), at(2, 2));
    g->extraStart[0] = start;
    g->extraEnd[0] = end;
    // Puts the extra range on the chart's own sheet, so that it is held against the same edges as
    // the data.
    g->extraSheet[0] = g->dataSheet;
    return g->writeGraphRecord();
}

// Replaces a value of the outer record; index counts values, not bytes.
ByteBuffer withItem(std::size_t index, StreamItem item) {
    std::vector<StreamItem> items = itemsOf(chartRecord());
    items[index] = item;
    return streamOf(items);
}

}  // namespace

TEST_F(GraphRecords, ARangePastTheSheetEndsAtTheSheetsEdgeAndCostsOnlyWhatTheSheetHolds) {
    // The expected sizes follow from cutting at row 19 and column 19. The extra range from row 15
    // to 25 keeps rows 15 to 19, which is 5, and with the 3 data rows the chart has 8.
    struct Case {
        const char* what;
        ByteBuffer record;
        CellAddress dataEnd, extraStart, extraEnd;
        int rows, cols;
    } cases[] = {
        {"a data range to row 1,000,000,000", withDataEnd(at(999999999, 1)), at(19, 1), CellAddress::none(),
         CellAddress::none(), 20, 2},
        {"a data range to column 100,000", withDataEnd(at(2, 99999)), at(2, 19), CellAddress::none(),
         CellAddress::none(), 3, 20},
        {"an extra range past the sheet's rows", withExtraRange(at(15, 0), at(25, 2)), at(2, 2), at(15, 0), at(19, 2),
         8, 3},
    };
    for (const Case& c : cases) {
        HeldStore store;
        Graph* g = store->readGraph(ByteView(c.record), &store->fonts());
        ASSERT_NE(g, nullptr) << c.what;
        EXPECT_EQ(g->dataEnd, c.dataEnd) << c.what;
        EXPECT_EQ(g->extraStart[0], c.extraStart) << c.what;
        EXPECT_EQ(g->extraEnd[0], c.extraEnd) << c.what;
        EXPECT_EQ(drawChartOf(*g)->rows, c.rows) << c.what;
        EXPECT_EQ(drawChartOf(*g)->cols, c.cols) << c.what;
        // A series needs a colour, and with orientation 0 the columns are the series. Left
        // untrimmed, the range to column 100,000 would ask for that many colours.
        EXPECT_LE(drawChartOf(*g)->colorCount(), 20) << c.what;
        EXPECT_EQ(g->rangesOutsideSheets(), "") << c.what;
    }
}

TEST_F(GraphRecords, DamagedRecordsAreRefusedWholeAndAddNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Each record differs from the sound one in a single value, so a refusal can be traced to that
    // value.
    struct Case {
        const char* what;
        ByteBuffer record;
    } cases[] = {
        {"type 16", withItem(kTypeItem, intItem(16))},
        {"type 255", withItem(kTypeItem, intItem(255))},
        {"type 261", withItem(kTypeItem, intItem(261))},
        {"type -1", withItem(kTypeItem, intItem(-1))},
        {"a NaN frame", withItem(kFrameXItem, floatItem(nan))},
        {"an infinite width", withItem(kFrameWidthItem, floatItem(inf))},
        {"a negative height", withItem(kFrameHeightItem, floatItem(-5.0f))},
        {"a width of 1e30", withItem(kFrameWidthItem, floatItem(1e30f))},
        {"a title flag of 2", withItem(kTopTitleFlagItem, charItem(2))},
        {"an unknown name encoding", withItem(kNameEncodingItem, StreamItem{'I', 77, {}})},
        {"a value of the wrong kind", withItem(kTypeItem, StreamItem{'d', 0, {}})},
        {"a font past the table", withItem(kFirstFontItem, intItem(3))},
        {"no series colours", withChartItem(kColorCountItem, intItem(0))},
        {"a million series colours", withChartItem(kColorCountItem, intItem(1000000))},
        {"a chart title flag of 5", withChartItem(xTitleFlagItem(3), charItem(5))},
    };
    for (const Case& c : cases) {
        HeldStore store;
        // A graph is already present, so the count of 1 shows both that nothing was added and that
        // the existing graph stayed.
        store->newGraphAt(VRect{});
        // The store's font table goes along, giving the reader something to hold font number 3
        // against.
        EXPECT_THROW(store->readGraph(ByteView(c.record), &store->fonts()), ArchiveError) << c.what;
        EXPECT_EQ(store->graphCount(), 1) << c.what;
    }
    // The sound record reads.
    HeldStore store;
    // Without this, the cases above could pass because the base record itself was unreadable.
    EXPECT_NO_THROW(store->readGraph(ByteView(chartRecord()), &store->fonts()));
}

TEST_F(GraphRecords, ARecordCutAtAnyByteOrWithAnyTypeCodeFlippedIsRefused) {
    const ByteBuffer record = chartRecord();
    HeldStore store;
    // The lengths go from nothing at all to one byte short, where just the last byte is missing.
    for (std::size_t cut = 0; cut < record.size(); ++cut) {
        const ByteBuffer part(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(store->readGraph(ByteView(part), nullptr), ArchiveError) << cut;
    }
    // Each value's type code changed to another code: refused or read, never a crash.
    std::size_t pos = 0;
    int refused = 0;
    // Here pos stands on a type code at each turn and moves over one whole value at a time, until
    // the end mark 'E'.
    while (pos < record.size() && record[pos] != 'E') {
        const std::uint8_t code = record[pos];
        for (std::uint8_t other : {'i', 'I', 'S', 'c', 'f', 'd', '@'}) {
            if (other == code) continue;
            // A new copy for each code, so that no more than one type code is wrong at once.
            ByteBuffer flipped = record;
            flipped[pos] = other;
            try {
                store->readGraph(ByteView(flipped), nullptr);
            } catch (const ArchiveError&) {
                ++refused;
            }
        }
        // Steps over the code byte and its payload. Data marked '@' has a four-byte length first,
        // lowest byte in front: length bytes 3, 0, 0, 0 mean a step of 1 + 4 + 3 = 8. Other codes
        // have a fixed payload size.
        pos += 1 + (code == '@' ? 4 + (record[pos + 1] | record[pos + 2] << 8 | record[pos + 3] << 16 | record[pos + 4] << 24)
                                : archivePayloadSize(code));
    }
    // Some flipped records may still read, so the exact number isn't fixed; at least one has to be
    // refused.
    EXPECT_GT(refused, 0);
}

TEST_F(GraphRecords, DamagedGraphsFailTheLoadOfTheirSheet) {
    HeldSheet original;
    original.cells().newGraphAt(VRect{0, 0, 10, 10})->setType(kGraphOval);
    ByteBuffer saved = saveSheet(*original.sheet);
    // The graph's type is the first 'i' after a "S" and eight floats; find it by its value.
    const ByteBuffer good = original.cells().graphs()[0].writeGraphRecord();
    std::vector<StreamItem> items = itemsOf(good);
    items[kTypeItem] = intItem(300);
    const ByteBuffer bad = streamOf(items);
    // Equal sizes let the bad record be written over the good one in place. Otherwise the bytes
    // after it would shift and the load could fail for that reason instead.
    ASSERT_EQ(bad.size(), good.size());
    // Looks for the graph's record as an unbroken run of bytes in the saved sheet. From here on
    // the name hides the at() helper used for cell addresses.
    const auto at = std::search(saved.begin(), saved.end(), good.begin(), good.end());
    ASSERT_NE(at, saved.end());
    std::copy(bad.begin(), bad.end(), at);
    // One bad graph fails the whole load; the sheet isn't returned with that graph left out.
    EXPECT_THROW(loadSheet(saved), ArchiveError);
}

}  // namespace vorn
