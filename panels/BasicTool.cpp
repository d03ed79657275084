/*
 * Keeps a panel pointed at a workbook and one of its sheets as notifications arrive. Sheet and
 * workbook changes go through activeSheetChanged() to setSheet(), a closing workbook clears both,
 * and these paths end in the virtual sheetChanged().
 */
#include "panels/BasicTool.h"

#include "workbook/SheetKey.h"
#include "workbook/WorkbookMgr.h"

namespace vorn {

BasicTool::BasicTool() {
    NotificationCenter& centre = NotificationCenter::defaultCenter();
    for (const char* name : {"VornDidChangeSheet", "VornDidChangeWorkbook"})
        centre.addObserver(this, name, nullptr, [this](const Notification& note) { activeSheetChanged(note); });
    centre.addObserver(this, "VornSheetNameChanged", nullptr,
                       [this](const Notification& note) { sheetNameChanged(note); });
    centre.addObserver(this, "VornWorkbookWillClose", nullptr,
                       [this](const Notification& note) { workbookWillClose(note); });
}

// The observer blocks capture this, so they must be removed before the object is gone.
BasicTool::~BasicTool() { NotificationCenter::defaultCenter().removeObserver(this); }

void BasicTool::setSheet(Sheet* sheet, WorkbookMgr* mgr) {
    mgr_ = mgr;
    sheetKey_.reset();
    if (sheet && mgr) sheetKey_ = sheet->sheetKey;
    // Called last, since an override may read mgr() and sheet() at once.
    sheetChanged();
}

void BasicTool::activeSheetChanged(const Notification& note) {
    // Until isOpen has confirmed it, the sender is only an address; the cast and its use must come
    // after this test.
    if (!WorkbookMgr::isOpen(note.sender)) return;
    auto* mgr = static_cast<WorkbookMgr*>(const_cast<void*>(note.sender));
    const SheetKey* const* key = note.info<const SheetKey*>("NewSheet");
    setSheet(key && *key ? mgr->getSheetForKey((*key)->key()) : nullptr, mgr);
}

void BasicTool::sheetNameChanged(const Notification&) {}

Sheet* BasicTool::sheet() const {
    if (!mgr_ || !sheetKey_) return nullptr;
    return mgr_->getSheetForKey(*sheetKey_);
}

void BasicTool::workbookWillClose(const Notification& note) {
    // Another workbook may close without disturbing the panel.
    if (note.sender != mgr_) return;
    mgr_ = nullptr;
    sheetKey_.reset();
    sheetChanged();
}

}  // namespace vorn
