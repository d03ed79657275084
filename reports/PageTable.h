#pragma once
// The pages of one print job: per page the part of the sheet it prints, the
// repeated title strips, its scale, its chart and its sheet
// (PageTable.cpp: the table and the cutting of one range; Pagination.cpp:
// what a sheet print and a report print put in it).
//
// Rectangles are in sheet points, y growing downward. The table grows by 64
// entries and is reused from job to job.

#include "engine/CellAddress.h"
#include "engine/Geometry.h"

#include <string>
#include <vector>

namespace vorn {

class ReportFormat;
class Sheet;
class WorkbookMgr;
struct PrintInfo;

struct PageEntry {
    VRect sheetRect;
    VRect topTitle;
    VRect sideTitle;
    double scale = 1.0;
    // A chart page: the chart's number and name on the page's sheet.
    bool hasChart = false;
    int chartNumber = 0;
    std::string chartName;
    // The sheet of a report range; null for the view's own sheet.
    Sheet* sheet = nullptr;
};

// A repeated strip of rows (top) or columns (side): its first cell and its
// size in points; absent with the no-cell address.
struct PrintTitle {
    CellAddress cell = CellAddress::none();
    int size = 0;
};

class PageTable {
public:
    int numPages() const { return numPages_; }
    int maxPages() const { return static_cast<int>(pages_.size()); }
    const PageEntry& page(int index) const { return pages_[static_cast<std::size_t>(index)]; }

    void clear() { numPages_ = 0; }
    PageEntry& addPage();
    void addBlankPage() { addPage(); }
    void addChartPage(int number, const std::string& name);

    // Appends the pages of first..second of the sheet for a printable area
    // of width by height sheet points: headings take 45 by 18 points,
    // titles at most half of what is left, sizing 1 or 2 shrinks the range
    // to the width or to the page (never enlarges). Pages record pageSheet.
    void addRectsForRange(Sheet& sheet, CellAddress first, CellAddress second, double width, double height,
                          bool showRulers, PrintTitle top, PrintTitle side, bool across, int ignorePage, int sizing,
                          Sheet* pageSheet);

private:
    std::vector<PageEntry> pages_;
    int numPages_ = 0;
};

// The sheet's page setup as printing reads it: the title ranges (rows at the
// top, columns at the side), the headings flag, and the print info a sheet
// print starts from (the shared paper with the sheet's margins and scale).
PrintTitle pageSetupTopTitle(Sheet& sheet);
PrintTitle pageSetupSideTitle(Sheet& sheet);
int showRC(Sheet& sheet);
void getMargins(Sheet& sheet, float& left, float& right, float& top, float& bottom);
void resetPrintInfo(Sheet& sheet, PrintInfo& info);

// A frozen-pane strip as a sheet print repeats it: sizes above 4 points lose 4.
PrintTitle frozenTitle(CellAddress cell, int size);

// The job of a sheet print of print..end (no-cell print means the active
// range); a selected chart (number, -1 none) that the sheet has is the job
// alone.
void paginateSheet(Sheet& sheet, CellAddress print, CellAddress end, const PrintInfo& info, PrintTitle top,
                   PrintTitle side, int selectedGraph, PageTable& table);
// The job of a report: its first 32 print ranges on the view's sheet or the
// sheets they name. A range naming no sheet of the workbook is skipped.
void paginateReport(WorkbookMgr& mgr, Sheet& viewSheet, const ReportFormat& rf, PageTable& table);

}  // namespace vorn
