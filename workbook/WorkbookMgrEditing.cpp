// The editing commands on the selection: paste special, copy right and
// down, insert and delete, the clear commands and case conversion. Each
// undoable one files its undo before it changes anything.
#include "workbook/WorkbookMgr.h"

#include "document/CellArchive.h"
#include "document/RangePaste.h"
#include "document/RangeSnapshot.h"
#include "engine/AddressMoves.h"
#include "engine/LostReferences.h"
#include "engine/Sheet.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Pasteboard.h"
#include "workbook/FileUndoGroup.h"
#include "workbook/WorkbookListener.h"

#include <memory>
#include <string>
#include <utility>

namespace vorn {

namespace {

// Carries out editing commands on the current sheet's selection, with undo built in two ways.
// Commands that change cells in place snapshot the range first and put that back. Inserting and
// deleting move cells instead, so each files the other as its reverse, together with steps that
// reselect the range and give back references the move destroyed. The selection is sorted before
// use, and the undo is filed before the cells change, because a snapshot must hold the old
// contents. Afterwards the listener or the redraw notes bring the display up to date.
CellAddress at(std::int64_t row, std::int64_t col) {
    return makeAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col));
}

// Whole columns (rows) are selected when the selection covers every row
// (column) the sheet has.
bool spansAllRows(Sheet& sheet, CellAddress s, CellAddress e) {
    return rowOfAddress(e) - rowOfAddress(s) >= static_cast<std::int64_t>(sheet.getGlobalFormat()->numRows) - 1;
}
bool spansAllColumns(Sheet& sheet, CellAddress s, CellAddress e) {
    return colOfAddress(e) - colOfAddress(s) >= static_cast<std::int64_t>(sheet.getGlobalFormat()->numCols) - 1;
}

}  // namespace

// Rows are tested first, so a selection that covers the entire sheet counts as columns. Anything
// that spans neither way is a block, for which only the cells beside it move.
WorkbookMgr::StructureKind WorkbookMgr::structureKindOf(Sheet& sheet, CellAddress s, CellAddress e) {
    if (spansAllRows(sheet, s, e)) return StructureKind::kColumns;
    return spansAllColumns(sheet, s, e) ? StructureKind::kRows : StructureKind::kBlock;
}

// Callers rely on start not lying after end: they compute widths as end minus start plus 1 and
// take the first row or column from start.
void WorkbookMgr::sortedSelection(CellAddress& start, CellAddress& end) const {
    getCurrentRange(start, end);
    start = plainAddress(start);
    end = plainAddress(end);
    vorn::sortRange(start, end);
}

// Call this before changing the range, as the snapshot is taken here and not when the undo runs.
// The record keeps the sheet's key and index rather than the reference it was given.
void WorkbookMgr::fileRangeUndo(Sheet& sheet, CellAddress start, CellAddress end, const std::string& undoName,
                                const std::string& redoName) {
    ByteBuffer snapshot = takeRangeSnapshot(sheet, start, end);
    const std::uint16_t key = sheet.sheetKey;
    const int index = sheetIndex();
    fileUndoGroup(undoManager_, undoName, redoName,
                  [this, start, end, key, index, snapshot = std::move(snapshot), undoName, redoName] {
                      restoreRange(start, end, key, start, end, index, snapshot, undoName, redoName);
                  });
}

// Sets the range on both the sheet and the listener so that they agree. Insert and delete file it
// as the first step of their undo.
void WorkbookMgr::selectWithCell(CellAddress start, CellAddress end, CellAddress cell) {
    if (Sheet* sheet = theSheet()) {
        sheet->setRange(start, end);
        sheet->setCellAddress(cell);
    }
    if (listener_) listener_->setRange(start, end, cell, 1);
}

// The snapshot is pasted into whatever is selected now, so the right range must be selected
// beforehand. The delete undo does that with selectWithCell in an earlier step.
void WorkbookMgr::restoreRange(const ByteBuffer& snapshot) {
    Sheet* sheet = theSheet();
    if (!sheet) return;
    CellAddress start, end;
    sortedSelection(start, end);
    Pasteboard& board = Pasteboard::named(kUndoPboardName);
    board.declareTypes({TbCellPboardType});
    board.setData(snapshot, TbCellPboardType);
    pasteRangeFrom(*sheet, start, end, &board);
    board.releaseGlobally();
    noteRedrawRange(sheet->sheetKey, start, end);
}

void WorkbookMgr::pasteValue() {
    Sheet* sheet = theSheet();
    if (!sheet) return;
    CellAddress start, end;
    sortedSelection(start, end);
    fileRangeUndo(*sheet, start, end, "Undo Paste Value", "Redo Paste Value");
    pasteValueRange(*sheet, start, end);
    if (listener_) listener_->reloadCurrentCell();
}

void WorkbookMgr::pasteAdd(int operation) {
    Sheet* sheet = theSheet();
    if (!sheet) return;
    CellAddress start, end;
    sortedSelection(start, end);
    fileRangeUndo(*sheet, start, end, "Undo Paste Math", "Redo Paste Math");
    pasteAddRange(*sheet, start, end, operation);
    if (listener_) listener_->reloadCurrentCell();
}

void WorkbookMgr::pasteFormat() {
    Sheet* sheet = theSheet();
    if (!sheet) return;
    CellAddress start, end;
    sortedSelection(start, end);
    pasteFormatRange(*sheet, start, end);
}

void WorkbookMgr::copyRight() { copyAcross(true); }
void WorkbookMgr::copyDown() { copyAcross(false); }

void WorkbookMgr::copyAcross(bool right) {
    Sheet* sheet = theSheet();
    if (!sheet) return;
    CellAddress s, e;
    sortedSelection(s, e);
    // Copying right needs at least two columns and copying down at least two rows; otherwise there
    // is no destination, and only the current cell is reloaded.
    const bool single = right ? colOfAddress(s) == colOfAddress(e) : rowOfAddress(s) == rowOfAddress(e);
    if (!single) {
        // For a copy right over rows 2 to 5 and columns 3 to 6, the source is column 3 and the
        // destination is columns 4 to 6, both in rows 2 to 5. Only the destination is snapshotted,
        // since the source does not change.
        const CellAddress destination =
            right ? at(rowOfAddress(s), colOfAddress(s) + 1) : at(rowOfAddress(s) + 1, colOfAddress(s));
        const CellAddress sourceEnd = right ? at(rowOfAddress(e), colOfAddress(s)) : at(rowOfAddress(s), colOfAddress(e));
        if (right) fileRangeUndo(*sheet, destination, e, "Undo Copy Right", "Redo Copy Right");
        else fileRangeUndo(*sheet, destination, e, "Undo Copy Down", "Redo Copy Down");
        Pasteboard& board = Pasteboard::named(kUndoPboardName);
        copyRangeToBoard(*sheet, s, sourceEnd, &board, {TbCellPboardType});
        pasteRangeFrom(*sheet, destination, e, &board);
        board.releaseGlobally();
        noteRedrawRange(sheet->sheetKey, destination, e);
    }
    if (listener_) listener_->reloadCurrentCell();
}

void WorkbookMgr::insertCells() {
    Sheet* sheet = theSheet();
    if (!sheet) return;
    CellAddress s, e;
    sortedSelection(s, e);
    insertCellsAs(s, e, structureKindOf(*sheet, s, e));
}

// The kind is passed in rather than worked out again, because a reverse step runs on a sheet whose
// totals have changed. If deleting rows 2 to 3 of a 4-row sheet leaves numRows at 2, those rows
// would then pass spansAllRows, and the undo would insert columns.
void WorkbookMgr::insertCellsAs(CellAddress s, CellAddress e, StructureKind kind) {
    Sheet* sheet = theSheet();
    if (!sheet) return;
    const bool columns = kind == StructureKind::kColumns;
    const bool rows = kind == StructureKind::kRows;
    // Nothing can move past the last column (row): the cells there would be
    // lost, and the undo, a delete, could not bring them back.
    const std::int64_t next = rows ? rowOfAddress(e) + 1 : colOfAddress(e) + 1;
    if (next > maxCoord) {
        Environment::shared().beep();
        return;
    }
    // Shared because the undo is filed while this is still empty; moveRange fills it afterwards,
    // and the undo step reads the same object.
    auto lost = std::make_shared<LostReferences>();
    fileUndoGroup(undoManager_, "Undo Insert", "Redo Insert", [this, s, e] { selectWithCell(s, e, s); },
                  [this, s, e, kind] { deleteCellsAs(s, e, kind); }, giveBackRecord(*sheet, lost));
    const CellAddress far = at(maxCoord, maxCoord);
    if (columns) {
        sheet->moveRange(s, far, at(rowOfAddress(s), next), far, lost.get());
        sheet->shiftTotalColumns(static_cast<int>(colOfAddress(e) - colOfAddress(s) + 1));
    } else if (rows) {
        sheet->moveRange(s, far, at(next, colOfAddress(s)), far, lost.get());
        sheet->shiftTotalRows(static_cast<int>(rowOfAddress(e) - rowOfAddress(s) + 1));
    } else {
        // Only the selected rows shift. For rows 2 to 4 and columns 3 to 5, next is 6, so the
        // cells from column 3 on move to start at column 6, and the sheet's totals stay as they
        // are.
        sheet->moveRange(s, at(rowOfAddress(e), maxCoord), at(rowOfAddress(s), next), at(rowOfAddress(e), maxCoord),
                         lost.get());
    }
    finishStructureChange(*sheet, columns || rows);
}

void WorkbookMgr::deleteCells() {
    Sheet* sheet = theSheet();
    if (!sheet) return;
    CellAddress s, e;
    sortedSelection(s, e);
    deleteCellsAs(s, e, structureKindOf(*sheet, s, e));
}

void WorkbookMgr::deleteCellsAs(CellAddress s, CellAddress e, StructureKind kind) {
    Sheet* sheet = theSheet();
    // A protected sheet is refused before the undo is filed, so a refused delete leaves nothing to
    // undo.
    if (!sheet || sheet->isProtected()) return;
    ByteBuffer snapshot = takeRangeSnapshot(*sheet, s, e);
    auto lost = std::make_shared<LostReferences>();
    // The order of these steps matters: select the range, open the gap again, paste the deleted
    // cells into the selection, then give back lost references. Pasting before the insert would
    // put the cells where the insert then moves them away.
    fileUndoGroup(undoManager_, "Undo Delete", "Redo Delete", [this, s, e] { selectWithCell(s, e, s); },
                  [this, s, e, kind] { insertCellsAs(s, e, kind); },
                  [this, snapshot = std::move(snapshot)] { restoreRange(snapshot); }, giveBackRecord(*sheet, lost));
    const bool columns = kind == StructureKind::kColumns;
    const bool rows = kind == StructureKind::kRows;
    const std::int64_t next = rows ? rowOfAddress(e) + 1 : colOfAddress(e) + 1;
    // The range reaches the last possible column or row, so nothing lies beyond it to move in. The
    // cells are cleared in place and the totals are left alone.
    if (next > maxCoord) {
        sheet->clearRange(s, e, 0);
        finishStructureChange(*sheet, false);
        return;
    }
    const CellAddress far = at(maxCoord, maxCoord);
    if (columns) {
        // The source starts just past the deleted columns and the destination at their first.
        // Deleting columns 3 to 4 moves column 5 onto column 3 and lowers the total by 2.
        sheet->moveRange(at(rowOfAddress(s), next), far, s, at(maxCoord, colOfAddress(e)), lost.get());
        sheet->shiftTotalColumns(-static_cast<int>(colOfAddress(e) - colOfAddress(s) + 1));
    } else if (rows) {
        sheet->moveRange(at(next, colOfAddress(s)), far, s, at(rowOfAddress(e), maxCoord), lost.get());
        sheet->shiftTotalRows(-static_cast<int>(rowOfAddress(e) - rowOfAddress(s) + 1));
    } else {
        sheet->moveRange(at(rowOfAddress(s), next), at(rowOfAddress(e), maxCoord), s, e, lost.get());
    }
    finishStructureChange(*sheet, columns || rows);
}

UndoRecord WorkbookMgr::giveBackRecord(Sheet& sheet, std::shared_ptr<LostReferences> lost) {
    // Runs last in its group, once the reverse command moved the cells back
    // and the destroyed ones were put back.
    return [this, key = sheet.sheetKey, lost = std::move(lost)] {
        // Looked up by key when the undo runs; if no sheet has that key any more, the step does
        // nothing.
        Sheet* moved = getSheetForKey(key);
        if (!moved) return;
        moved->cells.restoreLostReferences(*lost);
        if (moved->getGlobalFormat()->autoRecalc) moved->doRecalc();
        if (listener_) listener_->reloadCurrentCell();
        noteRedrawAll(key);
    };
}

void WorkbookMgr::finishStructureChange(Sheet& sheet, bool wholeLines) {
    if (listener_) listener_->reloadCurrentCell();
    // Text spill depends on the neighbours, and whole lines move them all.
    if (wholeLines) sheet.cells.resetBleed();
    noteRedrawAll(sheet.sheetKey);
}

// An unknown command returns without filing an undo. Cases that break go on to reload the current
// cell, and those that return skip it.
void WorkbookMgr::clearCommand(int which) {
    Sheet* sheet = theSheet();
    if (!sheet) return;
    CellAddress s, e;
    sortedSelection(s, e);
    switch (which) {
    case kClearFormat:
        fileRangeUndo(*sheet, s, e, "Undo Clear Numeric", "Redo Clear Numeric");
        sheet->clearFormatRange(s, e);
        return;
    case kClearData:
        fileRangeUndo(*sheet, s, e, "Undo Clear Data", "Redo Clear Data");
        sheet->clearDataRange(s, e);
        break;
    case kClearNumericInput:
        fileRangeUndo(*sheet, s, e, "Undo Clear Numeric", "Redo Clear Numeric");
        sheet->clearNumericInputRange(s, e);
        break;
    case kClearStringInput:
        fileRangeUndo(*sheet, s, e, "Undo Clear String", "Redo Clear String");
        sheet->clearStringInputRange(s, e);
        break;
    case kClearFormulaValues:
        fileRangeUndo(*sheet, s, e, "Undo Clear Formula", "Redo Clear Formula");
        sheet->clearFormulaValuesRange(s, e);
        return;
    default:
        return;
    }
    if (listener_) listener_->reloadCurrentCell();
}

void WorkbookMgr::convertCase(int mode) {
    Sheet* sheet = theSheet();
    if (!sheet) return;
    CellAddress s, e;
    sortedSelection(s, e);
    fileRangeUndo(*sheet, s, e, "Undo Convert Case", "Redo Convert Case");
    sheet->cells.convertCase(s, e, mode);
    // Formulas may read the converted text, so the recalculation comes before the redraw is noted;
    // it is left out when automatic recalculation is off.
    if (sheet->getGlobalFormat()->autoRecalc) sheet->doRecalc();
    sheet->setChanged(1);
    noteRedrawRange(sheet->sheetKey, s, e);
    if (listener_) listener_->reloadCurrentCell();
}

}  // namespace vorn
