// Making print jobs and writing their pages out. Files are written beside
// their target and renamed over it once whole, so a failed job leaves no
// half-written file.
#include "reports/render/PrintJob.h"

#include "engine/Sheet.h"
#include "platform/dps/PostScriptFileContext.h"
#include "platform/dps/PrintContext.h"
#include "platform/foundation/Environment.h"
#include "reports/ReportFormat.h"
#include "reports/WorkbookMgrDoesPrint.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "workbook/WorkbookMgr.h"

#include <QFile>
#include <QPageSize>
#include <QPdfWriter>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace vorn {

namespace {

// The current drawing context for the length of a job.
class CurrentContext {
public:
    // The former context is read in the initializer list, before setCurrent replaces it. The
    // drawing objects are created before dpsc is used.
    explicit CurrentContext(DrawingContext* context) : previous_(DrawingContext::current()) {
        createDrawingObjects();
        DrawingContext::setCurrent(context);
        dpsc->startPrinting();
    }
    // Flushes while the job's context is still current, then puts the former one back. As a
    // destructor this also runs when a page throws.
    ~CurrentContext() {
        dpsc->flush();
        DrawingContext::setCurrent(previous_);
    }
    // A copy would put the former context back a second time.
    CurrentContext(const CurrentContext&) = delete;
    CurrentContext& operator=(const CurrentContext&) = delete;

private:
    DrawingContext* previous_;
};

// The match is case-sensitive, so a path ending in .PS is written as a PDF.
bool endsWithPs(const std::string& path) {
    return path.size() >= 3 && path.compare(path.size() - 3, 3, ".ps") == 0;
}

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

void setUpDevice(const PrintJob& job, QPagedPaintDevice& device) {
    device.setPageSize(QPageSize(QSizeF(job.info.paperWidth, job.info.paperHeight), QPageSize::Point,
                                 QString::fromStdString(job.info.paperName)));
    // The page's margins are already applied when it is drawn; device margins would shift
    // everything a second time.
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
}

}  // namespace

PrintJob sheetPrintJob(WorkbookMgr& mgr, Sheet& sheet, CellAddress ul, CellAddress lr, PrintTitle top,
                       PrintTitle side) {
    PrintJob job;
    job.mgr = &mgr;
    job.viewSheet = &sheet;
    job.when = Environment::shared().now();
    job.title = mgr.name();
    job.info = PrintInfo::shared();
    // Works on the job's own copy of the shared settings, and before paginating, which reads the
    // result.
    resetPrintInfo(sheet, job.info);
    paginateSheet(sheet, ul, lr, job.info, top, side, -1, job.pages);
    return job;
}

PrintJob reportPrintJob(WorkbookMgr& mgr, Sheet& sheet, const std::string& reportName, CellAddress ul,
                        CellAddress lr, PrintTitle top, PrintTitle side) {
    std::string name = reportName;
    // Drops a single slash: /Sales looks up Sales.
    if (!name.empty() && name.front() == '/') name.erase(0, 1);
    const ReportFormat* report = name.empty() ? nullptr : findReport(mgr.document(), name);
    if (!report) return sheetPrintJob(mgr, sheet, ul, lr, top, side);
    PrintJob job;
    job.mgr = &mgr;
    job.viewSheet = &sheet;
    // The job points into the report table, so the entry must not be replaced or deleted while the
    // job is in use.
    job.report = report;
    job.when = Environment::shared().now();
    job.title = mgr.name();
    job.info = report->getPrintInfo();
    paginateReport(mgr, sheet, *report, job.pages);
    return job;
}

void printJobTo(const PrintJob& job, QPagedPaintDevice& device) {
    setUpDevice(job, device);
    PrintContext context(&device);
    {
        // The inner scope ends this before context.finish(), so the last flush still reaches an
        // open context.
        CurrentContext current(&context);
        for (int n = 1; n <= job.pages.numPages(); ++n) {
            // New pages are started only between pages: a job of 3 pages calls newPage twice. The
            // first startPrinting came from CurrentContext, so each later page needs its own.
            if (n > 1) {
                dpsc->flush();
                context.newPage();
                dpsc->startPrinting();
            }
            drawPage(job, n);
        }
    }
    context.finish();
}

bool writePrintJob(const PrintJob& job, const std::string& path, std::string* error) {
    // The same directory keeps the rename within one file system.
    const std::string temporary = path + ".part";
    if (endsWithPs(path)) {
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            if (!out) return fail(error, "Cannot write " + path);
            PostScriptFileContext context(out, {job.title, job.info.paperWidth, job.info.paperHeight, true});
            {
                CurrentContext current(&context);
                for (int n = 1; n <= job.pages.numPages(); ++n) {
                    context.beginPage();
                    drawPage(job, n);
                    dpsc->flush();
                    context.endPage();
                }
            }
            context.finish();
            // Pushes buffered bytes out so that the test below also sees a late failure such as a
            // full disk. A failed stream stays failed, so one test covers the writes before it.
            out.flush();
            if (!out) {
                // Closed before removal, since some systems refuse to delete an open file.
                out.close();
                std::remove(temporary.c_str());
                return fail(error, "Cannot write " + path);
            }
        }
    } else {
        QFile file(QString::fromStdString(temporary));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return fail(error, "Cannot write " + path);
        {
            // The inner scope destroys the writer before its file is closed.
            QPdfWriter writer(&file);
            writer.setTitle(QString::fromStdString(job.title));
            writer.setCreator("Vorn");
            printJobTo(job, writer);
        }
        file.close();
        if (file.error() != QFileDevice::NoError) {
            file.remove();
            return fail(error, "Cannot write " + path);
        }
    }
    std::error_code ec;
    // The error_code form reports failure without throwing, so the temporary file can be cleaned
    // up here.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // This overwrites ec, so a failed cleanup goes unreported; the caller gets false either
        // way.
        std::filesystem::remove(temporary, ec);
        return fail(error, "Cannot write " + path);
    }
    return true;
}

}  // namespace vorn
