/*
 * Saves the workbook or renames a sheet on behalf of a macro, passing the request from the sheet's
 * bridge to a window of the workbook.
 */
#include "workbook/SheetBridge.h"
#include "workbook/WorkbookDocument.h"
#include "workbook/WorkbookListener.h"
#include "workbook/WorkbookMgr.h"

namespace vorn {

bool WorkbookMgr::saveForMacro() { return listener_ ? listener_->saveWorkbook(*this) : saveFromMacro(); }

// A workbook with no path is not saved and gives false.
bool WorkbookMgr::saveFromMacro() { return !document_->pathName.empty() && save(); }

bool SheetBridge::saveWorkbook() {
    bool asked = false;
    bool saved = false;
    // One save for the workbook, however many windows show it.
    document_.forEachWindow([&](WorkbookMgr& w) {
        // Later windows are skipped even if the first one's save failed.
        if (asked) return;
        asked = true;
        saved = w.saveForMacro();
    });
    return saved;
}

std::optional<bool> SheetBridge::renameSheet(const std::string& name) {
    WorkbookMgr* window = document_.firstWindow();
    const int index = document_.indexOfKey(sheetKey());
    if (!window || index < 0) return false;
    const char* now = sheetName();
    // Keeping the present name counts as success and skips the rename.
    if (now && name == now) return true;
    return window->renameSheetAt(index, name);
}

}  // namespace vorn
