#pragma once
// What every window on one workbook shares: the sheet list, the labels, the
// display-format table and the workbook-wide tables, with the workbook's
// name, path and edited mark. Each window's WorkbookMgr holds it through a
// shared pointer, so it is freed exactly once, when the last window goes,
// however many windows there were and in whatever order they closed.
//
// The windows attach themselves while they live; the document passes the
// sheets' notices and changes of the sheet list to each of them.

#include "engine/DisplayFormatTable.h"
#include "engine/Format.h"
#include "engine/NamedFormat.h"
#include "workbook/KeptRecords.h"
#include "workbook/Label.h"
#include "workbook/SheetKey.h"
#include "workbook/WorkbookTables.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorn {

class Cells;
class WorkbookMgr;

class WorkbookDocument {
public:
    WorkbookDocument();
    ~WorkbookDocument();
    WorkbookDocument(const WorkbookDocument&) = delete;
    WorkbookDocument& operator=(const WorkbookDocument&) = delete;

    // Sheets.
    const std::vector<std::shared_ptr<SheetKey>>& sheetList() const { return sheetList_; }
    int count() const { return static_cast<int>(sheetList_.size()); }
    // A new sheet of that name with a fresh key, joined to this workbook but
    // not yet in the list.
    std::shared_ptr<SheetKey> makeSheet(const std::string& name);
    // Puts a key object (new, or one removed earlier) into the list at the
    // position, clamped to the list; tells every window.
    void insertSheet(int position, std::shared_ptr<SheetKey> key);
    // Appends a sheet just read from a file, whose store already names its
    // sheet and this workbook's first window as owners: only the bridge is
    // set, without handing every cell to its owners again.
    void appendLoadedSheet(std::shared_ptr<SheetKey> key);
    // Adds a sheet read from another workbook's file to the external
    // sheets, joined to this workbook; its key must have come from
    // generateNewSheetKey.
    void appendExternalSheet(std::shared_ptr<SheetKey> key);
    // Takes the key object at the position out of the list (null for a
    // position outside); tells every window. The sheet lives on in the
    // returned object.
    std::shared_ptr<SheetKey> removeSheetAt(int position);

    // A key not used by any sheet of the list and never given before in this
    // workbook, so a removed sheet that undo brings back cannot meet a
    // newer sheet with its key. Never 0. Raises std::runtime_error when
    // every key has been given.
    std::uint16_t generateNewSheetKey();

    // Marks a key that a sheet brought with it as given.
    void reserveSheetKey(std::uint16_t key) { issuedKeys_.insert(key); }

    // Lookups; -1 or null when nothing matches.
    int indexOfKey(std::uint16_t key) const;
    SheetKey* keyObjectFor(std::uint16_t key) const;
    Sheet* getSheetForKey(std::uint16_t key) const;
    Cells* getCellsForKey(std::uint16_t key) const;
    const char* getNameForKey(std::uint16_t key) const;
    bool hasSheetWithName(const std::string& name) const;
    // A sheet of the list by name, then an external sheet by link name.
    Sheet* sheetWithName(const std::string& name) const;
    Sheet* sheetAt(int position) const;
    // "Sheet %d" with the smallest number no sheet has.
    std::string nextSheetName() const;

    // Windows.
    void attach(WorkbookMgr* window);
    void detach(WorkbookMgr* window);
    int windowCount() const { return static_cast<int>(windows_.size()); }
    WorkbookMgr* firstWindow() const { return windows_.empty() ? nullptr : windows_.front(); }
    void forEachWindow(const std::function<void(WorkbookMgr&)>& action) const;

    // The edited mark; windows are told when it changes.
    bool hasChanged() const { return hasChanged_; }
    void setChanged(bool changed);

    Label labels;
    DisplayFormatTable displayFormats;
    // Handed to every new sheet's format set-up and offered by the cell
    // format inspector; it starts empty and no command adds to it.
    std::vector<NamedFormat> namedFormatList;
    WorkbookTables tables;
    // Records of the tables whose owners are not built, as last read.
    KeptBookRecords keptRecords;
    std::vector<std::shared_ptr<SheetKey>> externalSheetList;
    std::string workbookName;
    std::string pathName;
    bool hasName = false;
    std::optional<std::string> password;

private:
    void seat(SheetKey& key, WorkbookMgr* book);

    std::vector<std::shared_ptr<SheetKey>> sheetList_;
    std::vector<WorkbookMgr*> windows_;  // attached while they live
    std::set<std::uint16_t> issuedKeys_;
    bool hasChanged_ = false;
};

}  // namespace vorn
