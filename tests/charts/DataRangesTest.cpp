/*
 * Runs ranges through a graph in three ways: as corner addresses, as typed text and as fields
 * written directly. It then reads back what the graph made of them: label flags, orientation,
 * matrix size and qualified text. The graph measures its ranges and its DrawChart receives the
 * resulting rows and columns, so most cases look at both objects. The sheet's size bounds what is
 * accepted, and a refused text has to leave the graph and its chart as they were.
 */
#include "ChartsTestSupport.h"

#include "charts/GraphRangeText.h"
#include "engine/Sheet.h"

#include <limits>

namespace vorn {

using DataRanges = ChartsTest;

namespace {

// A1 notation for the cases below.
CellAddress cell(const char* name) {
    // The digits become a zero-based row and the single letter a zero-based column, so "C5" gives
    // at(4, 2). Columns past Z can't be written this way.
    return at(static_cast<std::uint32_t>(std::atoi(name + 1) - 1), static_cast<std::uint32_t>(name[0] - 'A'));
}

}  // namespace

TEST_F(DataRanges, TypeAndRangeGiveLabelFlagsOrientationAndMatrixSize) {
    // Orientation depends on type and shape. A column chart turns to 1 once it is wider than high:
    // A1:D4 gives 0, A1:E4 gives 1. A pie over 10 rows by 2 gives 1, while an area chart over 2
    // rows by 5 gives 0. Rows and cols count the label cells too, so A1:D4 with both kinds of
    // labels is still 4 by 4.
    struct Case {
        const char* what;
        int type;
        const char* start;
        const char* end;
        std::vector<const char*> strings;
        int top, left, orientation, rows, cols;
    } cases[] = {
        {"column chart, labels, square", kGraphColumn, "A1", "D4", {"B1", "A2"}, 1, 1, 0, 4, 4},
        {"column chart, wider than high", kGraphColumn, "A1", "E4", {"B1", "A2"}, 1, 1, 1, 4, 5},
        {"a single column never has row labels", kGraphColumn, "A1", "A5", {"A1", "A2"}, 1, 0, 0, 5, 1},
        {"a single row never has column labels", kGraphColumn, "A1", "E1", {"A1", "B1"}, 0, 1, 1, 1, 5},
        {"pie over two columns", kGraphPie, "A1", "B10", {}, 0, 0, 1, 10, 2},
        {"scatter, taller than wide", kGraphScatter, "A1", "B5", {}, 0, 0, 1, 5, 2},
        {"area, wider than tall", kGraphArea, "A1", "E2", {}, 0, 0, 0, 2, 5},
        {"high-low-close, 3 rows by 6", kGraphHighLowClose, "A1", "F3", {}, 0, 0, 1, 3, 6},
        {"high-low-close, 6 rows by 3", kGraphHighLowClose, "A1", "C6", {}, 0, 0, 0, 6, 3},
        {"high-low-close, column titles", kGraphHighLowClose, "A1", "C6", {"A1", "B1", "C1"}, 1, 0, 0, 6, 3},
        {"high-low, 2 rows by 5", kGraphHighLow, "A1", "E2", {}, 0, 0, 1, 2, 5},
        {"X-Y, 4 rows by 3", kGraphXY, "A1", "C4", {}, 0, 0, 0, 4, 3},
        {"X-Y, 3 rows by 4", kGraphXY, "A1", "D3", {}, 0, 0, 1, 3, 4},
    };
    for (const Case& c : cases) {
        HeldStore store;
        // Labels are detected from the cells' contents, so the text has to be in the store before
        // setTypeAndRange looks at the range.
        for (const char* s : c.strings) store->setCellString(cell(s), "label", 0, nullptr, nullptr, 0);
        Graph* g = store->newGraphAt(VRect{0, 0, 200, 100});
        // The corners are passed in reverse, end first. The graph has to put them in order itself,
        // which the check on dataStart proves.
        g->setTypeAndRange(c.type, cell(c.end), cell(c.start));
        const DrawChart* chart = drawChartOf(*g);
        EXPECT_EQ(g->dataStart, cell(c.start)) << c.what;
        EXPECT_EQ(g->topRowLabels, c.top) << c.what;
        EXPECT_EQ(g->leftColumnLabels, c.left) << c.what;
        EXPECT_EQ(chart->orientation(), c.orientation) << c.what;
        EXPECT_EQ(chart->rows, c.rows) << c.what;
        EXPECT_EQ(chart->cols, c.cols) << c.what;
        if (c.type == kGraphPie) {
            EXPECT_EQ(chart->yLabelRot, 0.0) << c.what;
        }
    }
}

TEST_F(DataRanges, ExtraRangesAreAppendedAlongTheSeriesDirection) {
    HeldStore store;
    Graph* g = store->newGraphAt(VRect{});
    g->setTypeAndRange(kGraphColumn, cell("A1"), cell("C5"));  // 5 x 3, orientation 0
    g->extraStart[0] = cell("A20");
    g->extraEnd[0] = cell("A22");
    g->extraStart[1] = cell("B30");
    g->extraEnd[1] = cell("B30");
    int rows, cols;
    // Besides returning the size, this call fills extraFirst and extraLast. With orientation 0 the
    // extra ranges add rows: 5 of data, 3 from A20:A22 and 1 from B30 make 9, so the first extra
    // range takes rows 5 to 7 and the second row 8. The width stays that of the data range, 3,
    // though the extras are one column wide.
    g->getChartSize(rows, cols);
    EXPECT_EQ(rows, 9);
    EXPECT_EQ(cols, 3);
    EXPECT_EQ(g->extraFirst[0], 5);
    EXPECT_EQ(g->extraLast[0], 7);
    EXPECT_EQ(g->extraFirst[1], 8);
    EXPECT_EQ(g->extraLast[1], 8);
    // Without a start cell there is no data range, and the extra ranges that are still set count
    // for nothing.
    g->dataStart = CellAddress::none();
    g->getChartSize(rows, cols);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(cols, 0);
}

TEST_F(DataRanges, RangesReadAndSetAsQualifiedTextAndLabelNames) {
    HeldStore store(1);
    // A20:A22 below needs more than the 20 rows a sheet has by default; it would be refused
    // otherwise.
    store->sheetDefaults().numRows = 100;
    store.bridge.namesByKey = {{1, "Sheet1"}, {2, "Sheet2"}};
    // A label carries its sheet's key as a third value, so setting a range by label can move the
    // chart's data to another sheet.
    store.bridge.labels["Costs"] = {cell("B2"), cell("C9"), 2};
    Graph* g = store->newGraphAt(VRect{});
    g->setTypeAndRange(kGraphColumn, cell("A1"), cell("C5"));
    EXPECT_EQ(getRangeString(*g), "\"Sheet1\"!A1:C5");

    // A label name is looked up; text that is neither leaves the data range.
    setRangeString(*g, "Costs");
    EXPECT_EQ(getRangeString(*g), "\"Sheet2\"!B2:C9");
    setRangeString(*g, "no such thing");
    EXPECT_EQ(getRangeString(*g), "\"Sheet2\"!B2:C9");

    // An extra range is cleared by such text; a sheet the workbook does not know reads bare.
    setRangeString(*g, 0, "A20:A22");
    EXPECT_EQ(getRangeString(*g, 0), "\"Sheet1\"!A20:A22");
    g->extraSheet[0] = 9;
    EXPECT_EQ(getRangeString(*g, 0), "A20:A22");
    setRangeString(*g, 0, "no such thing");
    EXPECT_EQ(getRangeString(*g, 0), "");
    // Slots run from 0 to 5, so 6 is the first one outside and reads as empty text.
    EXPECT_EQ(getRangeString(*g, 6), "");

    // A title range on another sheet reads with that sheet's name; a label
    // name is kept as text and resolved when asked for.
    g->setTopTitleRange(cell("A1"), cell("D1"), 2);
    EXPECT_EQ(getTopTitleRange(*g), "\"Sheet2\"!A1:D1");
    setSideTitleRange(*g, "Costs");
    EXPECT_EQ(getSideTitleRange(*g), "Costs");
    CellAddress s, e;
    std::uint16_t key = 0;
    // The result tells whether the label was found; only then do the addresses and the key mean
    // anything.
    ASSERT_EQ(resolveSideTitleRange(*g, s, e, key), 1);
    EXPECT_EQ(s, cell("B2"));
    EXPECT_EQ(key, 2);
    setSideTitleRange(*g, "Nothing");
    EXPECT_EQ(resolveSideTitleRange(*g, s, e, key), 0);
    setTopTitleRange(*g, "");
    EXPECT_EQ(getTopTitleRange(*g), "");
}

}  // namespace vorn

namespace vorn {

TEST_F(DataRanges, ARangePastTheSheetIsRefusedWithItsReasonAndChangesNothing) {
    HeldStore store(1);
    store.bridge.namesByKey = {{1, "Sheet1"}};
    store.bridge.labels["Huge"] = {cell("A1"), at(999999999, 1), 1};
    Graph* g = store->newGraphAt(VRect{});
    g->setTypeAndRange(kGraphColumn, cell("A1"), cell("C5"));
    const DrawChart* chart = drawChartOf(*g);
    // One extra row on top of the 5 of data gives the 6 by 3 chart that has to survive each
    // refusal below.
    setRangeString(*g, 1, "A7:C7");
    // Three ways past a sheet of 20 by 20: too many rows, column U, which is the 21st, and a label
    // whose stored range is too long.
    for (const char* text : {"A1:B1000000000", "A1:U2", "Huge"}) {
        const std::string why = setRangeString(*g, text);
        EXPECT_NE(why.find("reaches past the sheet, which has 20 rows and 20 columns"), std::string::npos) << why;
        EXPECT_EQ(getRangeString(*g), "\"Sheet1\"!A1:C5") << text;
        // An extra range keeps what it had, too.
        EXPECT_FALSE(setRangeString(*g, 1, text).empty()) << text;
        EXPECT_EQ(getRangeString(*g, 1), "\"Sheet1\"!A7:C7") << text;
        EXPECT_EQ(chart->rows, 6) << text;
        EXPECT_EQ(chart->cols, 3) << text;
    }
    // T20 is the last cell of the sheet, so this range just fits. An empty result means success,
    // and the kept extra row brings the chart to 20 + 1 = 21 rows.
    EXPECT_EQ(setRangeString(*g, "A1:T20"), "");
    EXPECT_EQ(chart->rows, 21);

    // A new chart over such a range is not made.
    EXPECT_EQ(store->graphCount(), 1);
    Sheet sheet;
    sheet.init();
    EXPECT_EQ(sheet.createGraphWithRect(VRect{0, 0, 100, 100}, kGraphColumn, cell("A1"), at(999999999, 1), 0),
              nullptr);
    // The same call with a range that fits succeeds, so the null above comes from the range alone.
    EXPECT_NE(sheet.createGraphWithRect(VRect{0, 0, 100, 100}, kGraphColumn, cell("A1"), cell("B5"), 0), nullptr);
    sheet.free();
}

TEST_F(DataRanges, SevenLongRangesDoNotOverflowTheMatrixSize) {
    HeldStore store;
    // Row index maxCoord needs a sheet of maxCoord + 1 rows.
    store->sheetDefaults().numRows = maxCoord + 1;
    Graph* g = store->newGraphAt(VRect{});
    g->setTypeAndRange(kGraphColumn, cell("A1"), at(maxCoord, 0));
    for (std::size_t i = 0; i < kGraphExtraRanges; ++i) {
        g->extraStart[i] = cell("B1");
        g->extraEnd[i] = at(maxCoord, 1);
        g->extraSheet[i] = g->dataSheet;
    }
    int rows = 0, cols = 0;
    g->getChartSize(rows, cols);
    // The data range and six extras each bring maxCoord + 1 rows. Their sum is held at the largest
    // int instead of wrapping to a negative count, and so is the last index of the final extra
    // range.
    EXPECT_EQ(rows, std::numeric_limits<int>::max());
    EXPECT_EQ(cols, 1);
    EXPECT_EQ(g->extraLast[5], std::numeric_limits<int>::max());
}

}  // namespace vorn
