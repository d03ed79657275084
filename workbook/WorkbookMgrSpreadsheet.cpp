// Sheet list commands and navigation of a workbook window.
#include "workbook/WorkbookMgr.h"

#include "engine/Graph.h"
#include "engine/Sheet.h"
#include "engine/SheetReference.h"
#include "platform/foundation/NotificationCenter.h"
#include "workbook/FileUndoGroup.h"
#include "workbook/WorkbookAlerts.h"
#include "workbook/WorkbookListener.h"
#include "workbook/WorkbookPanels.h"

namespace vorn {

void WorkbookMgr::selectSheet(int position) {
    Sheet* sheet = document_->sheetAt(position);
    if (!sheet) return;
    show(position);
    if (WorkbookPanels* panels = workbookPanels()) panels->setSheetInspectorFormat(*sheet->getGlobalFormat(), *sheet);
    sheet->doRecalc();
    // The inspector panels follow the sheet the key window shows.
    const SheetKey* key = document_->sheetList()[static_cast<std::size_t>(position)].get();
    NotificationCenter::defaultCenter().post("VornDidChangeSheet", this, {{"NewSheet", key}});
}

void WorkbookMgr::addSheet() {
    if (formulaEditMode_) {
        workbookAlert("", "Unable to add sheet until formula editing is finished");
        return;
    }
    const int position = sheetIndex() + 1;
    std::shared_ptr<SheetKey> key = document_->makeSheet(document_->nextSheetName());
    document_->insertSheet(position, key);
    document_->setChanged(true);
    selectSheet(position);

    fileUndoGroup(undoManager_, "Undo Add Sheet", "Redo Add Sheet", [this, position] { selectSheet(position); },
                  [this] { removeSheet(); });
}

void WorkbookMgr::removeSheet() {
    if (formulaEditMode_) {
        workbookAlert("", "Unable to remove sheet until formula editing is finished");
        return;
    }
    if (document_->count() <= 1) {
        workbookAlert("WorkbookManager", "A workbook must contain at least one valid sheet");
        return;
    }
    const int position = sheetIndex();
    if (position < 0) return;
    // The undo record keeps the sheet object itself, cells, key and all, in
    // place of an archive of its records.
    std::shared_ptr<SheetKey> removed = document_->removeSheetAt(position);
    fileUndoGroup(undoManager_, "Undo Delete Sheet", "Redo Delete Sheet",
                  [this, removed, position] { restoreSheet(removed, position); });
    // removeSheetAt has moved this window to the sheet before; show it
    // properly (and recalculate it).
    selectSheet(sheetIndex());
    document_->setChanged(true);
}

void WorkbookMgr::restoreSheet(std::shared_ptr<SheetKey> key, int position) {
    if (!key) return;
    const std::uint16_t sheetKey = key->key();
    if (document_->indexOfKey(sheetKey) >= 0) return;  // already back
    document_->insertSheet(position, std::move(key));
    const int at = document_->indexOfKey(sheetKey);
    fileUndoGroup(undoManager_, "Undo Delete Sheet", "Redo Delete Sheet", [this, at] { selectSheet(at); },
                  [this] { removeSheet(); });
    selectSheet(at);
    document_->setChanged(true);
}

void WorkbookMgr::setRange(CellAddress start, CellAddress end, std::uint16_t key) {
    const int position = document_->indexOfKey(key);
    if (position < 0) return;
    show(position);
    Sheet* sheet = theSheet();
    sheet->rangeStart = start;
    sheet->rangeEnd = end;
    if (listener_) listener_->setRange(start, end, CellAddress::none(), 1);
}

bool WorkbookMgr::doGotoCell(const std::string& text) {
    Sheet* sheet = theSheet();
    if (!sheet) return false;
    CellAddress first, last;
    std::uint16_t key = 0;
    if (isValidAddress(text, first, last, key, sheet) == kReferenceResolved) {
        if (last.isNone()) last = first;
        setRange(first, last, key);
        return document_->indexOfKey(key) >= 0;
    }
    int grow = 0;
    if (findLabelNamed(text, first, last, key, grow)) {
        setRange(first, last, key);
        return document_->indexOfKey(key) >= 0;
    }
    // A chart or picture of the shown sheet, by its name: brought into view,
    // and selected only where the pointer can reach it, in front of the cells.
    if (const Graph* graph = sheet->cells.getGraphWithName(text)) {
        if (listener_) {
            listener_->scrollRectToVisible(graph->frame);
            if (graph->layer == 0) listener_->selectGraph(graph->graphNumber);
        }
        return true;
    }
    return false;
}

}  // namespace vorn
