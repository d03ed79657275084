// What a printed file holds: the texts its pages show and nothing else, in
// PDF and in PostScript.
#include "tests/reports/ui/PrintedFiles.h"
#include "tests/window/WindowTestSupport.h"

#include "engine/Sheet.h"
#include "reports/ReportFormat.h"
#include "reports/WorkbookMgrDoesPrint.h"
#include "reports/render/PrintJob.h"
#include "workbook/WorkbookMgr.h"

#include <regex>
#include <set>

namespace vorn {

namespace {

using Words = std::set<std::string>;

// The cell names ("xB4y") a text holds.
Words cellWords(const std::string& text) {
    static const std::regex word("x[A-E][0-9]+y");
    Words out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

// The names of the cells of rows first..last (from 1) and the columns of
// the letters.
Words cellsOf(int first, int last, const std::string& columns) {
    Words out;
    for (int row = first; row <= last; ++row)
        for (char c : columns) out.insert("x" + std::string(1, c) + std::to_string(row) + "y");
    return out;
}

Words joined(Words a, const Words& b) {
    a.insert(b.begin(), b.end());
    return a;
}

class PrintedTextTest : public WindowTest {
protected:
    PrintedTextTest() {
        window = newWindow("Book");
        mgr = &window->mgr();
        sheet = mgr->theSheet();
        // Every cell of A1:E10 names itself, as "xA1y", so that no text is
        // part of another.
        for (std::uint32_t row = 0; row < 10; ++row)
            for (std::uint32_t col = 0; col < 5; ++col) {
                const std::string text = "x" + std::string(1, static_cast<char>('A' + col)) +
                                         std::to_string(row + 1) + "y";
                sheet->cells.setCellString(makeAddress(row, col), text.c_str(), 0, nullptr, nullptr, 0);
            }
    }
    ReportFormat& addReportOf(const char* range) {
        ReportFormat rf;
        rf.setName("R");
        rf.setRange(0, range);
        rf.showTitles = 0;
        addReport(*mgr, rf);
        return *findReport(mgr->document(), "R");
    }
    // The cell names each page of the report holds, in the PDF and in the
    // PostScript file, which must agree.
    std::vector<Words> printedPages() {
        const PrintJob job = reportPrintJob(*mgr, *sheet, "/R", CellAddress::none(), CellAddress::none(), {}, {});
        const std::string pdf = path("report.pdf");
        const std::string ps = path("report.ps");
        EXPECT_TRUE(writePrintJob(job, pdf));
        EXPECT_TRUE(writePrintJob(job, ps));
        std::vector<Words> pages;
        for (int page = 1; page <= job.pages.numPages(); ++page) {
            const Words inPs = cellWords(psText(ps, page));
            if (const std::optional<std::string> text = pdfText(pdf, page)) {
                EXPECT_EQ(cellWords(*text), inPs) << "page " << page;
            }
            pages.push_back(inPs);
        }
        return pages;
    }

    WorkbookWindow* window = nullptr;
    WorkbookMgr* mgr = nullptr;
    Sheet* sheet = nullptr;
};

}  // namespace

TEST_F(PrintedTextTest, AReportRangeHoldsOnlyItsOwnColumnsAndRows) {
    addReportOf("A1:C5");
    EXPECT_EQ(printedPages(), std::vector<Words>{cellsOf(1, 5, "ABC")});
}

TEST_F(PrintedTextTest, EachPageOfARowBreakHoldsOnlyItsOwnRowsAndHeadings) {
    ReportFormat& report = addReportOf("A1:C5");
    report.ignorePage = 0;
    report.showTitles = 1;
    sheet->setPageBreak(makeAddress(2, 0), 1, 0);
    EXPECT_EQ(printedPages(), (std::vector<Words>{cellsOf(1, 3, "ABC"), cellsOf(4, 5, "ABC")}));
    // The row numbers of page 2 are its own.
    const std::string page2 = psText(path("report.ps"), 2);
    EXPECT_EQ(page2.find("3\n"), std::string::npos) << page2;
    EXPECT_NE(page2.find("4\n"), std::string::npos) << page2;
}

TEST_F(PrintedTextTest, ATitleStripHoldsOnlyItsRowsAndNoTextSpillsInFromOffThePage) {
    // A long text left of the range reaches over it on the sheet.
    sheet->cells.setCellString(makeAddress(6, 0), "xA7y and a long tail that spills far to the right", 0, nullptr,
                               nullptr, 0);
    sheet->cells.deleteCell(makeAddress(6, 1));
    addReportOf("B6:C8 t=A1:C1");
    EXPECT_EQ(printedPages(), std::vector<Words>{joined(cellsOf(1, 1, "BC"), (Words{"xB6y", "xC6y", "xC7y",
                                                                                     "xB8y", "xC8y"}))});
}

}  // namespace vorn
