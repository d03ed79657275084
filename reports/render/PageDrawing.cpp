// Drawing one page of a print job: the sheet area, title strips and
// headings of a sheet page, a chart page through the installed drawer, the
// header and footer of a sheet print, and the tags of a report.
#include "reports/render/PrintJob.h"

#include "engine/NumberText.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "reports/PageCodes.h"
#include "reports/ReportFormat.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/SheetPainter.h"
#include "view/drawing/TbMetrics.h"
#include "workbook/WorkbookMgr.h"

#include <algorithm>
#include <cstring>

namespace vorn {

namespace {

// Heading sizes before scaling: at scale 0.5 the row heading strip takes 22.5 points of paper.
constexpr float kHeadingWidth = 45.0f;
constexpr float kHeadingHeight = 18.0f;
constexpr std::size_t kAddressWindow = 64;

// The function-local static is built on first use, so a drawer can be installed at any time; the
// setter assigns through the returned reference.
ChartPageDrawer& chartDrawer() {
    static ChartPageDrawer drawer;
    return drawer;
}

struct PageFrame {
    float paperW = 0;
    float paperH = 0;
    float left = 0;
    float right = 0;
    float top = 0;  // y down from the paper's top edge
    float bottom = 0;
    float scale = 1;
};

// The margins are used as edge positions, not widths: left and right count from the paper's left
// edge, top and bottom up from its lower edge. On paper 792 high, a topMargin of 720 gives top 72
// and a bottomMargin of 72 gives bottom 720.
PageFrame frameOf(const PrintJob& job, const PageEntry& page) {
    const PrintInfo& info = job.info;
    PageFrame f;
    f.paperW = info.paperWidth;
    f.paperH = info.paperHeight;
    // A top edge beyond the paper is put 72 points below the paper's top instead.
    const float topMargin = info.topMargin > info.paperHeight ? info.paperHeight - 72 : info.topMargin;
    f.left = info.leftMargin;
    f.right = info.rightMargin;
    f.top = info.paperHeight - topMargin;
    f.bottom = info.paperHeight - info.bottomMargin;
    f.scale = static_cast<float>(info.scale() * page.scale);
    return f;
}

Sheet& sheetOf(const PrintJob& job, const PageEntry& page) { return page.sheet ? *page.sheet : *job.viewSheet; }

// A report's own setting decides; only a sheet print follows the sheet's.
bool showsHeadings(const PrintJob& job, Sheet& sheet) {
    return job.report ? job.report->showTitles != 0 : showRC(sheet) != 0;
}

const FontHandle* defaultFont(Sheet& sheet) {
    const pFont* font = sheet.cells.defaultFormat().getFont(sheet.cells.fonts());
    return font && font->font ? font->font : FontProvider::current().userFont(12);
}

// Paints area with its upper-left corner at paper point x, y. With area.x 200, x 72 and s 0.5,
// sheet position 260 lands at 72 + 60 * 0.5 = 102. The clip is set after the transforms, so it is
// in sheet units and keeps neighbouring cells off the page.
void paintArea(Sheet& sheet, const VRect& area, float x, float y, float s) {
    if (area.isEmpty()) return;
    dpsc->gsave();
    dpsc->translate(x, y);
    dpsc->scale(s, s);
    dpsc->translate(static_cast<float>(-area.x), static_cast<float>(-area.y));
    dpsc->rectclip(static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.width),
                   static_cast<float>(area.height));
    drawSheet(area, CellAddress::none(), CellAddress::none(), -1, -1, 0, &sheet.cells);
    dpsc->grestore();
}

// Formats the address of the column's cell in the first row and cuts the row number off its end,
// as AB1 becomes AB.
std::string columnLetters(int column) {
    char text[kAddressTextSize];
    adToStr(makeAddress(0, static_cast<std::uint32_t>(column)), text, sizeof text);
    std::string letters(text);
    while (!letters.empty() && (letters.back() < 'A' || letters.back() > 'Z')) letters.pop_back();
    return letters;
}

// The row numbers or column letters of the page's own rows or columns.
void drawHeadings(Sheet& sheet, const VRect& area, const PageFrame& f, float x0, float y0) {
    const float s = f.scale;
    const FontHandle* font = FontProvider::current().userFont(10);
    dpsc->setfont(font, 1);
    // dpsc shows the text and dpm measures it, so both need the same font or the centring goes
    // wrong.
    dpm->setFont(font);
    dpsc->setcolor(0);
    for (int pass = 0; pass < 2; ++pass) {
        const bool rows = pass == 0;
        const Size& sizes = rows ? sheet.cells.rowSizes() : sheet.cells.columnSizes();
        const double from = rows ? area.y : area.x;
        const double to = rows ? area.maxY() : area.maxX();
        dpsc->gsave();
        // Each strip shares one origin with the cells, y0 for rows and x0 for columns, and the
        // same scale; that keeps the labels in line with them.
        dpsc->translate(rows ? f.left : x0, rows ? y0 : f.top);
        dpsc->scale(s, s);
        for (int n = sizes.numOf(static_cast<std::int64_t>(from));; ++n) {
            std::int64_t start = 0;
            int size = 0;
            sizes.startAndSize(n, start, size);
            // The one unit of slack keeps a row that merely touches the area's end from getting a
            // label. The second test stops at the sheet's last row or column.
            if (static_cast<double>(start) >= to - 1.0 || n >= (rows ? sheet.cells.sheetDefaults().numRows
                                                                     : sheet.cells.sheetDefaults().numCols))
                break;
            // A row or column of no size gets no box but still counts, so the numbers after it
            // stay right.
            if (size <= 0) continue;
            const auto at = static_cast<float>(static_cast<double>(start) - from);
            const std::string label = rows ? std::to_string(n + 1) : columnLetters(n);
            const float w = dpm->getWidthOf(label.c_str());
            if (rows) {
                dpsc->framerect(0, at, kHeadingWidth, static_cast<float>(size));
                // A label 15 wide starts at (45 - 15) / 2 = 15.
                dpsc->showAt(label.c_str(), (kHeadingWidth - w) / 2, at + static_cast<float>(size) - 4);
            } else {
                dpsc->framerect(at, 0, static_cast<float>(size), kHeadingHeight);
                dpsc->showAt(label.c_str(), at + (static_cast<float>(size) - w) / 2, kHeadingHeight - 4);
            }
        }
        dpsc->grestore();
    }
}

void drawSheetPage(const PrintJob& job, const PageEntry& page, const PageFrame& f) {
    Sheet& sheet = sheetOf(job, page);
    const bool headings = showsHeadings(job, sheet);
    const float s = f.scale;
    const float hw = headings ? kHeadingWidth : 0.0f;
    const float hh = headings ? kHeadingHeight : 0.0f;
    const auto sideW = static_cast<float>(page.sideTitle.width);
    const auto topH = static_cast<float>(page.topTitle.height);
    // From the left edge come the headings, the side title, then the cells. With left 72, scale
    // 0.5 and a side title 100 wide under headings, x0 is 72 + (45 + 100) * 0.5 = 144.5.
    const float x0 = f.left + (hw + sideW) * s;
    const float y0 = f.top + (hh + topH) * s;
    // The grid setting belongs to the sheet itself, so the report's value is only lent for the
    // painting. Do not return before it is put back.
    const int oldGrid = sheet.cells.sheetDefaults().hasGrid;
    if (job.report) sheet.cells.sheetDefaults().hasGrid = job.report->showGrid;
    paintArea(sheet, page.sheetRect, x0, y0, s);
    // The top title shares x0 with the cells and the side title shares y0, so their columns and
    // rows line up. An empty title paints nothing.
    paintArea(sheet, page.topTitle, x0, f.top + hh * s, s);
    paintArea(sheet, page.sideTitle, f.left + hw * s, y0, s);
    sheet.cells.sheetDefaults().hasGrid = oldGrid;
    if (headings) drawHeadings(sheet, page.sheetRect, f, x0, y0);
}

void drawChartPage(const PrintJob& job, const PageEntry& page, const PageFrame& f) {
    if (!chartDrawer()) return;
    Sheet& sheet = *job.viewSheet;
    Graph* chart = sheet.cells.findGraph(page.chartNumber);
    if (!chart) return;
    const double w = chart->frame.width;
    const double h = chart->frame.height;
    // Dividing by the scale gives the room in the chart's own units, to compare with its frame.
    const double areaW = (f.right - f.left) / f.scale;
    const double areaH = (f.bottom - f.top) / f.scale;
    double fit = 1.0;
    // Charts are shrunk, never enlarged, with their proportions kept. A chart of 800 by 300 in an
    // area of 400 by 400 gets min(0.5, 1.33) = 0.5. The tests against 0 avoid a division by zero.
    if (w > areaW || h > areaH) fit = std::min(w > 0 ? areaW / w : 1.0, h > 0 ? areaH / h : 1.0);
    dpsc->gsave();
    dpsc->translate(f.left, f.top);
    // Clipped before scaling, while units are still paper points.
    dpsc->rectclip(0, 0, f.right - f.left, f.bottom - f.top);
    dpsc->scale(static_cast<float>(f.scale * fit), static_cast<float>(f.scale * fit));
    chartDrawer()(sheet, *chart, VRect{0, 0, w, h});
    dpsc->grestore();
}

PageCodeValues codesFor(const PrintJob& job, Sheet& sheet, int number) {
    PageCodeValues values;
    formatDate(values.date, job.when, 15);
    formatDate(values.dateTime, job.when, 33);
    values.sheetName = sheet.name.value_or("");
    values.page = number;
    values.pages = job.pages.numPages();
    return values;
}

void drawHeaderAndFooter(const PrintJob& job, Sheet& sheet, const PageFrame& f, int number) {
    const PageSetup& setup = sheet.cells.pageSetup();
    if (!setup.topText && !setup.bottomText) return;
    const FontHandle* font = defaultFont(sheet);
    dpsc->setfont(font, 1);
    dpm->setFont(font);
    dpsc->setcolor(0);
    const PageCodeValues values = codesFor(job, sheet, number);
    if (setup.topText) {
        const std::string text = expandPageCodes(*setup.topText, values);
        // Centred on the whole paper, not between the margins. A descent of 3 puts the baseline 8
        // points above the sheet area.
        dpsc->showAt(text.c_str(), (f.paperW - dpm->getWidthOf(text.c_str())) / 2, f.top - 2 * (dpm->descent + 1));
    }
    if (setup.bottomText) {
        const std::string text = expandPageCodes(*setup.bottomText, values);
        dpsc->showAt(text.c_str(), (f.paperW - dpm->getWidthOf(text.c_str())) / 2,
                     f.bottom + 1.5f * dpm->capHeight);
    }
}

// The text a tag prints on this page.
std::string tagText(const PrintJob& job, Sheet& sheet, const ReportTag& tag, int number) {
    // Where a cell tag finds no label, sheet, cell or shown value, its own text is printed
    // instead.
    switch (tag.type) {
    case kTagCellContents: {
        CellAddress first;
        CellAddress second;
        Sheet* from = &sheet;
        // Only the first 64 bytes are tried as an address; the label lookup below takes the whole
        // text.
        const std::string_view head(tag.text.data(), std::min(tag.text.size(), kAddressWindow));
        if (!isValidAddress(head, first, second, 0)) {
            std::uint16_t key = 0;
            // A label may lie on another sheet, so its key replaces the page's sheet as the
            // source.
            if (!job.mgr || !job.mgr->findLabelNamed(tag.text, first, second, key)) return tag.text;
            from = job.mgr->getSheetForKey(key);
            if (!from) return tag.text;
        }
        // For a range, only its first cell is printed.
        ACell* cell = from->cells.findCell(first);
        if (!cell) return tag.text;
        int type = 0;
        const char* shown = cell->valueToString(nullptr, type, &from->cells);
        return shown && *shown ? std::string(shown) : tag.text;
    }
    case kTagSheetName: return (job.mgr ? job.mgr->name() : std::string()) + "/" + sheet.name.value_or("");
    case kTagPageNumber: return "-" + std::to_string(number) + "-";
    case kTagPathname: return sheet.name.value_or("");
    case kTagText: return expandPageCodes(tag.text, codesFor(job, sheet, number));
    default: return tag.text;
    }
}

void drawTags(const PrintJob& job, Sheet& sheet, const PageFrame& f, int number) {
    // Text tags lie over image tags whatever their order; image tags keep
    // their place and stay blank here.
    for (const ReportTag& tag : job.report->tags) {
        if (tag.isImage()) continue;
        const std::string text = tagText(job, sheet, tag, number);
        // A tag without a font, or whose named font is not found, gets the user font at 12.
        const FontHandle* font = tag.hasFont ? FontProvider::current().fontNamed(tag.fontName, tag.fontSize)
                                             : FontProvider::current().userFont(12);
        if (!font) font = FontProvider::current().userFont(12);
        dpsc->setfont(font, 1);
        dpm->setFont(font);
        dpsc->setcolor(0);
        // Tag frames count y up from the paper's lower edge, drawing counts down. On paper 792
        // high, a tag at y 700 with height 20 has its top at 72.
        const float topY = f.paperH - (tag.y + tag.height);
        dpsc->gsave();
        // Text too long for the tag's frame is cut off, not wrapped.
        dpsc->rectclip(tag.x, topY, tag.width, tag.height);
        dpsc->showAt(text.c_str(), tag.x + 1, topY + dpm->capHeight + 2);
        dpsc->grestore();
    }
}

}  // namespace

void setChartPageDrawer(ChartPageDrawer drawer) { chartDrawer() = std::move(drawer); }

void drawPage(const PrintJob& job, int number) {
    // Numbers start at 1 while the page table starts at 0. The helpers below rely on viewSheet
    // being set, as checked here.
    if (number < 1 || number > job.pages.numPages() || !job.viewSheet) return;
    const PageEntry& page = job.pages.page(number - 1);
    const PageFrame f = frameOf(job, page);
    Sheet& sheet = sheetOf(job, page);
    if (page.hasChart) drawChartPage(job, page, f);
    else drawSheetPage(job, page, f);
    // Tags come after the sheet part so that they lie over the cells. A report print has tags in
    // place of the sheet's header and footer.
    if (job.report) drawTags(job, sheet, f, number);
    else drawHeaderAndFooter(job, sheet, f, number);
    dpsc->flush();
}

}  // namespace vorn
