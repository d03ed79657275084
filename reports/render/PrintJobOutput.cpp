// Making print jobs and writing their pages out. Files are written as a
// workbook is saved, so a failed job leaves no half-written file and a
// target that is not a regular file is refused.
#include "reports/render/PrintJob.h"

#include "engine/Sheet.h"
#include "platform/dps/PostScriptFileContext.h"
#include "platform/dps/PrintContext.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/FileIOError.h"
#include "platform/foundation/SafeSaveFile.h"
#include "reports/ReportFormat.h"
#include "reports/WorkbookMgrDoesPrint.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "workbook/WorkbookMgr.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>

#include <memory>
#include <sstream>

namespace vorn {

namespace {

// The current drawing context for the length of a job.
class CurrentContext {
public:
    explicit CurrentContext(DrawingContext* context) : previous_(DrawingContext::current()) {
        createDrawingObjects();
        DrawingContext::setCurrent(context);
        dpsc->startPrinting();
    }
    ~CurrentContext() {
        dpsc->flush();
        DrawingContext::setCurrent(previous_);
    }
    CurrentContext(const CurrentContext&) = delete;
    CurrentContext& operator=(const CurrentContext&) = delete;

private:
    DrawingContext* previous_;
};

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
    resetPrintInfo(sheet, job.info);
    paginateSheet(sheet, ul, lr, job.info, top, side, -1, job.pages);
    return job;
}

PrintJob reportPrintJob(WorkbookMgr& mgr, Sheet& sheet, const std::string& reportName, CellAddress ul,
                        CellAddress lr, PrintTitle top, PrintTitle side) {
    std::string name = reportName;
    if (!name.empty() && name.front() == '/') name.erase(0, 1);
    const ReportFormat* report = name.empty() ? nullptr : findReport(mgr.document(), name);
    if (!report) return sheetPrintJob(mgr, sheet, ul, lr, top, side);
    return reportFormatJob(mgr, sheet, *report);
}

PrintJob reportFormatJob(WorkbookMgr& mgr, Sheet& sheet, const ReportFormat& report) {
    PrintJob job;
    job.mgr = &mgr;
    job.viewSheet = &sheet;
    job.report = &report;
    job.when = Environment::shared().now();
    job.title = mgr.name();
    job.info = report.getPrintInfo();
    paginateReport(mgr, sheet, report, job.pages);
    return job;
}

void printJobTo(const PrintJob& job, QPagedPaintDevice& device) {
    setUpDevice(job, device);
    PrintContext context(&device);
    {
        CurrentContext current(&context);
        for (int n = 1; n <= job.pages.numPages(); ++n) {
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
    // The pages are made in memory and saved as a workbook is: a fresh
    // temporary file beside the target, renamed over it once whole.
    std::unique_ptr<SafeSaveFile> file;
    try {
        file = SafeSaveFile::create(path, false);
    } catch (const FileIOError& failure) {
        return fail(error, failure.what());
    }
    std::string bytes;
    if (endsWithPs(path)) {
        std::ostringstream out(std::ios::binary);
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
        bytes = std::move(out).str();
    } else {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setTitle(QString::fromStdString(job.title));
            writer.setCreator("Vorn");
            printJobTo(job, writer);
        }
        bytes.assign(buffer.data().constData(), static_cast<std::size_t>(buffer.data().size()));
    }
    try {
        file->write(0, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        file->finish();
    } catch (const FileIOError& failure) {
        return fail(error, failure.what());
    }
    return true;
}

}  // namespace vorn
