/*
 * Cuts a sheet range into pages and appends them to a table whose entries are reused from job to
 * job. addRectsForRange first takes headings and title strips off the room, then works out a
 * shrink factor, and last walks a cursor cell through the range, adding one entry per step.
 * numPages_, not the vector's size, tells which entries belong to the current job.
 */
#include "reports/PageTable.h"

#include "engine/Sheet.h"
#include "engine/Size.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

constexpr int kPageStep = 64;
constexpr double kHeadingWidth = 45.0;
constexpr double kHeadingHeight = 18.0;

// A title keeps at most half the room; a strip of 4 points or less is none.
PrintTitle fitTitle(PrintTitle title, double& room, double& space) {
    if (title.cell.isNone() || title.size <= 4) return {};
    // With 100 points of room a 70-point title is cut to 50, which leaves 50 for the cells.
    if (room / 2.0 < title.size) title.size = static_cast<int>(std::round(room / 2.0));
    space += title.size;
    room -= title.size;
    return title;
}

}  // namespace

PageEntry& PageTable::addPage() {
    if (numPages_ == maxPages()) pages_.resize(pages_.size() + kPageStep);
    PageEntry& entry = pages_[static_cast<std::size_t>(numPages_++)];
    // The slot may still hold a page of an earlier job, because clear() resets the count alone.
    // The returned reference lasts until an addPage that grows the vector.
    entry = PageEntry{};
    return entry;
}

void PageTable::addChartPage(int number, const std::string& name) {
    PageEntry& entry = addPage();
    entry.hasChart = true;
    entry.chartNumber = number;
    entry.chartName = name;
}

void PageTable::addRectsForRange(Sheet& sheet, CellAddress first, CellAddress second, double width, double height,
                                 bool showRulers, PrintTitle top, PrintTitle side, bool across, int ignorePage,
                                 int sizing, Sheet* pageSheet) {
    if (first.isNone() || second.isNone()) return;
    double roomW = width;
    double roomH = height;
    double left = 0.0;
    double topSpace = 0.0;
    if (showRulers) {
        topSpace += kHeadingHeight;
        left += kHeadingWidth;
        roomH -= kHeadingHeight;
        roomW -= kHeadingWidth;
    }
    side = fitTitle(side, roomW, left);
    top = fitTitle(top, roomH, topSpace);

    Cells& cells = sheet.cells;
    cells.getMaxRange(first, second, 1);
    double k = 1.0;
    if (sizing == 1 || sizing == 2) {
        VRect area;
        sheet.getRectForRange(&area, first, second);
        const double w = area.width + 1.0;
        const double h = area.height + 1.0;
        const bool shrink = sizing == 1 ? w > roomW : (w > roomW || h > roomH);
        if (shrink) {
            // Headings and titles shrink with the cells, so they count in the divisor. For sizing
            // 1, width 500, no headings or titles and w 990, k is 500 / 1000 = 0.5 and the room
            // becomes 1000.
            k = width / (w + left + 10.0);
            // The smaller factor wins, so both directions fit even when just one was too large.
            if (sizing == 2) k = std::min(k, height / (h + topSpace + 10.0));
            roomW = width / k - left;
            roomH = height / k - topSpace;
        }
    }
    // A room too small for one point still cuts one row and column a page.
    const VRect room{0.0, 0.0, std::max(roomW, 1.0), std::max(roomH, 1.0)};

    std::int64_t topY = 0;
    std::int64_t sideX = 0;
    int unused = 0;
    if (!top.cell.isNone()) cells.rowSizes().startAndSize(static_cast<int>(rowOfAddress(top.cell)), topY, unused);
    if (!side.cell.isNone())
        cells.columnSizes().startAndSize(static_cast<int>(colOfAddress(side.cell)), sideX, unused);

    CellAddress next = first;
    // slopRangeIntoRect has to move next on and finally set it to no cell, as nothing else ends
    // this loop.
    while (!next.isNone()) {
        PageEntry& entry = addPage();
        entry.scale = k;
        entry.sheet = pageSheet;
        cells.slopRangeIntoRect(first, second, next, room, entry.sheetRect, across ? 1 : 0, ignorePage);
        // The top strip follows the page's columns but keeps its own rows; the side strip does the
        // reverse.
        if (!top.cell.isNone())
            entry.topTitle = {entry.sheetRect.x, static_cast<double>(topY), entry.sheetRect.width,
                              static_cast<double>(top.size)};
        if (!side.cell.isNone())
            entry.sideTitle = {static_cast<double>(sideX), entry.sheetRect.y, static_cast<double>(side.size),
                               entry.sheetRect.height};
    }
}

// 20 becomes 16; 8 becomes 4 and 3 stays 3, and fitTitle drops both of these.
PrintTitle frozenTitle(CellAddress cell, int size) {
    if (cell.isNone() || size <= 0) return {};
    return {cell, size > 4 ? size - 4 : size};
}

}  // namespace vorn
