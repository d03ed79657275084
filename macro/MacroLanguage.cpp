/*
 * Connects three outside events to the macro registry of a workbook: loading its scripts record,
 * saving it, and a hook asking whether a macro exists. Loading goes through Script::of, while
 * saving and the name test use Script::find and must cope with a workbook that has no registry.
 */
#include "macro/MacroLanguage.h"

#include "engine/Sheet.h"
#include "macro/MacroOpcodes.h"
#include "macro/MacroStarter.h"
#include "macro/Script.h"
#include "workbook/KeptRecords.h"
#include "workbook/RecordOwners.h"
#include "workbook/ScriptHooks.h"
#include "workbook/WorkbookDocument.h"
#include "workbook/WorkbookMgr.h"
#include "workbook/WorkbookRecordTypes.h"

namespace vorn {

namespace {

void readScripts(WorkbookDocument& book, const ByteBuffer& body) { Script::of(book).readScriptRecord(body); }

ByteBuffer writeScripts(const WorkbookDocument& book) {
    Script* script = Script::find(book);
    if (!script) return emptyScriptRecord();
    // Globals are stored against the sheet the workbook shows.
    WorkbookMgr* window = book.firstWindow();
    Sheet* sheet = window ? window->theSheet() : nullptr;
    // With no window or no sheet in it, the registry's own store serves instead, so the record can
    // still be written.
    return script->writeScriptRecord(sheet ? &sheet->cells : script->cells);
}

bool hasScript(const WorkbookDocument& book, const std::string& name) {
    Script* script = Script::find(book);
    return script && script->find(name.c_str()) != nullptr;
}

}  // namespace

void installMacro() {
    installMacroOpcodes();
    registerRecordOwner(recordType(BookRecord::Scripts), {readScripts, writeScripts});
    setScriptHooks({startScript, hasScript});
}

void uninstallMacro() {
    registerRecordOwner(recordType(BookRecord::Scripts), {});
    setScriptHooks({});
}

}  // namespace vorn
