/*
 * Adds, changes, looks up and runs the extracts a workbook keeps by name. Each function reaches
 * the same table through the book's document, and the extract objects belong to the entries of
 * that table. Before texts are parsed, printed or run, the extract is bound to the book's current
 * sheet.
 */
#include "datatools/WorkbookMgrDoesExtracts.h"

#include "datatools/CellsDoExtract.h"
#include "datatools/OwnedEntry.h"
#include "datatools/VExtract.h"
#include "engine/Sheet.h"
#include "workbook/WorkbookMgr.h"

#include <iterator>

namespace vorn {

namespace {

EngineObjectTable& extractsOf(WorkbookMgr& book) { return book.document().tables.extracts; }

}  // namespace

void addExtractNamed(WorkbookMgr& book, const std::string& name, const std::string& data, const std::string& crit,
                     const std::string& dest, int type) {
    VExtract* extract = findExtract(book, name);
    if (!extract) extract = &OwnedEntry<VExtract>::store(extractsOf(book), name, std::make_unique<VExtract>());
    // The sheet must be set before the three texts, because setData, setCrit and setDest parse
    // them against theSheet.
    extract->theSheet = book.theSheet();
    extract->setName(name);
    extract->setData(data);
    extract->setCrit(crit);
    extract->setDest(dest);
    extract->type = type;
}

void updateExtractNamed(WorkbookMgr& book, const std::string& oldName, const std::string& newName,
                        const std::string& data, const std::string& crit, const std::string& dest, int type) {
    // Erasing first means a rename leaves nothing under the old name. If newName already belongs
    // to another extract, that one is overwritten by the add.
    deleteExtract(book, oldName);
    addExtractNamed(book, newName, data, crit, dest, type);
}

void deleteExtract(WorkbookMgr& book, const std::string& name) { extractsOf(book).erase(name); }

VExtract* findExtract(WorkbookMgr& book, const std::string& name) {
    return OwnedEntry<VExtract>::find(extractsOf(book), name);
}

bool findExtractNamed(WorkbookMgr& book, const std::string& name, std::optional<std::string>& data,
                      std::optional<std::string>& crit, std::optional<std::string>& dest, int& type) {
    data.reset();
    crit.reset();
    dest.reset();
    VExtract* extract = findExtract(book, name);
    if (!extract) return false;
    extract->theSheet = book.theSheet();
    data = extract->getData();
    crit = extract->getCrit();
    dest = extract->getDest();
    type = extract->runType();
    return true;
}

int numberOfExtracts(WorkbookMgr& book) { return static_cast<int>(extractsOf(book).size()); }

const std::string* getExtractNumber(WorkbookMgr& book, int index) {
    EngineObjectTable& table = extractsOf(book);
    if (index < 0 || index >= static_cast<int>(table.size())) return nullptr;
    // The pointer is to the table's own key, so it must not be used after the entry is erased.
    return &std::next(table.begin(), index)->first;
}

void doExtract(WorkbookMgr& book, const std::string& name) {
    VExtract* extract = findExtract(book, name);
    Sheet* sheet = book.theSheet();
    if (!extract || !sheet) return;
    extract->theSheet = sheet;
    // This is the overload that takes a cell store and an extract; it works on the sheet bound
    // just above.
    doExtract(sheet->cells, extract);
}

}  // namespace vorn
