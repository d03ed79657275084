/*
 * Undo and redo of a change to a range of cells work by swapping snapshots. recordRangeUndo
 * captures the cells as they stand, so it has to run before the command alters them. When its
 * record is replayed, restoreRange captures the present cells, registers a record that holds them,
 * and only then puts the old cells back, so each replay prepares the next one in the other
 * direction.
 */
#include "workbook/WorkbookMgr.h"

#include "document/CellArchive.h"
#include "document/RangeSnapshot.h"
#include "engine/Sheet.h"
#include "workbook/WorkbookListener.h"

#include <utility>

namespace vorn {

namespace {

// The record holds its own copy of the snapshot: the history may replay it
// long after the command that made it.
UndoRecord restoreRecord(WorkbookMgr* book, CellAddress start, CellAddress end, std::uint16_t key,
                         CellAddress selStart, CellAddress selEnd, int index, ByteBuffer snapshot,
                         std::string undoName, std::string redoName) {
    // The manager is captured as a plain pointer, so a record may run only while that manager
    // lives.
    return [=, snapshot = std::move(snapshot), undoName = std::move(undoName), redoName = std::move(redoName)] {
        book->restoreRange(start, end, key, selStart, selEnd, index, snapshot, undoName, redoName);
    };
}

}  // namespace

void WorkbookMgr::getCurrentRange(CellAddress& start, CellAddress& end) const {
    if (listener_ && listener_->currentSelection(start, end)) return;
    start = end = CellAddress::none();
    if (const Sheet* sheet = theSheet()) sheet->getCurrentRange(&start, &end);
}

void WorkbookMgr::restoreRange(CellAddress start, CellAddress end, std::uint16_t key, CellAddress selStart,
                               CellAddress selEnd, int index, const ByteBuffer& snapshot,
                               const std::string& undoName, const std::string& redoName) {
    Sheet* sheet = getSheetForKey(key);
    // Returning before startUndo means a sheet that is gone leaves no empty undo group behind.
    if (!sheet) return;
    CellAddress nowStart, nowEnd;
    getCurrentRange(nowStart, nowEnd);

    // This has to come before putRangeSnapshot, or the opposite record would hold the restored
    // cells.
    ByteBuffer present = takeRangeSnapshot(*sheet, start, end, kUndoPboardName2);
    undoManager_.startUndo(undoName, redoName);
    undoManager_.registerRecord(
        restoreRecord(this, start, end, key, nowStart, nowEnd, sheetIndex(), std::move(present), undoName, redoName));
    undoManager_.commitUndo();

    putRangeSnapshot(*sheet, start, end, snapshot);
    noteRedrawRange(key, start, end);
    // Records from recordRangeUndo carry -1 and leave the shown sheet alone; those registered
    // above carry sheetIndex(), so replaying one made on sheet 2 shows sheet 2 again.
    if (index >= 0) selectSheet(index);
    if (listener_) listener_->selectRange(selStart, selEnd);
    else if (Sheet* shown = theSheet()) shown->setRange(selStart, selEnd);
}

void WorkbookMgr::recordRangeUndo(Sheet& sheet, CellAddress start, CellAddress end, const std::string& undoName,
                                  const std::string& redoName) {
    CellAddress selStart, selEnd;
    getCurrentRange(selStart, selEnd);
    ByteBuffer snapshot = takeRangeSnapshot(sheet, start, end);
    undoManager_.startUndo(undoName, redoName);
    undoManager_.registerRecord(
        restoreRecord(this, start, end, sheet.sheetKey, selStart, selEnd, -1, std::move(snapshot), undoName, redoName));
    undoManager_.commitUndo();
}

}  // namespace vorn
