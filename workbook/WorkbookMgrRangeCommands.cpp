// The range commands that write new cells from old ones: sort, smart
// formula, label table, fill with the current cell, smart fill and label
// ranges. Each files its undo before it runs, so undoing a command that
// changed nothing puts back the unchanged block.
#include "workbook/WorkbookMgr.h"

#include "document/CellArchive.h"
#include "document/RangePaste.h"
#include "engine/AddressMoves.h"
#include "engine/Sheet.h"
#include "platform/foundation/Pasteboard.h"
#include "workbook/SortPanel.h"
#include "workbook/WorkbookListener.h"
#include "workbook/WorkbookPanels.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

namespace {

bool singleCell(CellAddress start, CellAddress end) { return plainAddress(start) == plainAddress(end); }

// Gives the undo and redo names for a direction from 0 to 3, so 2 gives "Undo Label Left" and
// "Redo Label Left". Any other direction gives nothing, and the callers then file no undo.
std::optional<std::pair<std::string, std::string>> labelRangeNames(int direction) {
    static const char* const kinds[] = {"Right", "Down", "Left", "Up"};
    if (direction < 0 || direction > 3) return std::nullopt;
    const std::string kind = kinds[direction];
    return std::make_pair("Undo Label " + kind, "Redo Label " + kind);
}

}  // namespace

void WorkbookMgr::sortRange() {
    Sheet* sheet = theSheet();
    if (!sheet) return;
    CellAddress start, end;
    getCurrentRange(start, end);
    recordRangeUndo(*sheet, start, end, "Undo Sort Range", "Redo Sort Range");
    // One cell has nothing to sort, so the panel is not opened.
    if (singleCell(start, end)) return;
    SortPanel* panel = vorn::sortPanel();
    // With no panel registered the answer is empty, which is treated like a cancelled panel.
    const std::optional<SortRequest> answer = panel ? panel->sortPanel(*sheet, start, end) : std::nullopt;
    if (!answer) return;
    sheet->sortRange(start, end, answer->by, answer->key1, answer->order1, answer->key2, answer->order2,
                     answer->key3, answer->order3, answer->hasTitles);
    noteRedrawRange(sheet->sheetKey, start, end);
    if (listener_) listener_->reloadCurrentCell();
}

void WorkbookMgr::autosum(int kind) {
    Sheet* sheet = theSheet();
    if (!sheet) return;
    CellAddress start, end;
    getCurrentRange(start, end);
    recordRangeUndo(*sheet, start, end, "Undo Smart Formula", "Redo Smart Formula");
    // A single cell gets no formula, yet the undo step above stays filed and the current cell is
    // still reloaded.
    if (!singleCell(start, end)) sheet->autosumRange(start, end, kind);
    if (listener_) listener_->reloadCurrentCell();
}

void WorkbookMgr::insertLabelTable() {
    Sheet* sheet = theSheet();
    if (!sheet) return;
    CellAddress start, end;
    getCurrentRange(start, end);
    start = plainAddress(start);
    end = plainAddress(end);
    // The qualifier is needed: inside this class a plain sortRange would find the member command
    // and hide the function that puts the corners in order.
    vorn::sortRange(start, end);
    // The table's n rows and the row below them, two columns wide.
    const std::int64_t n = numberOfLabels();
    // With 10 labels and a start at row 4, column 2, the block ends at row 14, column 3. Both ends
    // are capped at maxCoord, and the sums are made in 64 bits so that they cannot wrap before the
    // cap.
    const CellAddress blockEnd =
        makeAddress(static_cast<std::uint32_t>(std::min<std::int64_t>(rowOfAddress(start) + n, maxCoord)),
                    static_cast<std::uint32_t>(std::min<std::int64_t>(colOfAddress(start) + 1, maxCoord)));
    // The undo covers the block the table will fill, not the selection, whose size plays no part
    // here.
    recordRangeUndo(*sheet, start, blockEnd, "Undo Label Table", "Redo Label Table");
    sheet->createLabelTableAt(start);
    if (listener_) listener_->reloadCurrentCell();
    noteRedrawAll(sheet->sheetKey);
}

void WorkbookMgr::fillWithCell() {
    Sheet* sheet = theSheet();
    if (!sheet) return;
    CellAddress start, end;
    getCurrentRange(start, end);
    recordRangeUndo(*sheet, start, end, "Undo Fill With Cell", "Redo Fill With Cell");
    // Filling a single cell is skipped, though its undo is filed and it is redrawn.
    if (!singleCell(start, end)) {
        const CellAddress cell = sheet->currentCell;
        Pasteboard& board = Pasteboard::named(kUndoPboardName);
        // The current cell is copied to a named board and pasted over the whole range, so the fill
        // follows the rules of an ordinary paste.
        copyRangeToBoard(*sheet, cell, cell, &board, {TbCellPboardType});
        pasteRangeFrom(*sheet, start, end, &board);
        // Released only after the paste has read from it.
        board.releaseGlobally();
        if (listener_) listener_->reloadCurrentCell();
    }
    noteRedrawRange(sheet->sheetKey, start, end);
}

void WorkbookMgr::fillSmart(int mode) {
    Sheet* sheet = theSheet();
    if (!sheet) return;
    CellAddress start, end;
    getCurrentRange(start, end);
    recordRangeUndo(*sheet, start, end, "Undo Fill Smart", "Redo Fill Smart");
    // The current cell is the one the fill starts from, and the mode is passed on unchanged.
    if (!singleCell(start, end)) sheet->fillSmartToRange(sheet->currentCell, start, end, mode);
    if (listener_) listener_->reloadCurrentCell();
    noteRedrawRange(sheet->sheetKey, start, end);
}

void WorkbookMgr::blankCell() {
    Sheet* sheet = theSheet();
    if (!sheet) return;
    if (sheet->currentCell.isNone()) return;
    // Only the current cell is cleared, however large the selection is.
    const CellAddress cell = plainAddress(sheet->currentCell);
    sheet->clearRange(cell, cell, 1);
    if (listener_) listener_->reloadCurrentCell();
}

void WorkbookMgr::convertCommand(const char* undoName, const char* redoName,
                                 void (Sheet::*operation)(CellAddress, CellAddress)) {
    // Common path of the conversions and the transpose: sort the selection, record it for undo,
    // run the given Sheet method on it, then redraw. A new conversion needs just its names and a
    // method that takes the two corners.
    Sheet* sheet = theSheet();
    if (!sheet) return;
    CellAddress start, end;
    sortedSelection(start, end);
    // Recorded before the operation, which writes over the same cells.
    recordRangeUndo(*sheet, start, end, undoName, redoName);
    (sheet->*operation)(start, end);
    noteRedrawRange(sheet->sheetKey, start, end);
    if (listener_) listener_->reloadCurrentCell();
}

void WorkbookMgr::convertFormulaToValue() {
    convertCommand("Undo Convert Formula", "Redo Convert Formula", &Sheet::convertFormulaToValueRange);
}

void WorkbookMgr::convertNumStr(int mode) {
    // Only mode 0 turns numbers into text; any other value turns text into numbers.
    if (mode == 0) convertCommand("Undo Convert Num To Str", "Redo Convert Num To Str", &Sheet::convertNumToStr);
    else convertCommand("Undo Convert Str To Num", "Redo Convert Str To Num", &Sheet::convertStrToNum);
}

void WorkbookMgr::transpose() { convertCommand("Undo Transpose", "Redo Transpose", &Sheet::transposeRange); }

void WorkbookMgr::createLabelRange(int direction) {
    CellAddress start, end;
    getCurrentRange(start, end);
    createLabelRangeFrom(start, end, direction);
}

// Makes labels from the text of a range, and is also the redo of deleteLabelRangeFrom. Each of the
// two files the other as its undo.
void WorkbookMgr::createLabelRangeFrom(CellAddress first, CellAddress last, int direction) {
    Sheet* sheet = theSheet();
    if (!sheet || first.isNone() || last.isNone()) return;
    first = plainAddress(first);
    last = plainAddress(last);
    // Sorted before the closure below captures the corners, so the undo walks the same ordered
    // range.
    vorn::sortRange(first, last);
    // A direction without names skips the undo, but the call to the sheet below is still made.
    if (const auto names = labelRangeNames(direction)) {
        undoManager_.startUndo(names->first, names->second);
        undoManager_.registerRecord([this, first, last, direction] { deleteLabelRangeFrom(first, last, direction); });
        undoManager_.commitUndo();
    }
    sheet->createLabelRange(first, last, direction);
    if (WorkbookPanels* panels = workbookPanels()) panels->reloadLabelPanel();
}

void WorkbookMgr::deleteLabelRangeFrom(CellAddress first, CellAddress last, int direction) {
    // Files the step that makes the labels again, under the same names as the creation, so the
    // menu text stays the same through undo and redo.
    if (const auto names = labelRangeNames(direction)) {
        undoManager_.startUndo(names->first, names->second);
        undoManager_.registerRecord([this, first, last, direction] { createLabelRangeFrom(first, last, direction); });
        undoManager_.commitUndo();
    }
    Sheet* sheet = theSheet();
    if (!sheet) return;
    // The labels the command made: one for each text cell of the range,
    // found by walking the cells that exist.
    std::vector<std::string> names;
    // Names are copied into strings first and the labels deleted after the walk, so no label is
    // removed while cells are being visited. Cells with no text or an empty one are passed over.
    CellWalk walk;
    sheet->cells.walkRange(first, last, 0, walk);
    for (ACell* cell = walk.current(); cell; cell = walk.next())
        if (const char* text = cell->getValueString(); text && *text) names.emplace_back(text);
    for (const std::string& name : names) document_->labels.deleteLabel(name);
    // The panel may not exist; when it does, it has to be refreshed after the deletions to show
    // what is left.
    if (WorkbookPanels* panels = workbookPanels()) panels->reloadLabelPanel();
}

}  // namespace vorn
