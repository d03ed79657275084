#pragma once
// One print job and the drawing of its pages through dpsc
// (PageDrawing.cpp: the pages; PrintJobOutput.cpp: writing them to a PDF,
// a PostScript file or a paged device).
//
// Pages are drawn in paper points with y growing downward from the paper's
// top-left corner, as the print contexts take them. Every date and time the
// job prints is the moment it was made.

#include "platform/kit/PrintInfo.h"
#include "reports/PageTable.h"

#include <functional>
#include <string>

class QPagedPaintDevice;

namespace vorn {

class Graph;
class ReportFormat;
class Sheet;
class WorkbookMgr;

struct PrintJob {
    WorkbookMgr* mgr = nullptr;
    Sheet* viewSheet = nullptr;
    const ReportFormat* report = nullptr;  // null for a sheet print
    PrintInfo info;                        // paper, margins and scale of the job
    PageTable pages;
    double when = 0.0;                     // date serial of the print command
    std::string title;                     // the workbook's name
};

// A sheet print of the selection (a single cell: the visible part, given as
// visibleFirst..visibleLast) with the frozen-pane titles.
PrintJob sheetPrintJob(WorkbookMgr& mgr, Sheet& sheet, CellAddress ul, CellAddress lr, PrintTitle top,
                       PrintTitle side);
// A print of the named report ("/" before the name dropped); an empty name
// is a sheet print of ul..lr and an unknown one too.
PrintJob reportPrintJob(WorkbookMgr& mgr, Sheet& sheet, const std::string& reportName, CellAddress ul,
                        CellAddress lr, PrintTitle top, PrintTitle side);

// The job of a report format that need not be in the workbook's table (the
// one being edited); the job points at it, so it must outlive the job.
PrintJob reportFormatJob(WorkbookMgr& mgr, Sheet& sheet, const ReportFormat& report);

// Draws page number (from 1) of the job onto the current drawing context.
void drawPage(const PrintJob& job, int number);
// Only the sheet part of the page: its cells, titles and headings, or its
// chart, without a report's tags or a sheet's header and footer.
void drawPageSheet(const PrintJob& job, int number);

// What draws a chart page: the chart in bounds (0, 0, its frame's size),
// y down. A chart page stays blank while none is installed.
using ChartPageDrawer = std::function<void(Sheet& sheet, Graph& chart, const VRect& bounds)>;
void setChartPageDrawer(ChartPageDrawer drawer);

// Every page of the job, as PDF (titled with the job's title) or, for a
// path ending ".ps", as a DSC PostScript file, saved as a workbook is (an
// existing file keeps its permissions). False, with the file untouched and
// error set to the save's message, when it cannot be written or is not a
// regular file.
bool writePrintJob(const PrintJob& job, const std::string& path, std::string* error = nullptr);
// Every page onto a printer or another paged device.
void printJobTo(const PrintJob& job, QPagedPaintDevice& device);

}  // namespace vorn
