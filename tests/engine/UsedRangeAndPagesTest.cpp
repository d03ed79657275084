// The used range of a store, a print range sliced into pages, and the
// cursor's steps and jumps to the edges of data.

#include "SheetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {

namespace {

// Rows are 18 points high and columns 72 wide; the test font is 7.5 points a
// character.
struct UsedRangeAndPagesTest : SheetFixture {
    UsedRangeAndPagesTest() {
        GlobalFormat* g = sheet.getGlobalFormat();
        g->numRows = 200;
        g->numCols = 40;
        sheet.cells.rowSizes().recalcStarts();
    }
    std::string activeRange() {
        CellAddress s = CellAddress::none();
        CellAddress e = CellAddress::none();
        sheet.cells.getActiveRange(s, e);
        return text(s) + ":" + text(e);
    }
    std::string maxRange(const char* s, const char* e, int withGraphs) {
        CellAddress a = ref(s);
        CellAddress b = ref(e);
        sheet.cells.getMaxRange(a, b, withGraphs);
        return text(a) + ":" + text(b);
    }
    static std::string text(CellAddress a) { return RecordingCellsInterface::cellText(a); }

    struct Page {
        std::string first;
        VRect used;
    };
    // Every page of the range, in order.
    std::vector<Page> pages(const char* s, const char* e, VRect page, int acrossFirst, int ignoreBreaks = 0) {
        std::vector<Page> out;
        CellAddress next = ref(s);
        while (!next.isNone() && out.size() < 10000) {
            Page p{text(next), {}};
            sheet.cells.slopRangeIntoRect(ref(s), ref(e), next, page, p.used, acrossFirst, ignoreBreaks);
            out.push_back(p);
        }
        return out;
    }
    std::string search(const char* from, int direction) {
        CellAddress a = ref(from);
        sheet.cells.endSearch(a, direction);
        return text(a);
    }
    std::string step(CellAddress from, int direction) {
        sheet.cells.moveBy(from, direction);
        return text(from);
    }
};

}  // namespace

TEST_F(UsedRangeAndPagesTest, TheUsedRangeCoversWhatShows) {
    EXPECT_EQ(activeRange(), "A1:A1");
    put("B2", "1");
    put("F2", "1");
    put("D5", "1");
    EXPECT_EQ(activeRange(), "B2:F5");

    // A blank cell with a border counts; one without does not.
    sheet.cells.newCell(ref("C9"));
    EXPECT_EQ(activeRange(), "B2:F5");
    sheet.cells.setCellToTopBorder(ref("C9"), 1);
    EXPECT_EQ(activeRange(), "B2:F9");

    // Cells in hidden rows and columns show nothing.
    sheet.hideRange(ref("A9"), ref("A9"), 1, 0);
    sheet.hideRange(ref("F1"), ref("F1"), 0, 0);
    EXPECT_EQ(activeRange(), "B2:D5");
}

TEST_F(UsedRangeAndPagesTest, SpillingTextWidensTheUsedRange) {
    put("A1", "aaaaaaaaaaaaaaaaaaaaaaaa");  // 183 points: over B1:C1
    EXPECT_EQ(activeRange(), "A1:C1");
    // A value to its right stops the spill, and ends the range itself.
    put("B1", "1");
    EXPECT_EQ(activeRange(), "A1:B1");
}

TEST_F(UsedRangeAndPagesTest, NarrowingAnEmptyBlockGivesItsStart) {
    EXPECT_EQ(maxRange("C3", "H9", 1), "C3:C3");
    EXPECT_EQ(maxRange("H9", "C3", 0), "C3:C3");  // corners put in order
    put("E4", "1");
    EXPECT_EQ(maxRange("C3", "H9", 0), "C3:E4");
    // The sheet's end caps the range, the start too.
    EXPECT_EQ(maxRange("A500", "A900", 0), "A200:A200");
}

TEST_F(UsedRangeAndPagesTest, GraphsWidenTheRangeUpToItsEnd) {
    // A frame ending in E20: x up to 5 columns minus a bit, y up to 20 rows.
    sheet.cells.graphs().emplace_back();
    sheet.cells.graphs().back().init(&sheet.cells, VRect{10, 10, 4 * 72 + 30, 19 * 18 + 5});
    EXPECT_EQ(maxRange("A1", "B3", 1), "A1:B3");
    EXPECT_EQ(maxRange("A1", "Z99", 1), "A1:E20");
    EXPECT_EQ(maxRange("A1", "Z99", 0), "A1:A1");
    // The used range only reaches as far as its cells' own extent.
    put("B2", "1");
    put("C3", "1");
    EXPECT_EQ(activeRange(), "B2:C3");
}

TEST_F(UsedRangeAndPagesTest, APageTakesTheRowsThatFit) {
    VRect used;
    CellAddress next = ref("A1");
    sheet.cells.slopRangeIntoRect(ref("A1"), ref("A50"), next, VRect{0, 0, 100, 100}, used, 0, 0);
    EXPECT_EQ(used.height, 91);  // five rows and the closing line
    EXPECT_EQ(used.width, 73);
    EXPECT_EQ(text(next), "A6");

    // Rows of 20 ending exactly at the page's height: the fifth goes on.
    sheet.setRowSizeOfRange(20, ref("A6"), ref("A10"), 0);
    sheet.cells.slopRangeIntoRect(ref("A1"), ref("A50"), next, VRect{0, 0, 100, 100}, used, 0, 0);
    EXPECT_EQ(used.y, 90);
    EXPECT_EQ(used.height, 81);
    EXPECT_EQ(text(next), "A10");

    // A row taller than the page is taken alone, cut to the page.
    sheet.setRowSizeOfRange(500, ref("A10"), ref("A10"), 0);
    sheet.cells.slopRangeIntoRect(ref("A1"), ref("A50"), next, VRect{0, 0, 100, 100.4}, used, 0, 0);
    EXPECT_EQ(used.height, 100);
    EXPECT_EQ(text(next), "A11");
}

TEST_F(UsedRangeAndPagesTest, AManualBreakEndsThePageWithItsRow) {
    sheet.setPageBreak(ref("A3"), 1, 0);
    VRect used;
    CellAddress next = ref("A1");
    sheet.cells.slopRangeIntoRect(ref("A1"), ref("A50"), next, VRect{0, 0, 100, 1000}, used, 0, 0);
    EXPECT_EQ(used.height, 3 * 18 + 1);
    EXPECT_EQ(text(next), "A4");
    next = ref("A1");
    sheet.cells.slopRangeIntoRect(ref("A1"), ref("A50"), next, VRect{0, 0, 100, 1000}, used, 0, 1);
    EXPECT_EQ(used.height, 50 * 18 + 1);
    EXPECT_EQ(next, CellAddress::none());
}

TEST_F(UsedRangeAndPagesTest, PagingAcrossFirstAndDownFirst) {
    // 300 x 200 points: four columns (289) and eleven rows (199) a page.
    // A1:J100 gives row bands from rows 1, 12, ..., 89 and then row 100
    // alone, and column bands A:D, E:H, I:J.
    const std::vector<int> rowBands = {1, 12, 23, 34, 45, 56, 67, 78, 89, 100};
    const std::vector<std::string> colBands = {"A", "E", "I"};
    const VRect page{0, 0, 300, 200};
    const auto check = [&](const std::vector<Page>& got, bool across) {
        std::vector<std::string> expected;
        if (across) {
            for (int r : rowBands)
                for (const auto& c : colBands) expected.push_back(c + std::to_string(r));
        } else {
            for (const auto& c : colBands)
                for (int r : rowBands) expected.push_back(c + std::to_string(r));
        }
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(expected[i]);
            EXPECT_EQ(got[i].first, expected[i]);
            const bool lastRows = got[i].first.substr(1) == "100";
            const bool lastCols = got[i].first[0] == 'I';
            EXPECT_EQ(got[i].used.height, lastRows ? 19 : 199);
            EXPECT_EQ(got[i].used.width, lastCols ? 145 : 289);
        }
    };
    check(pages("A1", "J100", page, 1), true);
    check(pages("A1", "J100", page, 0), false);
}

TEST_F(UsedRangeAndPagesTest, APageWithoutRoomStillEndsTheSlicing) {
    for (const VRect page : {VRect{0, 0, 0, 0}, VRect{0, 0, -5, -1}}) {
        const std::vector<Page> across = pages("B2", "D3", page, 1);
        ASSERT_EQ(across.size(), 6u);
        EXPECT_EQ(across[1].first, "C2");
        EXPECT_EQ(across[3].first, "B3");
        const std::vector<Page> down = pages("B2", "D3", page, 0);
        ASSERT_EQ(down.size(), 6u);
        EXPECT_EQ(down[1].first, "B3");
        EXPECT_EQ(down[2].first, "C2");
        for (const Page& p : down) {
            EXPECT_EQ(p.used.width, 0);
            EXPECT_EQ(p.used.height, 0);
        }
    }
    // Only the width is missing: one column a page, the rows as they fit.
    const std::vector<Page> narrow = pages("B2", "D3", VRect{0, 0, -5, 100}, 1);
    ASSERT_EQ(narrow.size(), 3u);
    EXPECT_EQ(narrow[2].first, "D2");
    EXPECT_EQ(narrow[2].used.height, 37);
}

TEST_F(UsedRangeAndPagesTest, PagePositionsGoPastTwoBillionPoints) {
    GlobalFormat* g = sheet.getGlobalFormat();
    g->numRows = maxCoord;
    sheet.cells.rowSizes().recalcStarts();
    const CellAddress far = makeAddress(200000000, 0);  // 3.6e9 points down
    VRect used;
    CellAddress next = far;
    sheet.cells.slopRangeIntoRect(ref("A1"), makeAddress(maxCoord - 1, 0), next, VRect{0, 0, 100, 100}, used, 0, 0);
    EXPECT_EQ(used.y, 200000000.0 * 18);
    EXPECT_EQ(next, makeAddress(200000005, 0));
}

TEST_F(UsedRangeAndPagesTest, StepsSkipHiddenRowsAndStayOnTheSheet) {
    sheet.hideRange(ref("A3"), ref("A5"), 1, 0);
    EXPECT_EQ(step(ref("C2"), 1), "C6");
    EXPECT_EQ(step(ref("C6"), 0), "C2");
    EXPECT_EQ(step(ref("C1"), 0), "C1");
    EXPECT_EQ(step(ref("A1"), 2), "A1");
    EXPECT_EQ(step(makeAddress(4, 39), 3), text(makeAddress(4, 39)));
    EXPECT_EQ(step(makeAddress(199, 2), 1), "C200");
    EXPECT_EQ(step(ref("C2"), 7), "C2");
    // Rows hidden up to the top: row 1 is taken even so.
    sheet.hideRange(ref("A1"), ref("A1"), 1, 0);
    EXPECT_EQ(step(ref("C2"), 0), "C1");
    // Hidden to the end: the step goes nowhere.
    sheet.hideRange(ref("A190"), ref("A200"), 1, 0);
    EXPECT_EQ(step(ref("C189"), 1), "C189");
}

TEST_F(UsedRangeAndPagesTest, EndSearchJumpsOverBlocksAndGaps) {
    for (const char* at : {"A1", "B1", "C1", "D1", "H1"}) put(at, "1");
    put("A3", "=1+1");
    sheet.cells.newCell(ref("A4"));  // a cell without a value is no stop
    const struct {
        const char* from;
        int direction;
        const char* to;
    } cases[] = {
        {"A1", 3, "D1"},  {"D1", 3, "H1"},  {"H1", 3, "AN1"}, {"C1", 2, "A1"}, {"H1", 2, "D1"},
        {"A1", 1, "A3"},  {"A3", 1, "A200"}, {"A200", 1, "A200"}, {"A200", 0, "A3"}, {"A1", 0, "A1"},
        {"B5", 1, "B200"}, {"B5", 0, "B1"},
    };
    for (const auto& c : cases) EXPECT_EQ(search(c.from, c.direction), c.to) << c.from << " " << c.direction;
}

}  // namespace vorn
