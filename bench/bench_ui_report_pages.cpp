// A 50-page report of a sheet of 100,000 cells (1,000 rows of 100 short
// numbers): the page table alone (goal under 10 ms), and laying the job out
// and writing every page to a PDF (goal under 1 s). Each checks the page
// count, and the PDF its size.

#include "engine/Sheet.h"
#include "reports/ReportFormat.h"
#include "reports/WorkbookMgrDoesPrint.h"
#include "reports/render/PrintJob.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/QtFontProvider.h"
#include "workbook/WorkbookMgr.h"

#include <QDir>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace vorn {

namespace {

constexpr int kRows = 1000;
constexpr int kColumns = 100;
// Four pages across take 92 columns and a fifth the last 8; nine down take 936 rows and a tenth
// the last 64. Changing the sheet's size, the cell sizes or the print settings can change this
// count, which both benchmarks check.
constexpr int kPages = 50;

struct Fixture {
    Fixture() {
        // Qt reads the variable when the application object is made, so it has to be set first.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        FontProvider::setCurrent(&fonts);
        createDrawingObjects();
        mgr = WorkbookMgr::initNew("Bench");
        sheet = mgr->theSheet();
        sheet->cells.sheetDefaults().numRows = kRows;
        sheet->cells.sheetDefaults().numCols = kColumns;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                sheet->cells.setCellString(makeAddress(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)),
                                           std::to_string((r * 7 + c) % 100).c_str(), 0, nullptr, nullptr, 0);
        // 23 columns of 18 points and 104 rows of 6 points a page: 5 by 10.
        const CellAddress last = makeAddress(kRows - 1, kColumns - 1);
        sheet->setColSizeOfRange(18, makeAddress(0, 0), last, 0);
        sheet->setRowSizeOfRange(6, makeAddress(0, 0), last, 0);
        ReportFormat rf;
        rf.setName("Big");
        rf.setPrintInfo(PrintInfo{});
        rf.setRange(0, "A1:CV1000");
        addReport(*mgr, rf);
        // Looked up by name, since rf ends with the constructor while the benchmarks go on using
        // the pointer.
        report = findReport(mgr->document(), "Big");
        // The process id keeps two runs at the same time from writing the same file.
        pdf = QDir::tempPath().toStdString() + "/vorn_bench_report_" + std::to_string(::getpid()) + ".pdf";
    }
    // A missing file is no error here, so this also works when only the page table was measured.
    ~Fixture() { std::filesystem::remove(pdf); }

    // QGuiApplication keeps referring to argc and argv, so they are declared before app and
    // destroyed after it.
    int argc = 1;
    char name[16] = "bench";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
    QtFontProvider fonts;
    std::unique_ptr<WorkbookMgr> mgr;
    Sheet* sheet = nullptr;
    const ReportFormat* report = nullptr;
    std::string pdf;
};

// Built at the first call and shared, so the sheet is filled once, outside both timed loops.
Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_PageTableOfAFiftyPageReport(benchmark::State& state) {
    Fixture& f = fixture();
    PageTable table;
    for (auto _ : state) {
        paginateReport(*f.mgr, *f.sheet, *f.report, table);
        benchmark::DoNotOptimize(table.numPages());
    }
    // The table is reused by each pass, so pages piling up from one pass to the next would fail
    // here too.
    if (table.numPages() != kPages) state.SkipWithError(("pages: " + std::to_string(table.numPages())).c_str());
}
BENCHMARK(BM_PageTableOfAFiftyPageReport)->Unit(benchmark::kMillisecond);

void BM_FiftyPageReportToPdf(benchmark::State& state) {
    Fixture& f = fixture();
    int pages = 0;
    for (auto _ : state) {
        const PrintJob job = reportPrintJob(*f.mgr, *f.sheet, "Big", CellAddress::none(), CellAddress::none(), {}, {});
        pages = job.pages.numPages();
        if (!writePrintJob(job, f.pdf)) state.SkipWithError("not written");
    }
    if (pages != kPages) state.SkipWithError(("pages: " + std::to_string(pages)).c_str());
    // The page count would also be right for blank pages; the floor of 1,000 bytes a page is there
    // to tell them apart.
    if (std::filesystem::file_size(f.pdf) < 50 * 1000) state.SkipWithError("PDF too small for its cells");
}
BENCHMARK(BM_FiftyPageReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

}  // namespace vorn
