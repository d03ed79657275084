// Setting and clearing manual page breaks. Undo puts back the very set of
// breaks the command found, so that undoing Clear Breaks over several breaks
// brings them all back and undoing Set Break leaves a break that was already
// there.
#include "reports/WorkbookMgrDoesPrint.h"

#include "engine/CellsInterface.h"
#include "engine/Sheet.h"
#include "workbook/MiscUndoManager.h"
#include "workbook/WorkbookListener.h"
#include "workbook/WorkbookMgr.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace vorn {

namespace {

// What one command covers: the sheet, the axis, the inclusive range first..last whose breaks are
// saved, and the selection to show again on undo. The sheet is held by key, not by pointer, so
// that an undo run later looks it up anew.
struct BreakSpan {
    std::uint16_t key = 0;
    int rows = 0;
    int first = 0;
    int last = 0;
    CellAddress start;
    CellAddress end;
};

Size& sizesOf(Sheet& sheet, int rows) { return rows ? sheet.cells.rowSizes() : sheet.cells.columnSizes(); }

// Gives the broken rows or columns in ascending order, both ends of the span included; first
// greater than last gives an empty list.
std::vector<int> breaksIn(Sheet& sheet, const BreakSpan& span) {
    std::vector<int> found;
    const Size& sizes = sizesOf(sheet, span.rows);
    for (int n = span.first; n <= span.last; ++n)
        if (sizes.isBroken(n)) found.push_back(n);
    return found;
}

// Declared ahead because withUndo and putBreaks call each other.
void putBreaks(WorkbookMgr& mgr, const BreakSpan& span, const std::vector<int>& breaks, const std::string& undoName,
               const std::string& redoName);

// Files the way back to what span holds now, then runs change.
template <typename Change>
void withUndo(WorkbookMgr& mgr, Sheet& sheet, const BreakSpan& span, const std::string& undoName,
              const std::string& redoName, Change change) {
    // Read before change runs, or the record would hold the new breaks. The shared pointer lets
    // copies of the record use one list.
    auto before = std::make_shared<std::vector<int>>(breaksIn(sheet, span));
    MiscUndoManager& undo = mgr.undoMgr();
    undo.startUndo(undoName, redoName);
    // Everything but mgr is captured by value, since the record outlives this call; the manager
    // must outlive the record.
    undo.registerRecord([&mgr, span, before, undoName, redoName] {
        mgr.setRange(span.start, span.end, span.key);
        if (WorkbookListener* window = mgr.listener()) window->selectRange(span.start, span.end);
        // This files a record of its own for the breaks it replaces, which serves as the way
        // forward again.
        putBreaks(mgr, span, *before, undoName, redoName);
    });
    undo.commitUndo();
    change();
}

// Makes the span hold exactly the given breaks. If rows 3 and 7 were cleared, undo first saves the
// empty set, then sets 3 and 7, and the record it filed clears them again.
void putBreaks(WorkbookMgr& mgr, const BreakSpan& span, const std::vector<int>& breaks, const std::string& undoName,
               const std::string& redoName) {
    Sheet* sheet = mgr.getSheetForKey(span.key);
    if (!sheet) return;
    withUndo(mgr, *sheet, span, undoName, redoName, [&] {
        const CellAddress from = span.rows ? makeAddress(static_cast<std::uint32_t>(span.first), 0)
                                           : makeAddress(0, static_cast<std::uint32_t>(span.first));
        const CellAddress to = span.rows ? makeAddress(static_cast<std::uint32_t>(span.last), 0)
                                         : makeAddress(0, static_cast<std::uint32_t>(span.last));
        // Clearing the whole span first removes breaks that are not in the list.
        sheet->clearPageBreaks(from, to, span.rows, 0);
        for (int n : breaks) {
            const CellAddress at = span.rows ? makeAddress(static_cast<std::uint32_t>(n), 0)
                                             : makeAddress(0, static_cast<std::uint32_t>(n));
            sheet->setPageBreak(at, span.rows, 0);
        }
        if (sheet->bridge) sheet->bridge->sheetChanged();
    });
}

// The selection of the current sheet, or false when there is none.
bool selection(WorkbookMgr& mgr, Sheet*& sheet, BreakSpan& span, int rows) {
    // The caller must not go on after false, as sheet may be null and span is not filled in. On
    // success first and last are still the caller's to set.
    sheet = mgr.theSheet();
    CellAddress s = CellAddress::none();
    CellAddress e = CellAddress::none();
    mgr.getCurrentRange(s, e);
    if (!sheet || s.isNone() || e.isNone()) return false;
    span.key = sheet->sheetKey;
    span.rows = rows ? 1 : 0;
    span.start = s;
    span.end = e;
    return true;
}

}  // namespace

void setBreaks(WorkbookMgr& mgr, int rows) {
    Sheet* sheet = nullptr;
    BreakSpan span;
    if (!selection(mgr, sheet, span, rows)) return;
    const int at = static_cast<int>(span.rows ? rowOfAddress(span.end) : colOfAddress(span.end));
    // A span of one index: for B2 to D5 with rows set, only row 5 is saved and changed.
    span.first = span.last = at;
    withUndo(mgr, *sheet, span, "Undo Set Break", "Redo Set Break",
             [&] { sheet->setPageBreak(span.end, span.rows, 1); });
}

void clearBreaks(WorkbookMgr& mgr, int rows) {
    Sheet* sheet = nullptr;
    BreakSpan span;
    if (!selection(mgr, sheet, span, rows)) return;
    const auto a = static_cast<int>(span.rows ? rowOfAddress(span.start) : colOfAddress(span.start));
    const auto b = static_cast<int>(span.rows ? rowOfAddress(span.end) : colOfAddress(span.end));
    // The corners may come in either order. Starting at row 8 and ending at row 2 must give 2..8,
    // or breaksIn would find nothing and undo would lose the breaks.
    span.first = std::min(a, b);
    span.last = std::max(a, b);
    withUndo(mgr, *sheet, span, "Undo Clear Break", "Redo Clear Break",
             [&] { sheet->clearPageBreaks(span.start, span.end, span.rows, 1); });
}

}  // namespace vorn
