/*
 * Holds a workbook's ordered sheet list and gives out its sheet keys. A sheet is made or loaded,
 * gets a bridge and an owning window, enters the list, and then the attached windows are told the
 * position. Lookups go from key to list position to sheet, so a removed sheet is not found even
 * while its key object lives on. A key once given stays in issuedKeys_, which is what lets undo
 * put a sheet back under its old key.
 */
#include "workbook/WorkbookDocument.h"

#include "engine/Dependencies.h"
#include "platform/foundation/Environment.h"
#include "workbook/SheetBridge.h"
#include "workbook/WorkbookMgr.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace vorn {

WorkbookDocument::WorkbookDocument() {
    DisplayFormatTable::fillDefaults(displayFormats);
    tables.reports.reserve(16);
}

WorkbookDocument::~WorkbookDocument() = default;

// Gives the sheet a bridge if it has none and names the window as its owner. An existing bridge is
// kept, so seating a sheet again, as after undo or when a window closes, changes only the owner.
// The book is null while no window is attached.
void WorkbookDocument::seat(SheetKey& key, WorkbookMgr* book) {
    Sheet* sheet = key.getSheet();
    if (!sheet) return;
    if (!sheet->bridge) key.setBridge(std::make_unique<SheetBridge>(*this, key));
    sheet->setOwningBook(book, sheet->bridge);
}

std::shared_ptr<SheetKey> WorkbookDocument::makeSheet(const std::string& name) {
    auto sheet = std::make_unique<Sheet>();
    sheet->init();
    sheet->name = name;
    const std::uint16_t key = generateNewSheetKey();
    sheet->setSheetKey(key);
    auto keyObject = std::make_shared<SheetKey>(key, std::move(sheet));
    seat(*keyObject, firstWindow());
    keyObject->getSheet()->initFormats(namedFormatList);
    return keyObject;
}

// The position is clamped before it is used and reported: with 3 sheets, 9 becomes 3 (append) and
// -1 becomes 0. Recording the key again is harmless for a sheet from makeSheet, but needed for one
// that brought its own.
void WorkbookDocument::insertSheet(int position, std::shared_ptr<SheetKey> key) {
    if (!key) return;
    position = std::clamp(position, 0, count());
    issuedKeys_.insert(key->key());
    seat(*key, firstWindow());
    sheetList_.insert(sheetList_.begin() + position, std::move(key));
    forEachWindow([position](WorkbookMgr& window) { window.noteSheetInserted(position); });
}

void WorkbookDocument::appendLoadedSheet(std::shared_ptr<SheetKey> key) {
    if (!key || !key->getSheet()) return;
    Sheet* sheet = key->getSheet();
    issuedKeys_.insert(key->key());
    if (!sheet->bridge) key->setBridge(std::make_unique<SheetBridge>(*this, *key));
    sheet->joinBook(firstWindow(), sheet->bridge);
    // The cells were read before the sheet had this workbook's table; the
    // table itself comes earlier in the file, so it is complete by now.
    sheet->cells.rebuildDisplayStrings();
    // Taken before the push, so it is the index the new sheet will have.
    const int position = count();
    sheetList_.push_back(std::move(key));
    forEachWindow([position](WorkbookMgr& window) { window.noteSheetInserted(position); });
}

std::shared_ptr<SheetKey> WorkbookDocument::removeSheetAt(int position) {
    if (position < 0 || position >= count()) return nullptr;
    // This copy of the shared pointer keeps the sheet alive through the erase and the notices, and
    // then goes to the caller. The key is not taken out of issuedKeys_.
    std::shared_ptr<SheetKey> key = sheetList_[static_cast<std::size_t>(position)];
    sheetList_.erase(sheetList_.begin() + position);
    // Links to the sheet no longer find it: what read it must be worked out again.
    Dependencies::shared().invalidateAll();
    forEachWindow([position, &key](WorkbookMgr& window) { window.noteSheetRemoved(position, key->key()); });
    return key;
}

// External sheets stay out of sheetList_: no window is told, and the lookups by key or position do
// not find them; sheetWithName does, by link name.
void WorkbookDocument::appendExternalSheet(std::shared_ptr<SheetKey> key) {
    if (!key || !key->getSheet()) return;
    Sheet* sheet = key->getSheet();
    if (!sheet->bridge) key->setBridge(std::make_unique<SheetBridge>(*this, *key));
    sheet->joinBook(firstWindow(), sheet->bridge);
    sheet->cells.rebuildDisplayStrings();
    externalSheetList.push_back(std::move(key));
}

// Starts from a number drawn from the clock and steps upwards to the first free key. The step
// wraps from 65535 to 0, which inUse refuses, and goes on at 1. The count check comes first
// because the loop would never end with every key taken.
std::uint16_t WorkbookDocument::generateNewSheetKey() {
    constexpr std::size_t kKeyCount = std::numeric_limits<std::uint16_t>::max();  // 0 is never a key
    if (issuedKeys_.size() >= kKeyCount) throw std::runtime_error("no sheet key is left in this workbook");
    const double seconds = std::trunc(Environment::shared().now() + kUnixToDateSerialOffset);
    const auto t = static_cast<std::int32_t>(std::clamp(seconds, -2147483648.0, 2147483647.0));
    // For t from 0 up this gives 1 to 16387: 16386 gives 16387, and 16387 gives 1 again. A
    // negative t wraps in the cast: -5 becomes -4 and then 65532, still a usable start.
    auto candidate = static_cast<std::uint16_t>(t % 16387 + 1);
    auto inUse = [this](std::uint16_t key) { return key == 0 || issuedKeys_.count(key) || indexOfKey(key) >= 0; };
    while (inUse(candidate)) ++candidate;
    issuedKeys_.insert(candidate);
    return candidate;
}

int WorkbookDocument::indexOfKey(std::uint16_t key) const {
    for (std::size_t i = 0; i < sheetList_.size(); ++i)
        if (sheetList_[i]->hasKey(key)) return static_cast<int>(i);
    return -1;
}

// The pointer is borrowed from the list; a caller that must outlast the sheet's removal needs the
// shared pointer instead.
SheetKey* WorkbookDocument::keyObjectFor(std::uint16_t key) const {
    const int at = indexOfKey(key);
    return at < 0 ? nullptr : sheetList_[static_cast<std::size_t>(at)].get();
}

Sheet* WorkbookDocument::getSheetForKey(std::uint16_t key) const {
    SheetKey* found = keyObjectFor(key);
    return found ? found->getSheet() : nullptr;
}

Cells* WorkbookDocument::getCellsForKey(std::uint16_t key) const {
    Sheet* sheet = getSheetForKey(key);
    return sheet ? &sheet->cells : nullptr;
}

// The text belongs to the sheet's name, so the pointer goes bad when the sheet is renamed or
// freed.
const char* WorkbookDocument::getNameForKey(std::uint16_t key) const {
    Sheet* sheet = getSheetForKey(key);
    return sheet && sheet->name ? sheet->name->c_str() : nullptr;
}

// Compares exactly, case included, and looks only at the list, not at the external sheets.
bool WorkbookDocument::hasSheetWithName(const std::string& name) const {
    return std::any_of(sheetList_.begin(), sheetList_.end(), [&name](const auto& key) {
        const Sheet* sheet = key->getSheet();
        return sheet && sheet->name && *sheet->name == name;
    });
}

Sheet* WorkbookDocument::sheetWithName(const std::string& name) const {
    // The list is searched first, so a sheet of this workbook wins over an external one whose link
    // name is the same.
    for (const auto& key : sheetList_) {
        Sheet* sheet = key->getSheet();
        if (sheet && sheet->name && *sheet->name == name) return sheet;
    }
    for (const auto& key : externalSheetList)
        if (key->linkName() == name) return key->getSheet();
    return nullptr;
}

Sheet* WorkbookDocument::sheetAt(int position) const {
    if (position < 0 || position >= count()) return nullptr;
    return sheetList_[static_cast<std::size_t>(position)]->getSheet();
}

std::string WorkbookDocument::nextSheetName() const {
    // With "Sheet 1" and "Sheet 3" in the list, n stops at 2. Gaps left by removed or renamed
    // sheets are filled again.
    for (int n = 1;; ++n) {
        std::string name = "Sheet " + std::to_string(n);
        if (!hasSheetWithName(name)) return name;
    }
}

void WorkbookDocument::attach(WorkbookMgr* window) {
    windows_.push_back(window);
}

void WorkbookDocument::detach(WorkbookMgr* window) {
    // Taken out before the sheets are seated again; otherwise firstWindow() could give back the
    // very window that is closing.
    std::erase(windows_, window);
    // The sheets name a window as their owner; it must be one that is
    // still open.
    if (!windows_.empty())
        for (const auto& key : sheetList_)
            if (key->getSheet() && key->getSheet()->owningBook == window) seat(*key, firstWindow());
}

void WorkbookDocument::forEachWindow(const std::function<void(WorkbookMgr&)>& action) const {
    const std::vector<WorkbookMgr*> windows = windows_;  // a notice may open or close windows
    // A window closed by an earlier notice is no longer in windows_, and its pointer in the copy
    // must not be followed. A window opened during the round is not told.
    for (WorkbookMgr* window : windows)
        if (std::find(windows_.begin(), windows_.end(), window) != windows_.end()) action(*window);
}

void WorkbookDocument::setChanged(bool changed) {
    if (hasChanged_ == changed) return;
    // Set before the notices, so a window that asks hasChanged() sees the new value, and one that
    // sets the same value again returns at once.
    hasChanged_ = changed;
    forEachWindow([changed](WorkbookMgr& window) { window.noteWorkbookChanged(changed); });
}

}  // namespace vorn
