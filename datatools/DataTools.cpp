/*
 * Connects extracts, scenarios and queries to the workbook's record handling through registered
 * callbacks. When a workbook is read, each extract or scenario entry is decoded into a new object
 * that is stored in its table under its own name; when it is written, writeAll goes through the
 * table and encodes each object. Installing and uninstalling act on registrations shared by the
 * whole program, not on a single workbook.
 */
#include "datatools/DataTools.h"

#include "datatools/AScenario.h"
#include "datatools/OwnedEntry.h"
#include "datatools/QueryRunner.h"
#include "datatools/VExtract.h"
#include "datatools/WorkbookMgrWorkbookScenarios.h"
#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "macro/MacroToolHooks.h"
#include "workbook/QueryCommand.h"
#include "workbook/RecordOwners.h"
#include "workbook/WorkbookDocument.h"
#include "workbook/WorkbookMgr.h"
#include "workbook/WorkbookRecordTypes.h"

#include <memory>

namespace vorn {

namespace {

// The cast from the wrapper's engine object is unchecked, so T must be the type that table really
// holds; the two callers pair them by hand. Entries come out in the table's own order.
template <class T>
std::vector<ByteBuffer> writeAll(const EngineObjectTable& table, ByteBuffer (T::*write)() const) {
    std::vector<ByteBuffer> entries;
    entries.reserve(table.size());
    for (const auto& [name, wrapper] : table) entries.push_back((static_cast<T*>(wrapper->getEngineObject())->*write)());
    return entries;
}

void readExtract(WorkbookDocument& book, const ByteBuffer& entry) {
    auto extract = std::make_unique<VExtract>();
    extract->readExtractRecord(entry);
    // The name is copied out because the object is moved away in the same call that needs it. If
    // decoding raises, the unique_ptr frees the object and the table has not been touched.
    const std::string name = extract->name;
    OwnedEntry<VExtract>::store(book.tables.extracts, name, std::move(extract));
}

void readScenario(WorkbookDocument& book, const ByteBuffer& entry) {
    auto scenario = std::make_unique<AScenario>();
    scenario->readScenarioRecord(entry);
    const std::string name = scenario->name;
    OwnedEntry<AScenario>::store(book.tables.scenarios, name, std::move(scenario));
}

}  // namespace

void installDatatools() {
    registerTableEntryOwner(recordType(BookRecord::Extracts),
                            {readExtract, [](const WorkbookDocument& book) {
                                 return writeAll(book.tables.extracts, &VExtract::writeExtractRecord);
                             }});
    registerTableEntryOwner(recordType(BookRecord::Scenarios),
                            {readScenario, [](const WorkbookDocument& book) {
                                 return writeAll(book.tables.scenarios, &AScenario::writeScenarioRecord);
                             }});
    setMacroScenarioRunner(runScenario);
    // Sets up the queries' share, which uninstallDatatools takes back through the Queries table
    // and the query command.
    installQueryTools();
}

void uninstallDatatools() {
    // Registering an empty owner replaces the callbacks, so none of them is left behind for these
    // tables.
    for (const BookRecord table : {BookRecord::Extracts, BookRecord::Scenarios, BookRecord::Queries})
        registerTableEntryOwner(recordType(table), {});
    setMacroScenarioRunner(nullptr);
    registerQueryCommand({});
}

}  // namespace vorn
