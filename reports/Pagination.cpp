// What a sheet print and a report print put in the page table.
#include "reports/PageTable.h"

#include "engine/AddressMoves.h"
#include "engine/FormulaTextScan.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "platform/foundation/Log.h"
#include "platform/kit/PrintInfo.h"
#include "reports/PrintRangeText.h"
#include "reports/ReportFormat.h"
#include "workbook/WorkbookMgr.h"

#include <algorithm>
#include <cstring>

namespace vorn {

namespace {

// Shorter lists need no check of their own, since getRange gives an empty text past the end and
// that splits to Nothing.
constexpr int kReportRanges = 32;
// Longer than any address; keeps isValidAddress from refusing long texts.
constexpr std::size_t kAddressWindow = 64;

// The room of one page in sheet points, with the print scale already divided out.
struct Area {
    double width = 0.0;
    double height = 0.0;
};

// Margins are line positions, so right minus left is the printable width: lines at 72 and 540 with
// scale 0.5 give 468 / 0.5 = 936 sheet points. Crossed lines give 0, which addRectsForRange raises
// to 1.
Area printableArea(const PrintInfo& info, float scale) {
    // Zero, negative and NaN scales count as 1, which keeps the divisions below defined.
    const double s = scale > 0.0f ? scale : 1.0;
    return {std::max(0.0, (info.rightMargin - info.leftMargin) / s), std::max(0.0, (info.topMargin - info.bottomMargin) / s)};
}

// A cell, a range or a label at the start of text; the label's sheet goes
// to labelSheet when asked for.
bool readCells(WorkbookMgr& mgr, const std::string& text, CellAddress& first, CellAddress& second,
               Sheet** labelSheet) {
    // Each failing exit leaves both corners at no cell, so callers never see a half-read address.
    first = second = CellAddress::none();
    const char* start = passW(text.c_str());
    const std::string_view head(start, std::min(std::strlen(start), kAddressWindow));
    // Addresses are tried before labels, so a text that could be read as either is taken as cells.
    if (isValidAddress(head, first, second, 0)) return true;
    first = second = CellAddress::none();
    const int length = isLabel(start);
    if (length <= 0) return false;
    std::uint16_t key = 0;
    if (!mgr.findLabelNamed(std::string(start, static_cast<std::size_t>(length)), first, second, key)) {
        first = second = CellAddress::none();
        return false;
    }
    // Without labelSheet the label's own sheet is ignored and the caller applies the cells to its
    // sheet, as readTitle does.
    if (labelSheet) {
        Sheet* found = mgr.getSheetForKey(key);
        // A label whose key leads to no sheet counts as unreadable; otherwise its cells would be
        // printed from another sheet.
        if (!found) {
            first = second = CellAddress::none();
            return false;
        }
        *labelSheet = found;
    }
    return true;
}

// Measures from the start of one row or column to the far edge of another, both included: starts
// 40 and 100 with a last size of 20 give 80. The result can be negative when to lies before from,
// so callers clamp it.
std::int64_t extent(const Size& sizes, int from, int to) {
    std::int64_t a = 0;
    std::int64_t b = 0;
    int size = 0;
    int lastSize = 0;
    sizes.startAndSize(from, a, size);
    sizes.startAndSize(to, b, lastSize);
    return b + lastSize - a;
}

// A missing or unreadable title gives an absent strip, and the range still prints without it. The
// sizes come from the sheet passed in, even when the text is a label.
PrintTitle readTitle(WorkbookMgr& mgr, Sheet& sheet, const std::optional<std::string>& text, bool rows) {
    if (!text) return {};
    CellAddress first;
    CellAddress second;
    if (!readCells(mgr, *text, first, second, nullptr) || first.isNone()) return {};
    // With no second corner the strip is the single row or column of first.
    if (second.isNone()) second = first;
    const Size& sizes = rows ? sheet.cells.rowSizes() : sheet.cells.columnSizes();
    const auto a = static_cast<int>(rows ? rowOfAddress(first) : colOfAddress(first));
    const auto b = static_cast<int>(rows ? rowOfAddress(second) : colOfAddress(second));
    const std::int64_t size = extent(sizes, a, b);
    // Clamped before the cast, because the 64-bit extent may not fit in an int.
    return {first, static_cast<int>(std::clamp<std::int64_t>(size, 0, 1 << 30))};
}

// A page-setup title of the sheet: sorted corners, from the start of the
// first row or column to the start of the one after the last.
PrintTitle setupTitle(Sheet& sheet, CellAddress first, CellAddress second, bool rows) {
    if (first.isNone()) return {};
    if (second.isNone()) second = first;
    // first must be the lower corner: it is the start of the returned strip and the from end of
    // extent.
    sortRange(first, second);
    const Size& sizes = rows ? sheet.cells.rowSizes() : sheet.cells.columnSizes();
    const auto a = static_cast<int>(rows ? rowOfAddress(first) : colOfAddress(first));
    const auto b = static_cast<int>(rows ? rowOfAddress(second) : colOfAddress(second));
    return {first, static_cast<int>(std::clamp<std::int64_t>(extent(sizes, a, b), 0, 1 << 30))};
}

}  // namespace

// Refills the table from nothing. A chart that is found ends the job with its one page; otherwise
// the sorted range is cut into pages, and a job without any page gets a blank one.
void paginateSheet(Sheet& sheet, CellAddress print, CellAddress end, const PrintInfo& info, PrintTitle top,
                   PrintTitle side, int selectedGraph, PageTable& table) {
    table.clear();
    const Area area = printableArea(info, info.scale());
    CellAddress first = print;
    CellAddress second = end;
    // This replaces both corners, so end counts only together with a given print cell.
    if (first.isNone()) sheet.cells.getActiveRange(first, second);
    if (selectedGraph != -1) {
        if (const Graph* graph = sheet.cells.findGraph(selectedGraph)) {
            table.addChartPage(graph->graphNumber, graph->name);
            return;
        }
        // The sheet has no such chart, so the cells are printed instead, without repeated titles.
        top = side = {};
    }
    if (!first.isNone() && !second.isNone()) {
        sortRange(first, second);
        // Sizing 0 means no shrinking beyond the scale already in area, and the null sheet marks
        // pages of the view's own sheet.
        table.addRectsForRange(sheet, first, second, area.width, area.height, showRC(sheet) != 0,
                               top, side, true, 0, 0, nullptr);
    }
    if (table.numPages() == 0) table.addBlankPage();
}

// titleRanges holds two corners per title: 0 and 1 for the rows at the top, 2 and 3 for the
// columns at the side.
PrintTitle pageSetupTopTitle(Sheet& sheet) {
    const PageSetup& setup = sheet.cells.pageSetup();
    return setupTitle(sheet, setup.titleRanges[0], setup.titleRanges[1], true);
}

PrintTitle pageSetupSideTitle(Sheet& sheet) {
    const PageSetup& setup = sheet.cells.pageSetup();
    return setupTitle(sheet, setup.titleRanges[2], setup.titleRanges[3], false);
}

// The flag is passed on as stored; paginateSheet takes any non-zero value as headings on.
int showRC(Sheet& sheet) { return sheet.cells.pageSetup().pageFlag; }

void getMargins(Sheet& sheet, float& left, float& right, float& top, float& bottom) {
    const PageSetup& setup = sheet.cells.pageSetup();
    left = setup.leftBound;
    right = setup.rightBound;
    top = setup.topBound;
    bottom = setup.bottomBound;
}

// Replaces the four margins and the scale and leaves the other fields, such as the paper size, as
// the caller set them.
void resetPrintInfo(Sheet& sheet, PrintInfo& info) {
    getMargins(sheet, info.leftMargin, info.rightMargin, info.topMargin, info.bottomMargin);
    info.scalingFactor = sheet.cells.pageSetup().printScale;
}

// Takes the ranges in list order, which is therefore the page order. Each text is split, matched
// to a sheet and cells, and cut; one that fails on the way is skipped and the rest still print.
void paginateReport(WorkbookMgr& mgr, Sheet& viewSheet, const ReportFormat& rf, PageTable& table) {
    table.clear();
    // One area serves all ranges; the sizing of a range then shrinks it further on top of the
    // report's scale.
    const Area area = printableArea(rf.getPrintInfo(), rf.getScale());
    for (int i = 0; i < kReportRanges; ++i) {
        const PrintRangeParts parts = splitPrintRange(rf.getRange(i));
        if (parts.kind == PrintRangeParts::Kind::Nothing) continue;
        if (parts.kind == PrintRangeParts::Kind::Chart) {
            // Charts are sought on the view's sheet by exact name. The first match wins, and an
            // unknown name adds no page.
            for (const Graph& graph : viewSheet.cells.graphs())
                if (graph.name == parts.chartName) {
                    table.addChartPage(graph.graphNumber, graph.name);
                    break;
                }
            continue;
        }
        Sheet* sheet = &viewSheet;
        if (parts.sheetName) {
            sheet = mgr.sheetWithName(*parts.sheetName);
            if (!sheet) {
                vornLogText("print range " + std::to_string(i + 1) + " of report \"" + rf.getName() +
                            "\" names no sheet \"" + *parts.sheetName + "\"; skipped");
                continue;
            }
        }
        CellAddress first;
        CellAddress second;
        // Must run before the titles are read: a label moves sheet to its own sheet, even past one
        // named in the text, and the titles are measured on the sheet that is printed.
        if (!readCells(mgr, parts.cells, first, second, &sheet)) continue;
        if (first.isNone() || second.isNone()) continue;
        const PrintTitle side = readTitle(mgr, *sheet, parts.sideTitle, false);
        const PrintTitle top = readTitle(mgr, *sheet, parts.topTitle, true);
        sortRange(first, second);
        // The sheet is recorded in each page, since one report can mix pages of several sheets.
        table.addRectsForRange(*sheet, first, second, area.width, area.height, rf.showTitles != 0, top, side,
                               rf.printAcross != 0, rf.ignorePage, rf.getSizing(i), sheet);
    }
    if (table.numPages() == 0) table.addBlankPage();
}

}  // namespace vorn
