// Sheet tabs, renaming and relinking of a workbook window.
#include "workbook/WorkbookMgr.h"

#include "engine/Sheet.h"
#include "formula/Relink.h"
#include "platform/foundation/Utf8.h"
#include "workbook/WorkbookAlerts.h"
#include "workbook/WorkbookListener.h"

namespace vorn {

void WorkbookMgr::observeWorkbookRenames() {
    workbookRenames_ = NotificationCenter::defaultCenter().observe(
        "VornWorkbookNameChanged", nullptr, [this](const Notification& notification) { changeLinked(notification); });
}

void WorkbookMgr::updateTabName(const std::string& name, int index) {
    if (listener_) listener_->sheetRenamed(index, name);
}

void WorkbookMgr::refuseSheetName(int index, const std::string& title, const std::string& message) {
    workbookAlert(title, message);
    // The tab view took the edited text already; it goes back to the name
    // the sheet keeps.
    if (const Sheet* sheet = document_->sheetAt(index)) updateTabName(sheet->name.value_or(""), index);
}

bool WorkbookMgr::nameChangedAt(int index, const std::string& editedName) {
    if (index != sheetIndex()) {
        refuseSheetName(index, "", "Edited name of non current sheet!?!");
        return false;
    }
    return renameSheetAt(index, editedName);
}

bool WorkbookMgr::renameSheetAt(int index, const std::string& editedName) {
    Sheet* sheet = document_->sheetAt(index);
    if (!sheet) return false;
    // The name is mended before anything uses it: the formulas relinked
    // below must hold the same bytes as the name the sheet keeps and saves.
    const std::string newName = utf8Repaired(editedName);
    const std::string old = sheet->name.value_or("");
    if (newName == old) {
        if (newName != editedName) updateTabName(old, index);
        return false;
    }
    // A formula names a sheet by its name alone: an empty name cannot be
    // written, one too long to compile could never be read back, and a
    // second sheet of the same name could never be reached.
    if (newName.empty()) {
        refuseSheetName(index, "Invalid Name", "A sheet must have a name");
        return false;
    }
    const auto& list = document_->sheetList();
    bool fits = formulasCanNameSheet(newName);
    // A formula that names the sheet among other things may not have room
    // for the new name even when the name alone fits.
    if (fits && !old.empty()) {
        const std::string oldText = quotedSheetName(old);
        const std::string newText = quotedSheetName(newName);
        for (const auto& key : list)
            if (Sheet* each = key->getSheet()) fits = fits && each->cells.canRelink(oldText.c_str(), newText.c_str());
    }
    if (!fits) {
        refuseSheetName(index, "Invalid Name", "The name is too long for a formula to name the sheet");
        return false;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Sheet* other = list[i]->getSheet();
        if (static_cast<int>(i) != index && other && other->name && *other->name == newName) {
            refuseSheetName(index, "Invalid Name", "Another sheet is already named \"" + newName + "\"");
            return false;
        }
    }

    document_->forEachWindow([&](WorkbookMgr& window) { window.updateTabName(newName, index); });
    // Report formats quote the names themselves.
    for (const auto& report : document_->tables.reports)
        if (report) report->updateRanges(old, newName);
    // Formulas write a sheet's name in double quotes. The renamed sheet's
    // own formulas that name it are relinked too: left alone they would
    // name a sheet that no longer exists.
    if (!old.empty()) {
        const std::string oldText = quotedSheetName(old);
        const std::string newText = quotedSheetName(newName);
        for (const auto& key : list)
            if (Sheet* each = key->getSheet()) each->cells.updateLinked(oldText.c_str(), newText.c_str());
    }
    sheet->setName(newName.c_str());
    NotificationCenter::defaultCenter().post("VornSheetNameChanged", this,
                                             {{"OldName", old}, {"NewName", newName}});
    return true;
}

void WorkbookMgr::changeLinked(const Notification& notification) {
    // The saving workbook's own formulas stay as they are, and a workbook
    // open in several windows relinks its sheets once, not once a window.
    bool ownWorkbook = false;
    document_->forEachWindow([&](WorkbookMgr& window) { ownWorkbook |= notification.sender == &window; });
    if (ownWorkbook || document_->firstWindow() != this) return;
    const std::string* oldPath = notification.info<std::string>("OldName");
    const std::string* newPath = notification.info<std::string>("NewName");
    if (!oldPath || !newPath || oldPath->empty() || *oldPath == *newPath) return;
    const std::string oldText = bracketedBookName(*oldPath);
    const std::string newText = bracketedBookName(*newPath);
    for (const auto& key : document_->sheetList())
        if (Sheet* sheet = key->getSheet()) sheet->cells.updateLinked(oldText.c_str(), newText.c_str());
}

}  // namespace vorn
