/*
 * Sets up and closes a window's controller on a shared workbook and passes the workbook's notices
 * to the view. Constructing one attaches it to the document, which from then on calls the note
 * methods; each forwards to the listener, or drops the notice when none is set. The window
 * remembers its sheet by key and looks it up afresh each time. A process-wide set of live
 * controllers answers isOpen.
 */
#include "workbook/WorkbookMgr.h"

#include "platform/foundation/NotificationCenter.h"
#include "workbook/WorkbookListener.h"

#include <algorithm>
#include <set>

namespace vorn {

namespace {

// Panels that outlive a workbook check a notification's sender here before
// they keep it.
std::set<const void*>& openWorkbooks() {
    static std::set<const void*> books;
    return books;
}

}  // namespace

// Only compares the address and never follows it, so a pointer to a controller already destroyed
// may be asked about.
bool WorkbookMgr::isOpen(const void* book) { return book && openWorkbooks().contains(book); }

std::unique_ptr<WorkbookMgr> WorkbookMgr::initNew(const std::string& bookName) {
    auto document = std::make_shared<WorkbookDocument>();
    document->workbookName = bookName;
    document->pathName = bookName;
    // The window must exist before the first sheet is made: its constructor attaches it, and
    // makeSheet seats the sheet on firstWindow().
    auto window = std::make_unique<WorkbookMgr>(document);
    document->insertSheet(0, document->makeSheet("Sheet 1"));
    window->title_ = bookName;
    window->show(0);
    document->setChanged(false);  // naming the first sheet is not an edit
    return window;
}

std::unique_ptr<WorkbookMgr> WorkbookMgr::initToSheetList(const std::string& bookName,
                                                          std::vector<std::unique_ptr<Sheet>> sheets) {
    std::erase(sheets, nullptr);
    if (sheets.empty()) return initNew(bookName);
    auto document = std::make_shared<WorkbookDocument>();
    document->workbookName = bookName;
    document->pathName = bookName;
    auto window = std::make_unique<WorkbookMgr>(document);
    for (auto& sheet : sheets) {
        // A key already given in this workbook would make two sheets one.
        if (sheet->sheetKey == 0 || document->indexOfKey(sheet->sheetKey) >= 0) {
            // Sheets are taken in order, so of two that both bring key 7 the first keeps it and
            // the second gets a fresh one.
            sheet->sheetKey = 0;
            sheet->setSheetKey(document->generateNewSheetKey());
        } else {
            document->reserveSheetKey(sheet->sheetKey);
        }
        const std::uint16_t key = sheet->sheetKey;
        auto keyObject = std::make_shared<SheetKey>(key, std::move(sheet));
        document->insertSheet(document->count(), keyObject);
        keyObject->getSheet()->initFormats(document->namedFormatList);
    }
    window->title_ = bookName;
    window->show(0);
    return window;
}

std::unique_ptr<WorkbookMgr> WorkbookMgr::anotherWindow() {
    auto window = std::make_unique<WorkbookMgr>(document_);
    // Copied directly instead of through show(): the new window has no listener to tell yet.
    window->shownKey_ = shownKey_;
    window->isCopy_ = true;
    // The constructor has already attached this window, so the count includes it: opening a second
    // window gives 2 - 1 = 1 and a title ending in " - 1".
    window->copyNumber_ = document_->windowCount() - 1;
    window->title_ = name() + " - " + std::to_string(window->copyNumber_);
    return window;
}

WorkbookMgr::WorkbookMgr(std::shared_ptr<WorkbookDocument> document) : document_(std::move(document)) {
    undoManager_.setLevelsOfUndo(16);
    document_->attach(this);
    observeWorkbookRenames();
    openWorkbooks().insert(this);
}

WorkbookMgr::~WorkbookMgr() {
    // Done before the notice is posted, so isOpen already answers false to whoever receives it,
    // while the document and its sheets still exist.
    openWorkbooks().erase(this);
    NotificationCenter::defaultCenter().post("VornWorkbookWillClose", this);
    // Undo records may hold removed sheets; they go before the document.
    undoManager_.emptyManager();
    document_->detach(this);
}

void WorkbookMgr::setPathName(const std::string& path) {
    document_->pathName = path;
    // Marks the path as a real one; initNew also fills pathName, but only with the book's name,
    // and leaves this false.
    document_->hasName = true;
    title_ = path;
}

void WorkbookMgr::retitle(const std::string& path) {
    title_ = isCopy_ ? path + " - " + std::to_string(copyNumber_) : path;
    if (listener_) listener_->workbookRetitled();
}

// Found by key, so sheets inserted or removed elsewhere in the list do not change what the window
// shows. Null once the shown sheet has left the list.
Sheet* WorkbookMgr::theSheet() const {
    return document_->getSheetForKey(shownKey_);
}

int WorkbookMgr::sheetIndex() const { return document_->indexOfKey(shownKey_); }

GlobalFormat* WorkbookMgr::globalFormat() const {
    Sheet* sheet = theSheet();
    return sheet ? sheet->getGlobalFormat() : nullptr;
}

// A position outside the list changes nothing. The key is stored before the listener is told, so
// theSheet() already gives the new sheet.
void WorkbookMgr::show(int position) {
    Sheet* sheet = document_->sheetAt(position);
    if (!sheet) return;
    shownKey_ = sheet->sheetKey;
    if (listener_) listener_->sheetSelected(position);
}

void WorkbookMgr::noteSheetChanged(std::uint16_t key) {
    if (listener_) listener_->sheetChanged(key);
}
void WorkbookMgr::noteRedrawAll(std::uint16_t key) {
    if (listener_) listener_->redrawAll(key);
}
void WorkbookMgr::noteRedrawRect(std::uint16_t key, const VRect& rect) {
    if (listener_) listener_->redrawRect(key, rect);
}
void WorkbookMgr::noteRedrawRange(std::uint16_t key, CellAddress start, CellAddress end) {
    if (listener_) listener_->redrawRange(key, start, end);
}
void WorkbookMgr::noteUpdateLayers(std::uint16_t key, int layers) {
    if (listener_) listener_->updateLayers(key, layers);
}
void WorkbookMgr::noteSheetChangedSize(std::uint16_t key) {
    if (listener_) listener_->sheetChangedSize(key);
}
void WorkbookMgr::noteSheetInserted(int position) {
    if (listener_) listener_->sheetInserted(position);
}
// The sheet is already out of the list, so it is recognised by key. Removing position 2 shows
// position 1; removing position 0 shows the sheet that moved up into 0. The listener hears of the
// removal first and of the new choice after it.
void WorkbookMgr::noteSheetRemoved(int position, std::uint16_t key) {
    if (listener_) listener_->sheetRemoved(position);
    // A window that showed the removed sheet moves to the one before it.
    if (key == shownKey_) show(position > 0 ? position - 1 : 0);
}
// Reached from the document's setChanged, when the edited mark really flips.
void WorkbookMgr::noteWorkbookChanged(bool changed) {
    if (listener_) listener_->workbookChanged(changed);
}

}  // namespace vorn
