// The page table of sheet prints and report prints.
#include "tests/workbook/WorkbookTestSupport.h"

#include "engine/Sheet.h"
#include "reports/PageTable.h"
#include "reports/ReportFormat.h"
#include "workbook/Label.h"
#include "workbook/WorkbookDocument.h"
#include "workbook/WorkbookMgr.h"

#include <gtest/gtest.h>

namespace vorn {

namespace {

CellAddress at(std::uint32_t row, std::uint32_t col) { return makeAddress(row, col); }

// Each test gets its own workbook with two sheets of 200 rows by 40 columns. Cells are addressed
// from zero, so at(99, 9) is J100. On Letter with 72-point margins a page has room for 468 by 648
// points, the figures behind most page counts below.
class PaginationTest : public ::testing::Test {
protected:
    PaginationTest() {
        mgr->addSheet();
        sheet1 = mgr->document().sheetAt(0);
        sheet2 = mgr->document().sheetAt(1);
        for (Sheet* sheet : {sheet1, sheet2}) {
            sheet->cells.sheetDefaults().numRows = 200;
            sheet->cells.sheetDefaults().numCols = 40;
        }
        // Ten columns by a hundred rows of default 72 by 18 points.
        put(*sheet1, 0, 0, "top");
        put(*sheet1, 99, 9, "end");
        put(*sheet1, 99, 0, "column A end");
        put(*sheet1, 2, 2, "C3");
        put(*sheet1, 9, 0, "A10");
        put(*sheet2, 0, 0, "other");
        put(*sheet2, 59, 2, "other end");
    }
    static void put(Sheet& sheet, std::uint32_t row, std::uint32_t col, const char* text) {
        sheet.cells.setCellString(at(row, col), text, 0, nullptr, nullptr, 0);
    }
    // A report over the given ranges with 72-point margins on Letter.
    ReportFormat report(std::vector<std::string> ranges) {
        // A new report takes over the shared print info, so a plain one is put in to keep the page
        // size and margins independent of it.
        ReportFormat rf;
        rf.setName("R");
        rf.setPrintInfo(PrintInfo{});
        for (std::size_t i = 0; i < ranges.size(); ++i) rf.setRange(static_cast<int>(i), ranges[i]);
        return rf;
    }
    // Starts from a fresh table each time. sheet1 is the sheet for ranges that name none.
    PageTable paginate(const ReportFormat& rf) {
        PageTable table;
        paginateReport(*mgr, *sheet1, rf, table);
        return table;
    }

    // Declared ahead of the workbook, so it is in place when initNew runs and is destroyed after
    // the workbook.
    PinnedWorkbookWorld world;
    std::unique_ptr<WorkbookMgr> mgr = WorkbookMgr::initNew("Book");
    // Both pointers refer to sheets held by the workbook's document; the fixture does not own
    // them.
    Sheet* sheet1 = nullptr;
    Sheet* sheet2 = nullptr;
};

}  // namespace

TEST_F(PaginationTest, AcrossContinuesRightAndDownContinuesBelow) {
    PageTable table;
    // Ten columns take 720 of 468 points and a hundred rows 1800 of 648, hence two blocks by three
    // bands.
    paginateSheet(*sheet1, at(0, 0), at(99, 9), PrintInfo{}, {}, {}, -1, table);
    ASSERT_EQ(table.numPages(), 6);  // two blocks of columns, three bands of rows
    EXPECT_EQ(table.page(0).sheetRect.x, 0);
    EXPECT_GT(table.page(1).sheetRect.x, 0);
    EXPECT_EQ(table.page(1).sheetRect.y, 0);
    // A plain sheet print leaves the page's sheet null, whereas a report print fills it in, as its
    // ranges may come from several sheets.
    EXPECT_EQ(table.page(1).sheet, nullptr);

    ReportFormat rf = report({"A1:J100"});
    rf.printAcross = 0;
    const PageTable down = paginate(rf);
    ASSERT_EQ(down.numPages(), 6);
    EXPECT_EQ(down.page(1).sheetRect.x, 0);
    EXPECT_GT(down.page(1).sheetRect.y, 0);
    EXPECT_EQ(down.page(1).sheet, sheet1);
}

TEST_F(PaginationTest, RowBreaksEndAPageUnlessTheReportIgnoresThem) {
    // Row index 4 is the fifth row. The break falls after it, so the first page holds five rows: 5
    // * 18 + 1 = 91 points.
    sheet1->setPageBreak(at(4, 0), 1, 0);
    ReportFormat rf = report({"A1:A100"});
    rf.ignorePage = 0;
    EXPECT_EQ(paginate(rf).page(0).sheetRect.height, 5 * 18 + 1);
    rf.ignorePage = 1;
    EXPECT_GT(paginate(rf).page(0).sheetRect.height, 5 * 18 + 1);
    // A break on the row just past the range changes nothing.
    sheet1->clearPageBreaks(at(4, 0), at(4, 0), 1, 0);
    // Index 10 is the eleventh row, while the range ends with the tenth. Counting this break would
    // add a second page.
    sheet1->setPageBreak(at(10, 0), 1, 0);
    rf = report({"A1:A10"});
    rf.ignorePage = 0;
    const PageTable table = paginate(rf);
    ASSERT_EQ(table.numPages(), 1);
    EXPECT_EQ(table.page(0).sheetRect.height, 10 * 18 + 1);
}

TEST_F(PaginationTest, HiddenRowsTakeNoRoom) {
    sheet1->cells.rowSizes().hide(1, 1);
    sheet1->cells.rowSizes().hide(2, 1);
    const PageTable table = paginate(report({"A1:A10"}));
    ASSERT_EQ(table.numPages(), 1);
    // Two of the ten rows are hidden, which leaves 8 * 18 + 1 = 145 points.
    EXPECT_EQ(table.page(0).sheetRect.height, 8 * 18 + 1);
}

TEST_F(PaginationTest, FrozenPanesRepeatAsStripsFourPointsSmaller) {
    PageTable table;
    // The first title is the strip along the top and the second the one at the side: 40 and 50
    // points become 36 and 46.
    paginateSheet(*sheet1, at(0, 0), at(99, 9), PrintInfo{}, frozenTitle(at(0, 0), 40), frozenTitle(at(0, 0), 50), -1,
                  table);
    ASSERT_GT(table.numPages(), 1);
    for (int i = 0; i < table.numPages(); ++i) {
        EXPECT_EQ(table.page(i).topTitle.height, 36) << i;
        // The strip keeps its size on every page but follows the page's own columns, as the side
        // strip follows its rows.
        EXPECT_EQ(table.page(i).topTitle.x, table.page(i).sheetRect.x) << i;
        EXPECT_EQ(table.page(i).sideTitle.width, 46) << i;
        EXPECT_EQ(table.page(i).sideTitle.y, table.page(i).sheetRect.y) << i;
    }
    // Taking 4 from 3 would give a negative size, so a pane this small keeps its own.
    EXPECT_EQ(frozenTitle(at(0, 0), 3).size, 3);
    // Without a cell there is no title, whatever size is passed.
    EXPECT_TRUE(frozenTitle(CellAddress::none(), 40).cell.isNone());
}

TEST_F(PaginationTest, SizingShrinksToTheWidthOrThePageAndNeverEnlarges) {
    ReportFormat rf = report({"A1:J100"});
    // Turned off so that only the range itself enters the sums below.
    rf.showTitles = 0;
    rf.setSizing(0, 1);
    PageTable table = paginate(rf);
    // 468 points of room over a range 720 wide plus 11 gives about 0.64. Only the width is fitted,
    // so the rows still need several pages.
    const double k = 468.0 / (10 * 72 + 1 + 10);
    for (int i = 0; i < table.numPages(); ++i) {
        EXPECT_EQ(table.page(i).sheetRect.x, 0) << i;
        EXPECT_NEAR(table.page(i).scale, k, 1e-9);
    }
    EXPECT_GT(table.numPages(), 1);
    rf.setSizing(0, 2);
    table = paginate(rf);
    ASSERT_EQ(table.numPages(), 1);
    // Fitting the whole page takes the smaller factor. The height asks for 648 / 1811, about 0.36,
    // which is below the 0.64 of the width.
    EXPECT_NEAR(table.page(0).scale, 648.0 / (100 * 18 + 1 + 10), 1e-9);
    rf = report({"A1:B2"});
    rf.setSizing(0, 2);
    // Two cells would fit many times over, but the factor stops at 1.
    EXPECT_EQ(paginate(rf).page(0).scale, 1.0);
}

TEST_F(PaginationTest, ChartPagesComeInRangeOrderAndMissingChartsGiveOneBlankPage) {
    Graph chart;
    chart.graphNumber = 3;
    chart.name = "Sales";
    sheet1->cells.graphs().push_back(std::move(chart));
    const PageTable table = paginate(report({"g=Sales", "A1:B2"}));
    ASSERT_EQ(table.numPages(), 2);
    EXPECT_TRUE(table.page(0).hasChart);
    // The range finds the chart by its name; the page then refers to it by its graphNumber.
    EXPECT_EQ(table.page(0).chartNumber, 3);
    EXPECT_TRUE(table.page(0).sheetRect.isEmpty());
    EXPECT_FALSE(table.page(1).hasChart);

    // Two unknown charts, an empty text and a bracketed one yield nothing to print, yet the table
    // still holds a page to show.
    const PageTable blank = paginate(report({"g=Nothing", "G=Neither", "", "[x]A1"}));
    ASSERT_EQ(blank.numPages(), 1);
    EXPECT_FALSE(blank.page(0).hasChart);
    EXPECT_TRUE(blank.page(0).sheetRect.isEmpty());
    EXPECT_EQ(blank.page(0).scale, 1.0);
}

TEST_F(PaginationTest, QuotedSheetsSwitchOnlyTheirRangeAndUnknownSheetsAreSkipped) {
    // Sixty rows take 1080 points, so the first range fills two pages. The last range names no
    // sheet and must go back to sheet1 instead of staying on Sheet 2.
    const PageTable table = paginate(report({"\"Sheet 2\"::A1:C60", "\"Nowhere\"::A1:B2", "A1:A2"}));
    ASSERT_EQ(table.numPages(), 3);
    EXPECT_EQ(table.page(0).sheet, sheet2);
    EXPECT_EQ(table.page(1).sheet, sheet2);  // the second band of rows of Sheet 2
    EXPECT_EQ(table.page(2).sheet, sheet1);
}

TEST_F(PaginationTest, TitlesComeFromAddressesOrLabels) {
    mgr->getLabels().setLabelNamed("heads", at(0, 0), at(1, 0), sheet1->sheetKey, 0);
    // The label covers A1:A2, so the side title is column A, 72 wide. B1 is one row, 18 high.
    const PageTable table = paginate(report({"B2:J100 s=heads t=B1"}));
    ASSERT_GT(table.numPages(), 0);
    EXPECT_EQ(table.page(0).sideTitle.width, 72);
    EXPECT_EQ(table.page(0).sideTitle.x, 0);
    EXPECT_EQ(table.page(0).topTitle.height, 18);
    // Column B starts at 72. The title's column does not pull the range to the left.
    EXPECT_EQ(table.page(0).sheetRect.x, 72);  // the range as written
}

TEST_F(PaginationTest, ATinyAreaStillAdvancesACellAtATime) {
    ReportFormat rf = report({"A1:C3"});
    // The area is 28 by 20 points, narrower than one 72-point column. Each page takes at least one
    // cell, giving 3 by 3 pages; without that minimum the paging would never move on.
    rf.setMargins(72, 100, 720, 700);
    const PageTable table = paginate(rf);
    EXPECT_EQ(table.numPages(), 9);
}

TEST_F(PaginationTest, ATableGrowsBySixtyFourAndIsReusedAcrossJobs) {
    ReportFormat rf = report({"A1:J100"});
    // Leaves 78 by 30 points, room for a single column, so the range needs far more than the first
    // 64 pages.
    rf.setMargins(72, 150, 720, 690);
    PageTable table;
    paginateReport(*mgr, *sheet1, rf, table);
    EXPECT_GT(table.numPages(), 64);
    EXPECT_EQ(table.maxPages() % 64, 0);
    const int room = table.maxPages();
    // The second job starts the count again but keeps the room already made.
    paginateReport(*mgr, *sheet1, report({"A1"}), table);
    EXPECT_EQ(table.numPages(), 1);
    EXPECT_EQ(table.maxPages(), room);
}

TEST_F(PaginationTest, HugeRangeTextsAreRead) {
    std::string text = "A1:B2 t=A1 " + std::string(100000, 'z');
    EXPECT_EQ(paginate(report({text})).numPages(), 1);
    // A quote that is never closed makes the whole text count as nothing, which gives the one
    // blank page.
    EXPECT_EQ(paginate(report({"\"" + std::string(5000, 'q')})).numPages(), 1);
}

}  // namespace vorn
