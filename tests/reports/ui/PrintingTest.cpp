// Print jobs written as PDF and PostScript, and File > Print... with its
// Reports tab.
#include "tests/window/WindowTestSupport.h"

#include "charts/ChartServices.h"
#include "charts/render/GraphDraw.h"
#include "engine/Graph.h"
#include "engine/Sheet.h"
#include "reports/ReportFormat.h"
#include "reports/WorkbookMgrDoesPrint.h"
#include "reports/render/PrintJob.h"
#include "reports/ui/ChartPagePrinting.h"
#include "reports/ui/ReportPrinting.h"
#include "tests/common/LayerGuard.h"
#include "view/SheetView.h"
#include "workbook/MiscUndoManager.h"
#include "workbook/WorkbookMgr.h"

#include <QAction>
#include <QImage>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vorn {

namespace {

// Output of a tool, or nothing when it is not installed.
std::optional<std::string> run(const char* tool, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (program.isEmpty()) return std::nullopt;
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    // A failed tool comes back as text and not as nothing, so a test fails on it with the tool's
    // own message where a missing tool would be skipped.
    if (process.exitCode() != 0) return "exit " + std::to_string(process.exitCode()) + ": " +
                                          process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

// Runs of blanks as one.
std::string squeezed(const std::string& text) {
    // A blank is dropped only when the output already ends in one, so "Pages:      3" becomes
    // "Pages: 3" while newlines stay. This lets tests look for a field whatever padding the tool
    // lines it up with.
    std::string out;
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fixture's workbook holds "row 1" to "row 100" in column A, with header and footer texts, and
// threePages() makes a sheet job of exactly those cells. Tests that need a report or a chart add
// it to the same workbook.
class PrintingTest : public WindowTest {
protected:
    PrintingTest() {
        window = newWindow("Book");
        mgr = &window->mgr();
        sheet = mgr->theSheet();
        sheet->cells.sheetDefaults().numRows = 200;
        // One column of a hundred rows: three pages of about 34 rows.
        for (std::uint32_t row = 0; row < 100; ++row)
            sheet->cells.setCellString(makeAddress(row, 0), ("row " + std::to_string(row + 1)).c_str(), 0, nullptr,
                                       nullptr, 0);
        // &p stands for the page and &n for the number of pages, so the second page of three reads
        // "Page 2 of 3".
        sheet->cells.pageSetup().topText = "Page &p of &n";
        // The escapes at their edges: a doubled && prints one &, and a lone & at the end stays as
        // it is, so the footer reads "&d 50&" with no date in it.
        sheet->cells.pageSetup().bottomText = "&&d 50&";
    }
    PrintJob threePages() {
        return sheetPrintJob(*mgr, *sheet, makeAddress(0, 0), makeAddress(99, 0), {}, {});
    }

    WorkbookWindow* window = nullptr;
    WorkbookMgr* mgr = nullptr;
    Sheet* sheet = nullptr;
};

}  // namespace

TEST_F(PrintingTest, AThreePageJobWritesAPdfOfThreeLetterPagesWithItsHeaders) {
    const PrintJob job = threePages();
    // The count is asserted on the job before anything is written, so a change in how rows are
    // split into pages is told apart from a fault in the PDF.
    ASSERT_EQ(job.pages.numPages(), 3);
    const std::string file = path("job.pdf");
    ASSERT_TRUE(writePrintJob(job, file));
    EXPECT_FALSE(std::filesystem::exists(file + ".part"));
    EXPECT_EQ(readFile(file).substr(0, 5), "%PDF-");
    const std::optional<std::string> info = run("pdfinfo", {QString::fromStdString(file)});
    // The checks above need no tool and have run by now; the skip gives up only those that read
    // the file's fields and text.
    if (!info) GTEST_SKIP() << "pdfinfo is not installed";
    const std::string fields = squeezed(*info);
    EXPECT_NE(fields.find("Pages: 3"), std::string::npos) << *info;
    // US Letter in points: 8.5 by 11 inches at 72 to the inch is 612 by 792.
    EXPECT_NE(info->find("612 x 792 pts"), std::string::npos) << *info;
    EXPECT_NE(fields.find("Title: Book"), std::string::npos) << *info;
    const std::optional<std::string> text = run("pdftotext", {QString::fromStdString(file), "-"});
    ASSERT_TRUE(text);
    for (const char* expected : {"Page 1 of 3", "Page 2 of 3", "Page 3 of 3", "&d 50&", "row 1", "row 100"})
        EXPECT_NE(text->find(expected), std::string::npos) << expected << "\n" << *text;
}

TEST_F(PrintingTest, APostScriptFileNamesItsPagesAndRendersInGhostscript) {
    const std::string file = path("job.ps");
    ASSERT_TRUE(writePrintJob(threePages(), file));
    const std::string ps = readFile(file);
    EXPECT_EQ(ps.substr(0, 4), "%!PS");
    EXPECT_NE(ps.find("%%Pages: 3"), std::string::npos);
    // The nullpage device makes Ghostscript interpret the whole file without drawing any output,
    // and -dBATCH with -dNOPAUSE keeps it from waiting for input between pages or at the end.
    const std::optional<std::string> rendered =
        run("gs", {"-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=nullpage", QString::fromStdString(file)});
    if (!rendered) GTEST_SKIP() << "Ghostscript is not installed";
    // run() puts "exit" in front when the tool fails, so this checks the exit code; the next line
    // catches an error that Ghostscript prints while still ending normally.
    EXPECT_EQ(rendered->find("exit"), std::string::npos) << *rendered;
    EXPECT_EQ(rendered->find("Error"), std::string::npos) << *rendered;
}

TEST_F(PrintingTest, AFileThatCannotBeWrittenIsAnErrorAndLeavesNothing) {
    std::string error;
    // Neither folder of this path exists, so the write has to fail, and the message must carry the
    // full path that was asked for.
    const std::string file = path("missing/folder/job.pdf");
    EXPECT_FALSE(writePrintJob(threePages(), file, &error));
    EXPECT_EQ(error, "Cannot write " + file);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(PrintingTest, ReportTagsFillInTheirPageTexts) {
    ReportFormat rf;
    rf.setName("Paged");
    // The range names its sheet in quotes before the two colons. It covers the fixture's hundred
    // rows, so the report has the three pages that the "1/3" and "3/3" below count on.
    rf.setRange(0, "\"Sheet 1\"::A1:A100");
    ReportTag page;
    page.type = kTagPageNumber;
    page.x = 72, page.y = 740, page.width = 100, page.height = 20;
    rf.addTag(page);
    // The copies keep the first tag's height on the page and its size; only type, text and x
    // change. At 72, 300 and 400 with a width of 100 the three frames don't overlap.
    ReportTag text = page;
    text.type = kTagText;
    text.x = 300;
    text.text = "&p/&n";
    rf.addTag(text);
    ReportTag cell = page;
    cell.type = kTagCellContents;
    cell.x = 400;
    cell.text = "A2";
    rf.addTag(cell);
    addReport(*mgr, rf);
    const PrintJob job = reportPrintJob(*mgr, *sheet, "/Paged", CellAddress::none(), CellAddress::none(), {}, {});
    // A job made from a report points to it. The last check of this test relies on the reverse: a
    // name that isn't found leaves the pointer null.
    ASSERT_NE(job.report, nullptr);
    const std::string file = path("report.pdf");
    ASSERT_TRUE(writePrintJob(job, file));
    const std::optional<std::string> text2 = run("pdftotext", {QString::fromStdString(file), "-"});
    if (!text2) GTEST_SKIP() << "pdftotext is not installed";
    for (const char* expected : {"-1-", "1/3", "3/3", "row 2"})
        EXPECT_NE(text2->find(expected), std::string::npos) << expected << "\n" << *text2;
    // The codes are filled in for the output only. The stored tag must keep "&p/&n", or the next
    // print would repeat the numbers of this one.
    EXPECT_EQ(findReport(mgr->document(), "Paged")->tagAtIndex(1).text, "&p/&n");
    // An unknown name prints the sheet.
    EXPECT_EQ(reportPrintJob(*mgr, *sheet, "/Nope", makeAddress(0, 0), makeAddress(0, 0), {}, {}).report, nullptr);
}

// The observer is a plain function, which can't capture a local, so its count lives at file level
// and the test sets it to 0 before use.
static int chartRenders = 0;
static void countChartRender(const Graph&) { ++chartRenders; }

TEST_F(PrintingTest, AReportsChartPagePrintsTheChartInItsColours) {
    // Guards are destroyed in reverse order, so the reports layer is taken down before the charts
    // layer. Keep the charts guard first.
    const LayerGuard<installCharts, uninstallCharts> charts;
    const LayerGuard<installReportsUi, uninstallReportsUi> reportsUi;
    setChartRenderObserver(&countChartRender);
    chartRenders = 0;
    // Column B gets 10, 20 and 30 beside the texts of column A, and the chart is made over A1:B3.
    for (std::uint32_t row = 0; row < 3; ++row)
        sheet->enterCellString(std::to_string(10 * (row + 1)).c_str(), makeAddress(row, 1), 0, nullptr, nullptr);
    Graph* chart =
        sheet->createGraphWithRect(VRect{20, 20, 300, 200}, kGraphColumn, makeAddress(0, 0), makeAddress(2, 1), 1);
    ASSERT_NE(chart, nullptr);
    chart->setName("Sales");
    ReportFormat rf;
    rf.setName("Charted");
    // A range of "g=" and a name stands for a chart in place of cells. The name must match the one
    // given by setName above, and the chart fills the job's single page.
    rf.setRange(0, "g=Sales");
    addReport(*mgr, rf);
    const PrintJob job = reportPrintJob(*mgr, *sheet, "/Charted", CellAddress::none(), CellAddress::none(), {}, {});
    ASSERT_EQ(job.pages.numPages(), 1);
    const std::string file = path("chart.pdf");
    ASSERT_TRUE(writePrintJob(job, file));
    // Both hooks are reset before the checks below, so that a skip or a failed assertion there
    // can't leave them set for later tests.
    setChartRenderObserver(nullptr);
    setChartPageDrawer({});
    EXPECT_EQ(chartRenders, 1);
    // At 36 dots an inch a Letter page is only 306 by 396 pixels, which keeps the scan below
    // short. With -singlefile the image is named chart.png, without a page number.
    if (!run("pdftoppm", {"-png", "-r", "36", "-singlefile", QString::fromStdString(file),
                          QString::fromStdString(path("chart"))}))
        GTEST_SKIP() << "pdftoppm is not installed";
    const QImage page(QString::fromStdString(path("chart.png")));
    ASSERT_FALSE(page.isNull());
    int coloured = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = page.pixel(x, y);
            // The spread between the strongest and weakest channel tells colour from grey: black,
            // white and the soft edges of text have about equal channels and give about 0, while a
            // bar of (200, 50, 50) would give 150.
            if (std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) > 60) ++coloured;
        }
    EXPECT_GT(coloured, 50) << "the bars are not on the page";
}

TEST_F(PrintingTest, FilePrintShowsTheReportsTabListingTheWorkbooksReports) {
    // They are added in the opposite order to the one expected in the list, so the check on listed
    // shows that the chooser sorts by name.
    for (const char* name : {"Monthly", "Annual"}) {
        ReportFormat rf;
        rf.setName(name);
        rf.setRange(0, "A1:A5");
        addReport(*mgr, rf);
    }
    QStringList listed;
    bool tabShown = false;
    const std::string file = path("dialog.pdf");
    setPrintDialogRunner([&](QPrintDialog& dialog) {
        auto* chooser = dialog.findChild<QListWidget*>(QStringLiteral("ReportChooser"));
        // Without the chooser the print is cancelled, and the checks on the tab and the list then
        // fail instead of a null pointer being used.
        if (!chooser) return int(QDialog::Rejected);
        dialog.show();
        for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == QStringLiteral("Reports")) tabShown = true;
        for (int i = 0; i < chooser->count(); ++i) listed << chooser->item(i)->text();
        // Row 0 is the sheet itself and row 1 is Annual.
        chooser->setCurrentRow(2);  // Monthly
        dialog.printer()->setOutputFileName(QString::fromStdString(file));
        dialog.hide();
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(window->performCommand("print:", nullptr));
    setPrintDialogRunner({});
    EXPECT_TRUE(tabShown);
    EXPECT_EQ(listed, (QStringList{"(Sheet)", "Annual", "Monthly"}));
    const std::optional<std::string> text = run("pdftotext", {QString::fromStdString(file), "-"});
    if (!text) GTEST_SKIP() << "pdftotext is not installed";
    // "row 5" is the last row of the report's A1:A5, so finding it while "row 7" is absent shows
    // that the chosen report was printed and not the whole sheet.
    EXPECT_NE(text->find("row 5"), std::string::npos) << *text;
    EXPECT_EQ(text->find("row 7"), std::string::npos) << *text;  // row 6 lies under the closing grid line
}

}  // namespace vorn

namespace vorn {

TEST_F(PrintingTest, TheSheetMenuSetsAndClearsRowBreaksWithUndo) {
    // Addresses are row then column from 0, so this selects B2:D5, and its last row has index 4.
    window->sheetView()->setRange(makeAddress(1, 1), makeAddress(4, 3), makeAddress(1, 1), 0);
    QAction rows;
    rows.setProperty("tag", 1 << 16);
    EXPECT_TRUE(window->performCommand("setBreaks:", &rows));
    // The break lands on the last row of the selection, index 4, so the page ends with the
    // selected rows.
    EXPECT_TRUE(sheet->cells.rowSizes().isBroken(4));
    EXPECT_EQ(mgr->undoMgr().undoName().value_or(""), "Undo Set Break");
    EXPECT_TRUE(window->performCommand("clearBreaks:", &rows));
    EXPECT_FALSE(sheet->cells.rowSizes().isBroken(4));
    EXPECT_EQ(mgr->undoMgr().undoName().value_or(""), "Undo Clear Break");
    // The selection moves away to A8 first, so that finding B2:D5 again after the undo can only be
    // the undo's work.
    window->sheetView()->setRange(makeAddress(7, 0), makeAddress(7, 0), makeAddress(7, 0), 0);
    mgr->undoMgr().undo();
    // One undo takes back the clearing alone, which brings back the break that the command before
    // it had set.
    EXPECT_TRUE(sheet->cells.rowSizes().isBroken(4));
    // Undo selects the range it worked on again.
    EXPECT_EQ(window->sheetView()->upperLeftCorner(), makeAddress(1, 1));
    EXPECT_EQ(window->sheetView()->lowerRightCorner(), makeAddress(4, 3));
}

}  // namespace vorn

namespace vorn {

TEST_F(PrintingTest, APreviewShowsEveryPageOfTheJob) {
    // A start of -1 tells a preview whose runner or widget was missing from one that showed no
    // pages.
    int shown = -1;
    setPreviewDialogRunner([&](QPrintPreviewDialog& dialog) {
        if (auto* pages = dialog.findChild<QPrintPreviewWidget*>()) {
            // The widget gets its pages by having the job painted, so it is updated before they
            // are counted.
            pages->updatePreview();
            shown = pages->pageCount();
        }
        return int(QDialog::Rejected);
    });
    // The preview takes its cells from the view's selection, here the hundred rows that make three
    // pages.
    window->sheetView()->setRange(makeAddress(0, 0), makeAddress(99, 0), makeAddress(0, 0), 0);
    previewReport(*window->sheetView(), "", window);
    setPreviewDialogRunner({});
    EXPECT_EQ(shown, 3);
}

}  // namespace vorn
