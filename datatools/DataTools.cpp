#include "datatools/DataTools.h"

#include "datatools/AScenario.h"
#include "datatools/OwnedEntry.h"
#include "datatools/QueryRunner.h"
#include "datatools/VExtract.h"
#include "datatools/WorkbookMgrWorkbookScenarios.h"
#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "formula/FormulaErrorCode.h"
#include "formula/OpcodeTable.h"
#include "formula/Stack.h"
#include "workbook/RecordOwners.h"
#include "workbook/WorkbookDocument.h"
#include "workbook/WorkbookMgr.h"
#include "workbook/WorkbookRecordTypes.h"

#include <memory>

namespace vorn {

namespace {

constexpr int kScenarioCommand = 198;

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
    const std::string name = extract->name;
    OwnedEntry<VExtract>::store(book.tables.extracts, name, std::move(extract));
}

void readScenario(WorkbookDocument& book, const ByteBuffer& entry) {
    auto scenario = std::make_unique<AScenario>();
    scenario->readScenarioRecord(entry);
    const std::string name = scenario->name;
    OwnedEntry<AScenario>::store(book.tables.scenarios, name, std::move(scenario));
}

// SCENARIO(name) runs the scenario of the workbook the macro runs in.
void doScenarioCommand(Stack& stack, EvalCall& call) {
    OperandValue argument;
    stack.pop(argument);
    OperandValue text;
    int err = 0;
    argument.getValueInit(text, err);
    if (text.type == kValueError) return stack.pushMoved(text);
    if (text.type != kValueString || !text.string) return stack.pushError(kErrGeneral);
    CellsInterface* bridge = call.cells ? call.cells->bridge() : nullptr;
    WorkbookMgr* book = bridge ? bridge->getBook() : nullptr;
    if (!book) return stack.pushError(kErrGeneral);
    runScenario(*book, text.string);
    stack.pushNumber(1);
}

}  // namespace

void installDataTools() {
    registerTableEntryOwner(recordType(BookRecord::Extracts),
                            {readExtract, [](const WorkbookDocument& book) {
                                 return writeAll(book.tables.extracts, &VExtract::writeExtractRecord);
                             }});
    registerTableEntryOwner(recordType(BookRecord::Scenarios),
                            {readScenario, [](const WorkbookDocument& book) {
                                 return writeAll(book.tables.scenarios, &AScenario::writeScenarioRecord);
                             }});
    overrideOpcode(kScenarioCommand, {doScenarioCommand, exactly(1)});
    installQueryTools();
}

}  // namespace vorn
