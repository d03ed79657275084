// The workbook's undoable query command.
#include "workbook/WorkbookMgr.h"

#include "engine/Sheet.h"
#include "workbook/QueryCommand.h"

namespace vorn {

namespace {
// The hooks live in a function's static, built on first use, so registering them does not depend
// on the order in which files are initialised.
QueryCommandHooks& hooksSlot() {
    static QueryCommandHooks hooks;
    return hooks;
}
}  // namespace

void registerQueryCommand(QueryCommandHooks hooks) { hooksSlot() = std::move(hooks); }
const QueryCommandHooks& queryCommandHooks() { return hooksSlot(); }

void WorkbookMgr::query(const std::string& name) {
    const QueryCommandHooks& hooks = queryCommandHooks();
    Sheet* current = theSheet();
    if (!hooks || !current) return;
    CellAddress first = CellAddress::none(), last = CellAddress::none();
    std::uint16_t key = 0;
    // The hook names the target range and the key of its sheet, which may not be the sheet shown.
    // If it returns false, nothing is changed.
    if (!hooks.destination(*this, name, current->cells, first, last, key)) return;
    Sheet* sheet = getSheetForKey(key);
    if (!sheet || first.isNone() || last.isNone()) {
        // Nothing to keep or clear; the runner tells that the range is bad.
        hooks.performQuery(current->cells, name);
        return;
    }
    // Must precede the clearing, since it keeps the cells the query is about to replace.
    recordRangeUndo(*sheet, first, last, "Undo Query", "Redo Query");
    sheet->clearRange(first, last, 0);
    hooks.performQuery(sheet->cells, name);
}

}  // namespace vorn
