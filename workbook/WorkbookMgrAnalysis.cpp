/*
 * Runs regression, matrix inversion and recalculation on the sheet, the first two reading their
 * inputs and output area from the layout of the selected range. Both beep and change nothing when
 * the selection has the wrong shape. Otherwise they record undo for the output cells, compute,
 * then note those cells for redraw, even after a failure alert.
 */
#include "workbook/WorkbookMgr.h"

#include "engine/Sheet.h"
#include "engine/SystemInfo.h"
#include "workbook/WorkbookAlerts.h"

#include <algorithm>

namespace vorn {

namespace {

struct Span {
    std::uint32_t r0 = 0, c0 = 0, r1 = 0, c1 = 0;
};

// Orders the corners, so r0 <= r1 and c0 <= c1 whichever way the range was selected; on false the
// span stays untouched.
bool currentSpan(const WorkbookMgr& book, Span& span) {
    CellAddress start, end;
    book.getCurrentRange(start, end);
    if (start.isNone() || end.isNone()) return false;
    span.r0 = std::min(rowOfAddress(start), rowOfAddress(end));
    span.r1 = std::max(rowOfAddress(start), rowOfAddress(end));
    span.c0 = std::min(colOfAddress(start), colOfAddress(end));
    span.c1 = std::max(colOfAddress(start), colOfAddress(end));
    return true;
}

void reportFailure(int status) {
    if (status != 0) workbookAlert("Regression", "Bad regression");
}

}  // namespace

void WorkbookMgr::doRegression() {
    Sheet* sheet = theSheet();
    Span s;
    // At least three columns are needed: columns 2 to 5 give inputs 2-3 and 4, output 5. Adding to
    // c0 avoids unsigned wrap in c1 - 2.
    if (!sheet || !currentSpan(*this, s) || s.c1 < s.c0 + 2) return doBeep();
    const CellAddress outStart = makeAddress(s.r0, s.c1), outEnd = makeAddress(s.r1, s.c1);
    recordRangeUndo(*sheet, outStart, outEnd, "Undo Regression", "Redo Regression");
    reportFailure(sheet->doRegression(makeAddress(s.r0, s.c0), makeAddress(s.r1, s.c1 - 2),
                                      makeAddress(s.r0, s.c1 - 1), makeAddress(s.r1, s.c1 - 1), outStart, outEnd,
                                      1));
    noteRedrawRange(sheet->sheetKey, outStart, outEnd);
}

void WorkbookMgr::invertMatrix() {
    Sheet* sheet = theSheet();
    Span s;
    if (!sheet || !currentSpan(*this, s)) return doBeep();
    const std::uint32_t columns = s.c1 - s.c0 + 1, rows = s.r1 - s.r0 + 1;
    if (columns != 2 * rows) return doBeep();
    // With 3 rows and columns 4 to 9, the source ends at 6 and the inverse fills 7 to 9.
    const std::uint32_t sourceEnd = s.c1 - columns / 2;
    const CellAddress destStart = makeAddress(s.r0, sourceEnd + 1), destEnd = makeAddress(s.r1, s.c1);
    recordRangeUndo(*sheet, destStart, destEnd, "Undo Invert", "Redo Invert");
    reportFailure(sheet->doInvert(makeAddress(s.r0, s.c0), makeAddress(s.r1, sourceEnd), destStart, destEnd, 1));
    noteRedrawRange(sheet->sheetKey, destStart, destEnd);
}

void WorkbookMgr::doRecalc() {
    Sheet* sheet = theSheet();
    if (!sheet) return;
    sheet->doRecalc();
    noteRedrawAll(sheet->sheetKey);
}

void WorkbookMgr::recalcRange() {
    Sheet* sheet = theSheet();
    CellAddress start, end;
    getCurrentRange(start, end);
    if (!sheet || start.isNone() || end.isNone()) return;
    sheet->doRecalc(start, end);
    noteRedrawRange(sheet->sheetKey, start, end);
}

}  // namespace vorn
