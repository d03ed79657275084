/*
 * Runs scripts and macros by name or by cell, and brings the sheet up to date after a script. A
 * name is tried as a script first and as a label second, both through the bridge, so without one
 * no macro is found by name.
 */
#include "engine/Sheet.h"

#include "engine/CellsInterface.h"

#include <string>

namespace vorn {

void Sheet::executeMacro(const char* name) {
    const std::string wanted = name ? name : "";
    if (bridge && bridge->hasScript(wanted)) {
        bridge->runScript(wanted);
    } else {
        CellAddress first = CellAddress::none();
        CellAddress second = CellAddress::none();
        std::uint16_t key = 0;
        // The label may lie on another sheet, so the macro runs on the sheet its key names,
        // starting at the label's first cell.
        if (bridge && bridge->findLabel(wanted, first, second, key))
            if (Sheet* holder = bridge->getSheetForKey(key)) holder->executeMacroAtCell(first);
    }
    setChanged(1);
}

void Sheet::executeMacroAtCell(CellAddress at) { cells.executeMacro(at, this); }

bool Sheet::runScript(const char* name, int /*notify*/) { return bridge && bridge->runScript(name ? name : ""); }

void Sheet::finishScriptRun() {
    setChanged(1);
    noteCommand(kNoteRecalcStart, nullptr, 0);
    if (cells.sheetDefaults().autoRecalc) doRecalc();
    if (bridge) bridge->sheetChanged();
}

bool Sheet::associateLabelWith(const std::string& name, std::vector<std::string>& keys,
                               const std::vector<CellValueRecord>& records, int offset, int byRows) {
    setChanged(1);
    return cells.associateLabel(name, keys, records, offset, byRows) != 0;
}

}  // namespace vorn
