// The clipboard commands on the current range: Cut, Clear and Paste file an
// undo step that puts back the area they change; Copy changes nothing. With
// a graph selected, Copy puts the graph on the pasteboard, Clear deletes it
// and Cut does both, none of them undoable.

#include "view/SheetView.h"

#include "document/CellArchive.h"
#include "document/RangePaste.h"
#include "engine/Sheet.h"
#include "workbook/GraphInspectorHook.h"
#include "workbook/WorkbookMgr.h"

namespace vorn {

namespace {

constexpr const char* kUndoCut = "Undo Cut";
constexpr const char* kRedoCut = "Redo Cut";
constexpr const char* kUndoClear = "Undo Clear";
constexpr const char* kRedoClear = "Redo Clear";
constexpr const char* kUndoPaste = "Undo Paste";
constexpr const char* kRedoPaste = "Redo Paste";

}  // namespace

void SheetView::recordRangeUndo(CellAddress start, CellAddress end, const char* undoName, const char* redoName) {
    if (wrkbookMgr && theSheet) wrkbookMgr->recordRangeUndo(*theSheet, start, end, undoName, redoName);
}

void SheetView::copy(QObject*) {
    if (!theSheet) return;
    if (selectedGraph != -1) {
        copyGraphToPasteboard(*theSheet, selectedGraph);
        return;
    }
    CellAddress start, end;
    getCurrentRange(start, end);
    copyRange(*theSheet, start, end);
}

void SheetView::cut(QObject* sender) {
    if (!theSheet) return;
    CellAddress start, end;
    if (selectedGraph != -1) {
        copy(sender);
        clear(sender);
        return;
    }
    getCurrentRange(start, end);
    recordRangeUndo(start, end, kUndoCut, kRedoCut);
    cutRange(*theSheet, start, end, 1);
    reloadCurrentCell();
    getCurrentRange(start, end);
    displayRange(start, end);
}

void SheetView::clear(QObject*) {
    if (!theSheet) return;
    CellAddress start, end;
    if (selectedGraph != -1) {
        const int number = selectedGraph;
        theSheet->clearGraph(number, 1);
        tellGraphInspectorRemoved(theSheet, number);
        selectGraphNumber(-1);
        return;
    }
    getCurrentRange(start, end);
    recordRangeUndo(start, end, kUndoClear, kRedoClear);
    theSheet->clearRange(start, end, 1);
    reloadCurrentCell();
    getCurrentRange(start, end);
    displayRange(start, end);
}

int SheetView::tryAndPaste(QObject*) {
    if (!theSheet) return 0;
    CellAddress start, end;
    getCurrentRange(start, end);
    // A paste at one cell may fill a block: the undo step keeps all of it.
    CellAddress areaEnd = end;
    pasteArea(*theSheet, start, end, nullptr, areaEnd);
    recordRangeUndo(start, areaEnd, kUndoPaste, kRedoPaste);
    const int pasted = pasteRangeFrom(*theSheet, start, end, nullptr);
    if (pasted) reloadCurrentCell();
    return pasted;
}

void SheetView::paste(QObject* sender) {
    // The paste recalculates the sheet itself when recalculation is
    // automatic.
    tryAndPaste(sender);
    update();
}

}  // namespace vorn
