/*
 * Connects one sheet to its workbook. Notices of change and redrawing go to every window of the
 * document, tagged with this sheet's key, while questions about sheets, labels and formats are
 * answered from the document's shared state. Macro calls go through the installed script hooks.
 * The bridge keeps no state beyond its two references, so the document and the key object must
 * both outlive it.
 */
#include "workbook/SheetBridge.h"

#include "engine/Sheet.h"
#include "workbook/ScriptHooks.h"
#include "workbook/SheetKey.h"
#include "workbook/WorkbookDocument.h"
#include "workbook/WorkbookMgr.h"

namespace vorn {

void SheetBridge::sheetChanged() {
    const std::uint16_t key = key_.key();
    document_.forEachWindow([key](WorkbookMgr& w) { w.noteSheetChanged(key); });
}
void SheetBridge::redrawAll() {
    const std::uint16_t key = key_.key();
    document_.forEachWindow([key](WorkbookMgr& w) { w.noteRedrawAll(key); });
}
void SheetBridge::redrawRect(const VRect& rect) {
    const std::uint16_t key = key_.key();
    document_.forEachWindow([key, &rect](WorkbookMgr& w) { w.noteRedrawRect(key, rect); });
}
void SheetBridge::updateRect(const VRect& rect) { redrawRect(rect); }
void SheetBridge::redrawRange(CellAddress start, CellAddress end) {
    const std::uint16_t key = key_.key();
    document_.forEachWindow([key, start, end](WorkbookMgr& w) { w.noteRedrawRange(key, start, end); });
}
void SheetBridge::updateLayers(int layers) {
    const std::uint16_t key = key_.key();
    document_.forEachWindow([key, layers](WorkbookMgr& w) { w.noteUpdateLayers(key, layers); });
}
void SheetBridge::sheetChangedSize() {
    const std::uint16_t key = key_.key();
    document_.forEachWindow([key](WorkbookMgr& w) { w.noteSheetChangedSize(key); });
}
void SheetBridge::setChanged(int changed) {
    // Only the low byte counts: 0x100 is ignored, while 0x101 marks the document changed. Zero
    // does not clear an earlier mark.
    if ((changed & 0xff) != 0) document_.setChanged(true);
}

std::uint16_t SheetBridge::sheetKey() const { return key_.key(); }
const char* SheetBridge::sheetName() const {
    const Sheet* sheet = key_.getSheet();
    // The pointer leads into the sheet's own name string, so it holds only until the sheet is
    // renamed or destroyed.
    return sheet && sheet->name ? sheet->name->c_str() : "";
}
CellAddress SheetBridge::theCellAddress() const {
    const Sheet* sheet = key_.getSheet();
    return sheet ? sheet->currentCell : CellAddress{};
}
WorkbookMgr* SheetBridge::getBook() { return document_.firstWindow(); }
Cells* SheetBridge::getCells() {
    WorkbookMgr* window = document_.firstWindow();
    // With a window open, the answer is the sheet that window gives, which need not be this
    // bridge's own. The key's sheet serves only when no window is open; a window without a sheet
    // yields null.
    Sheet* sheet = window ? window->theSheet() : key_.getSheet();
    return sheet ? &sheet->cells : nullptr;
}
Sheet* SheetBridge::getSheetForKey(std::uint16_t key) { return document_.getSheetForKey(key); }
Cells* SheetBridge::getCellsForKey(std::uint16_t key) { return document_.getCellsForKey(key); }
void SheetBridge::workbookStores(std::vector<Cells*>& stores) {
    stores.clear();
    // Empty entries and keys without a sheet are skipped, so an index into stores need not match
    // the position in the sheet list.
    for (const auto& key : document_.sheetList())
        if (Sheet* sheet = key ? key->getSheet() : nullptr) stores.push_back(&sheet->cells);
}
const char* SheetBridge::getNameForKey(std::uint16_t key) { return document_.getNameForKey(key); }
Sheet* SheetBridge::sheetWithName(const std::string& name) { return document_.sheetWithName(name); }
Sheet* SheetBridge::readSheet(const std::string& sheetName, const std::string& bookPath,
                              std::optional<std::string>& name) {
    // A workbook read from its file matched no open workbook's name.
    name.reset();
    // Reading goes through a window, so with none open the result is null.
    WorkbookMgr* window = document_.firstWindow();
    return window ? window->readSheet(sheetName, bookPath) : nullptr;
}
const char* SheetBridge::patternAtIndex(int code) const { return document_.displayFormats.patternAtIndex(code); }
const char* SheetBridge::nameAtIndex(int code) const { return document_.displayFormats.nameAtIndex(code); }
const DisplayFormatter* SheetBridge::formatterAtIndex(int code) const {
    return document_.displayFormats.formatterAtIndex(code);
}

bool SheetBridge::findLabel(const std::string& name, CellAddress& first, CellAddress& second,
                            std::uint16_t& key) {
    // Only a result of exactly 1 counts as found.
    return document_.labels.findLabel(name, first, second, key) == 1;
}

int SheetBridge::numberOfLabels() { return document_.labels.numberOfLabels(); }

std::optional<std::string> SheetBridge::labelAt(int index) {
    // The name is copied, so the caller's string does not depend on the label list staying
    // unchanged.
    const std::string* name = document_.labels.labelAt(index);
    return name ? std::optional<std::string>(*name) : std::nullopt;
}

void SheetBridge::addLabel(const std::string& name, CellAddress first, CellAddress last, std::uint16_t key,
                           int grow) {
    document_.labels.addLabelNamed(name, first, last, key, grow);
}

void SheetBridge::cellsMoved(CellAddress s1, CellAddress s2, int dr, int dc) {
    // This sheet's key goes along because a LabelItem moves its corners only on its own sheet.
    // Each corner is tested alone: with dr 2, a range over rows 1 to 5 becomes 1 to 7 when only
    // its last corner lies inside s1..s2.
    document_.labels.offsetInRange(s1, s2, sheetKey(), dr, dc);
}

void SheetBridge::rangeGrown(CellAddress start, CellAddress end) { document_.labels.growRange(start, end, sheetKey()); }

}  // namespace vorn

namespace vorn {

bool SheetBridge::runScript(const std::string& name) {
    const ScriptHooks& hooks = scriptHooks();
    Sheet* sheet = key_.getSheet();
    // The tests run left to right, so the sheet is dereferenced only once it is known to exist.
    return hooks.run && sheet && hooks.run(document_, *sheet, name);
}

bool SheetBridge::hasScript(const std::string& name) {
    const ScriptHooks& hooks = scriptHooks();
    return hooks.has && hooks.has(document_, name);
}

// Asking uses up the request: after one request the first call gives 1 and the next 0, unless
// another has come in.
int SheetBridge::shouldStop() { return takeScriptStop() ? 1 : 0; }

}  // namespace vorn
