/*
 * Works out which cells a chart reads, how they form its data matrix, and how its ranges follow
 * changes to the sheet. The data range comes first in the matrix, and extra ranges are added as
 * further columns or rows depending on the renderer's orientation, so orientation has to be set
 * before the size is computed. Title ranges move and count as cells read, but take no part in the
 * matrix. After ranges shift or grow they are sorted, the matrix is sized again and the cached
 * picture dropped, in that order.
 */
#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "engine/ACell.h"
#include "engine/CellWalk.h"
#include "engine/CellsInterface.h"
#include "engine/Graph.h"
#include "engine/ReferenceTextUnicode.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace vorn {

namespace {

// Both corners count, so rows 3 to 7 make 5. The corners must be sorted first; otherwise the
// result can be zero or negative.
int rowCount(CellAddress s, CellAddress e) {
    return static_cast<int>(rowOfAddress(e)) - static_cast<int>(rowOfAddress(s)) + 1;
}
int colCount(CellAddress s, CellAddress e) {
    return static_cast<int>(colOfAddress(e)) - static_cast<int>(colOfAddress(s)) + 1;
}

// Looks in the graph's own store; an absent cell counts as no string.
bool holdsString(Cells* cells, std::uint32_t row, std::uint32_t col) {
    if (!cells) return false;
    const ACell* cell = cells->findCell(makeAddress(row, col));
    return cell && cell->getValueType() == kValueString;
}

// The series direction of the high-low charts (n values per category).
int highLowOrientation(int dataRows, int dataCols, int n) {
    // With n = 3, a block of 3 rows by 10 columns gives 1 and one of 10 by 3 gives 0. When both or
    // neither side equals n, having at least n rows gives 1.
    if (dataRows == n && dataCols != n) return 1;
    if (dataRows != n && dataCols == n) return 0;
    return n <= dataRows ? 1 : 0;
}

}  // namespace

void Graph::setTypeAndRange(int chartType, CellAddress start, CellAddress end) {
    // Label detection reads from the top left cell, so the corners must be in order before r0 and
    // c0 are taken.
    sortRange(start, end);
    dataStart = start;
    dataEnd = end;
    type = chartType;
    const std::uint32_t r0 = rowOfAddress(start), c0 = colOfAddress(start);
    const int nr = rowCount(start, end), nc = colCount(start, end);
    // The second cell of the row or column is tested where there is one, as the shared corner cell
    // belongs to both label strips. For B2:D5 that is C2 for the label row and B3 for the label
    // column. A side of length 1 gets no labels, so at least one row and column of data remains.
    topRowLabels = nr >= 2 && holdsString(cells, r0, nc >= 2 ? c0 + 1 : c0) ? 1 : 0;
    leftColumnLabels = nc >= 2 && holdsString(cells, nr >= 2 ? r0 + 1 : r0, c0) ? 1 : 0;
    int orientation;
    // These leave out the labels; the high-low and XY cases use them, while the others compare the
    // whole range.
    const int dataRows = nr - topRowLabels, dataCols = nc - leftColumnLabels;
    switch (chartType) {
    case kGraphScatter:
    case kGraphArea: orientation = nr > nc ? 1 : 0; break;
    case kGraphPie:
        orientation = nc <= nr ? 1 : 0;
        if (chart) chart->setYLabelRot(0.0);
        break;
    case kGraphHighLowClose: orientation = highLowOrientation(dataRows, dataCols, 3); break;
    case kGraphHighLow: orientation = highLowOrientation(dataRows, dataCols, 2); break;
    case kGraphXY:
        // An even count on one side alone decides: 4 rows by 3 columns gives 0, 3 by 4 gives 1.
        // Otherwise 1 is chosen when there are fewer columns than rows.
        if (dataRows % 2 == 0 && dataCols % 2 != 0)
            orientation = 0;
        else if (dataRows % 2 != 0 && dataCols % 2 == 0)
            orientation = 1;
        else
            orientation = dataCols < dataRows ? 1 : 0;
        break;
    // This is the reverse of the scatter and area test: 5 rows by 3 columns gives 0 here and 1
    // there.
    default: orientation = nc > nr ? 1 : 0; break;
    }
    // Must come before setChartSize, which reads the orientation back from the renderer to decide
    // where extra ranges go.
    if (chart) chart->setOrientation(orientation);
    setChartSize();
}

void chartSheetLimits(const Cells* own, std::uint16_t key, std::int64_t& rows, std::int64_t& cols) {
    const Cells* store = nullptr;
    if (own && own->bridge()) store = own->bridge()->getCellsForKey(key);
    if (!store && own && own->sheetKey() == key) store = own;
    // The sum is made in 64 bits, so it cannot overflow whatever the width of maxCoord.
    rows = store ? store->sheetDefaults().numRows : std::int64_t{maxCoord} + 1;
    cols = store ? store->sheetDefaults().numCols : std::int64_t{maxCoord} + 1;
}

bool clampChartRange(const Cells* own, CellAddress& start, CellAddress& end, std::uint16_t key) {
    if (start.isNone() || end.isNone()) return false;
    std::int64_t rows = 0, cols = 0;
    chartSheetLimits(own, key, rows, cols);
    // Taking at least 1 gives a sheet without rows the last row 0; a plain rows - 1 would wrap to
    // a huge unsigned number and clamp nothing.
    const auto lastRow = static_cast<std::uint32_t>(std::max<std::int64_t>(rows, 1) - 1);
    const auto lastCol = static_cast<std::uint32_t>(std::max<std::int64_t>(cols, 1) - 1);
    bool clamped = false;
    for (CellAddress* corner : {&start, &end}) {
        // Each corner is clamped by itself. On a sheet of 20 rows, a range over rows 25 to 30
        // (counted from 0) ends with both corners on row 19.
        const std::uint32_t row = std::min(rowOfAddress(*corner), lastRow), col = std::min(colOfAddress(*corner), lastCol);
        // A corner already on the sheet is left untouched, so its address is not rebuilt as a
        // plain one.
        if (row == rowOfAddress(*corner) && col == colOfAddress(*corner)) continue;
        *corner = makeAddress(row, col);
        clamped = true;
    }
    return clamped;
}

std::string chartRangeOutsideSheet(const Cells* own, CellAddress start, CellAddress end, std::uint16_t key) {
    if (start.isNone() || end.isNone()) return {};
    std::int64_t rowLimit = 0, colLimit = 0;
    chartSheetLimits(own, key, rowLimit, colLimit);
    // Taking the larger of both corners lets an unsorted range be checked too.
    const std::int64_t lastRow = std::max(rowOfAddress(start), rowOfAddress(end));
    const std::int64_t lastCol = std::max(colOfAddress(start), colOfAddress(end));
    // Coordinates count from 0, so with 20 rows the row 19 passes and 20 does not.
    if (lastRow < rowLimit && lastCol < colLimit) return {};
    return "the range " + rangeToNSStr(plainAddress(start), plainAddress(end)) + " reaches past the sheet, which has " +
           std::to_string(rowLimit) + " rows and " + std::to_string(colLimit) + " columns";
}

// Title ranges are left out because the matrix size does not depend on them.
std::string Graph::rangesOutsideSheets() const {
    if (std::string why = rangeOutsideSheet(dataStart, dataEnd, dataSheet); !why.empty()) return why;
    for (std::size_t i = 0; i < kGraphExtraRanges; ++i)
        if (std::string why = rangeOutsideSheet(extraStart[i], extraEnd[i], extraSheet[i]); !why.empty()) return why;
    return {};
}

bool Graph::clampRangesToSheets() {
    bool clamped = clampChartRange(cells, dataStart, dataEnd, dataSheet);
    // The call stands before the || so that each range is clamped even after an earlier one has
    // changed.
    for (std::size_t i = 0; i < kGraphExtraRanges; ++i)
        clamped = clampChartRange(cells, extraStart[i], extraEnd[i], extraSheet[i]) || clamped;
    return clamped;
}

// Besides returning the size, this sorts the stored ranges and records in extraFirst and extraLast
// where each extra range lies in the matrix. A 10 by 3 data range with orientation 1 and an extra
// range two columns wide gives that extra the columns 3 to 4 and a total of 10 by 5. Without a
// data range the size is 0 by 0.
void Graph::getChartSize(int& rows, int& cols) {
    rows = cols = 0;
    if (dataStart.isNone() || dataEnd.isNone()) return;
    sortRange(dataStart, dataEnd);
    // Summed wide: seven ranges of a large sheet add up past an int.
    std::int64_t wideRows = rowCount(dataStart, dataEnd);
    std::int64_t wideCols = colCount(dataStart, dataEnd);
    constexpr std::int64_t kMost = std::numeric_limits<int>::max();
    const int orientation = addRangeAt();
    for (std::size_t i = 0; i < kGraphExtraRanges; ++i) {
        if (extraStart[i].isNone() || extraEnd[i].isNone()) continue;
        sortRange(extraStart[i], extraEnd[i]);
        // Only the side that extra ranges are added to grows; the other keeps the data range's
        // count, even if an extra range is longer.
        std::int64_t& grown = orientation ? wideCols : wideRows;
        extraFirst[i] = static_cast<int>(std::min(grown, kMost));
        grown += orientation ? colCount(extraStart[i], extraEnd[i]) : rowCount(extraStart[i], extraEnd[i]);
        extraLast[i] = static_cast<int>(std::min(grown - 1, kMost));
    }
    rows = static_cast<int>(std::min(wideRows, kMost));
    cols = static_cast<int>(std::min(wideCols, kMost));
}

void Graph::setChartSize() {
    int rows, cols;
    getChartSize(rows, cols);
    if (chart) chart->setSize(rows, cols);
}

// Returns 1 when extra ranges become columns, 0 when they become rows. Without a renderer it is 0.
int Graph::addRangeAt() const { return chart && chart->orientation() != 0 ? 1 : 0; }

void Graph::setTopTitleRange(CellAddress start, CellAddress end, std::uint16_t sheet) {
    // A title given as text gives way to the range set here.
    topTitleText.reset();
    topTitleStart = start;
    topTitleEnd = end;
    topTitleSheet = sheet;
}

void Graph::setSideTitleRange(CellAddress start, CellAddress end, std::uint16_t sheet) {
    sideTitleText.reset();
    sideTitleStart = start;
    sideTitleEnd = end;
    sideTitleSheet = sheet;
}

namespace {

// Points at the graph's own corners, so a callback changes them in place; the key is a copy. The
// pointers hold only while the graph stays where it is.
struct RangeRef {
    CellAddress* start;
    CellAddress* end;
    std::uint16_t key;
};

// offsetInRangeBy, growRange and sortAll reach ranges through this list, so a new kind of range
// must be added here. readsCellsIn and cellsDigest name the ranges themselves and need the same
// addition.
template <class Each>
void forEachRange(Graph& g, Each each) {
    each(RangeRef{&g.dataStart, &g.dataEnd, g.dataSheet});
    each(RangeRef{&g.topTitleStart, &g.topTitleEnd, g.topTitleSheet});
    each(RangeRef{&g.sideTitleStart, &g.sideTitleEnd, g.sideTitleSheet});
    for (std::size_t i = 0; i < kGraphExtraRanges; ++i) each(RangeRef{&g.extraStart[i], &g.extraEnd[i], g.extraSheet[i]});
}

// A range with a missing corner is skipped, as there is nothing to put in order.
void sortAll(Graph& g) {
    forEachRange(g, [](RangeRef r) {
        if (!r.start->isNone() && !r.end->isNone()) sortRange(*r.start, *r.end);
    });
}

}  // namespace

// Corners move one by one, so a range partly inside the block stretches or shrinks. If rows 5 to
// 20 move down by 3, a range over rows 2 to 10 becomes 2 to 13.
void Graph::offsetInRangeBy(CellAddress s1, CellAddress s2, std::uint16_t key, int dr, int dc) {
    bool moved = false;
    forEachRange(*this, [&](RangeRef r) {
        if (r.key != key) return;
        for (CellAddress* corner : {r.start, r.end}) {
            if (corner->isNone() || !cellInRange(*corner, s1, s2)) continue;
            *corner = offsetAllAddress(*corner, dr, dc);
            moved = true;
        }
    });
    // With nothing moved, the matrix and the cached picture are still good and are kept.
    if (!moved) return;
    // One corner may have passed the other, and the size needs them in order.
    sortAll(*this);
    setChartSize();
    uncache();
}

void Graph::growRange(CellAddress start, CellAddress end, std::uint16_t key) {
    bool grown = false;
    forEachRange(*this, [&](RangeRef r) {
        if (r.key != key || r.start->isNone() || r.end->isNone()) return;
        // Rows must match exactly, corner by corner, so start has to be the top corner. With
        // start..end on rows 1 to 5, a range over rows 1 to 5 becomes 1 to 6, while one over rows
        // 2 to 5 stays.
        if (rowOfAddress(*r.start) != rowOfAddress(start) || rowOfAddress(*r.end) != rowOfAddress(end)) return;
        if (colOfAddress(*r.start) < colOfAddress(start) || colOfAddress(*r.end) > colOfAddress(end)) return;
        *r.end = offsetAllAddress(*r.end, 1, 0);
        grown = true;
    });
    if (!grown) return;
    sortAll(*this);
    setChartSize();
    uncache();
}

namespace {

bool overlaps(CellAddress a1, CellAddress a2, CellAddress b1, CellAddress b2) {
    if (a1.isNone() || a2.isNone() || b1.isNone() || b2.isNone()) return false;
    const auto inside = [](std::uint32_t x1, std::uint32_t x2, std::uint32_t y1, std::uint32_t y2) {
        // Two spans meet when the later beginning is not past the earlier end. Spans 2 to 5 and 4
        // to 9 give 4 <= 5 and share cells; 2 to 3 and 4 to 9 give 4 <= 3 and do not.
        return std::max(std::min(x1, x2), std::min(y1, y2)) <= std::min(std::max(x1, x2), std::max(y1, y2));
    };
    return inside(rowOfAddress(a1), rowOfAddress(a2), rowOfAddress(b1), rowOfAddress(b2)) &&
           inside(colOfAddress(a1), colOfAddress(a2), colOfAddress(b1), colOfAddress(b2));
}

}  // namespace

// The sheet key is compared first, since equal addresses on different sheets are different cells.
bool Graph::readsCellsIn(std::uint16_t key, CellAddress start, CellAddress end) const {
    if (dataSheet == key && overlaps(dataStart, dataEnd, start, end)) return true;
    for (std::size_t i = 0; i < kGraphExtraRanges; ++i)
        if (extraSheet[i] == key && overlaps(extraStart[i], extraEnd[i], start, end)) return true;
    if (topTitleSheet == key && overlaps(topTitleStart, topTitleEnd, start, end)) return true;
    return sideTitleSheet == key && overlaps(sideTitleStart, sideTitleEnd, start, end);
}

namespace {

constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Each byte is folded in by xor and then multiplied, so the result depends on the order of the
// bytes as well as on their values.
void mix(std::uint64_t& h, const void* bytes, std::size_t length) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < length; ++i) h = (h ^ p[i]) * kFnvPrime;
}

// Hashes the raw bytes, so T should be a plain value without padding, whose bytes could differ
// between equal values.
template <class T>
void mixValue(std::uint64_t& h, const T& value) {
    mix(h, &value, sizeof value);
}

void mixRange(std::uint64_t& h, const Graph& graph, CellAddress start, CellAddress end, std::uint16_t key) {
    if (!graph.cells || start.isNone() || end.isNone()) return;
    CellWalk walk;
    graph.cells->walkRange(start, end, key, walk);
    for (ACell* cell = walk.current(); cell; cell = walk.next()) {
        // With the address mixed in, a value that moves to another cell changes the digest even if
        // the values met on the walk stay the same.
        mixValue(h, cell->address.bits);
        mixValue(h, cell->getValueType());
        mixValue(h, cell->valueNumber());
        mixValue(h, cell->valueError());
        // The closing zero byte is included to mark where the text ends; a cell without text adds
        // nothing here.
        if (const char* text = cell->getValueString()) mix(h, text, std::strlen(text) + 1);
    }
}

}  // namespace

std::uint64_t Graph::cellsDigest() const {
    // One running hash passes through the ranges in a fixed order. Digests are comparable only
    // while that order and the fields mixed per cell stay the same.
    std::uint64_t h = kFnvOffset;
    mixRange(h, *this, dataStart, dataEnd, dataSheet);
    for (std::size_t i = 0; i < kGraphExtraRanges; ++i) mixRange(h, *this, extraStart[i], extraEnd[i], extraSheet[i]);
    mixRange(h, *this, topTitleStart, topTitleEnd, topTitleSheet);
    mixRange(h, *this, sideTitleStart, sideTitleEnd, sideTitleSheet);
    return h;
}

}  // namespace vorn
