// Charts follow their cells: a change of cells drops the picture of the
// charts whose data, extra or title ranges hold a changed cell, and of no
// other chart, whatever made the change.

#include "SheetTestSupport.h"

#include "engine/Graph.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace vorn {

namespace {

struct SheetGraphRedraw : SheetFixture {
    int left = 0, right = 0;

    SheetGraphRedraw() {
        for (const char* at : {"A1", "A2", "A3", "B1", "B2", "B3", "D1", "D2", "D3", "E1", "E2", "E3", "H1", "H2"})
            put(at, "1");
        put("E3", "=G1*2");
        put("K1", "=G2*2");
        sheet.doRecalc();
        // Two charts side by side: over A1:B3 (with an extra range H1:H2 and
        // a top title in J1) and over D1:E3.
        Graph* a = sheet.createGraphWithRect(VRect{0, 0, 100, 100}, kGraphColumn, ref("A1"), ref("B3"), 0);
        left = a->graphNumber;
        a->extraStart[0] = ref("H1");
        a->extraEnd[0] = ref("H2");
        a->extraSheet[0] = sheet.cells.sheetKey();
        a->setTopTitleRange(ref("J1"), ref("J1"), sheet.cells.sheetKey());
        Graph* b = sheet.createGraphWithRect(VRect{120, 0, 100, 100}, kGraphColumn, ref("D1"), ref("E3"), 0);
        right = b->graphNumber;
        sheet.doRecalc();
        shown();
    }

    Graph& graph(int number) { return *sheet.cells.findGraph(number); }
    // Both charts as if painted from their pictures.
    void shown() {
        graph(left).cacheValid = 1;
        graph(right).cacheValid = 1;
    }
    std::pair<bool, bool> redrawn() { return {graph(left).cacheValid == 0, graph(right).cacheValid == 0}; }
    int enter(const char* at, const char* text) { return sheet.setCellString(text, ref(at), 0, nullptr, nullptr, 0, 1); }
};

}  // namespace

TEST_F(SheetGraphRedraw, OnlyTheChartsThatReadAChangedCellAreRedrawn) {
    ASSERT_NE(left, right);
    struct Case {
        const char* what;
        std::function<void(SheetGraphRedraw&)> change;
        std::pair<bool, bool> redrawn;
    };
    const Case cases[] = {
        {"an entry in the data range", [](auto& t) { t.enter("A2", "5"); }, {true, false}},
        {"an entry outside every range", [](auto& t) { t.enter("C7", "5"); }, {false, false}},
        {"an entry in the extra range", [](auto& t) { t.enter("H2", "5"); }, {true, false}},
        {"an entry in the title range", [](auto& t) { t.enter("J1", "Sales"); }, {true, false}},
        {"a formula in the range worked out again", [](auto& t) { t.enter("G1", "4"); }, {false, true}},
        {"a formula outside the ranges worked out again", [](auto& t) { t.enter("G2", "4"); }, {false, false}},
        {"clearing a cell of the range", [](auto& t) { t.sheet.clearRange(ref("D2"), ref("D2"), 1); }, {false, true}},
        {"clearing numbers over both", [](auto& t) { t.sheet.clearNumericInputRange(ref("B1"), ref("D1")); },
         {true, true}},
        {"a full recalculation that changes nothing", [](auto& t) { t.sheet.doRecalc(); }, {false, false}},
    };
    for (const Case& c : cases) {
        shown();
        c.change(*this);
        EXPECT_EQ(redrawn(), c.redrawn) << c.what;
    }
}

TEST_F(SheetGraphRedraw, ARedrawnChartsFrameIsRedrawnWithIt) {
    bridge.clear();
    enter("D1", "7");
    const std::string frame = "updateRect 120 0 100 100";
    EXPECT_NE(std::find(bridge.notices.begin(), bridge.notices.end(), frame), bridge.notices.end());
    EXPECT_EQ(std::find(bridge.notices.begin(), bridge.notices.end(), "updateRect 0 0 100 100"), bridge.notices.end());
}

TEST_F(SheetGraphRedraw, AFullRecalculationRedrawsTheChartsWhoseCellsChangedSinceTheLast) {
    // Changed without a recalculation of their own (as a fill or a sort
    // leaves them), then recalculated in full.
    sheet.cells.findCell(ref("A1"))->setNumber(42);
    shown();
    sheet.doRecalc();
    EXPECT_EQ(redrawn(), std::make_pair(true, false));
}

}  // namespace vorn
