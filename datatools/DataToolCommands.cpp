/*
 * Wraps the extract and scenario runs so that they can be undone. Each command resolves the range
 * about to be overwritten against the active sheet, records it for undo and only then starts the
 * run, because afterwards the old cells would be gone.
 */
#include "datatools/DataToolCommands.h"

#include "datatools/AScenario.h"
#include "datatools/WorkbookMgrDoesExtracts.h"
#include "datatools/WorkbookMgrWorkbookScenarios.h"
#include "engine/Sheet.h"
#include "engine/SheetReference.h"
#include "workbook/WorkbookMgr.h"

namespace vorn {

void extract(WorkbookMgr& book, const std::string& name) {
    std::optional<std::string> data, crit, dest;
    int type = 1;
    Sheet* current = book.theSheet();
    if (!current || !findExtractNamed(book, name, data, crit, dest, type) || !dest) return;
    CellAddress first = CellAddress::none();
    CellAddress last = CellAddress::none();
    std::uint16_t key = 0;
    if (isValidAddress(*dest, first, last, key, current) != kReferenceResolved) return;
    // A one-cell destination such as C3 has no second corner and is recorded as C3:C3.
    if (last.isNone()) last = first;
    Sheet::sortRange(first, last);
    if (Sheet* target = book.getSheetForKey(key))
        book.recordRangeUndo(*target, first, last, "Undo Extract", "Redo Extract");
    doExtract(book, name);
}

void doScenario(WorkbookMgr& book, const std::string& name) {
    AScenario* scenario = findScenario(book, name);
    Sheet* current = book.theSheet();
    if (!scenario || !current) return;
    CellAddress first = CellAddress::none();
    CellAddress last = CellAddress::none();
    std::uint16_t key = 0;
    // A table that was never set still resolves successfully, but with no cell as its corner, so
    // the corner needs its own test.
    if (!scenario->getTable(&current->cells, first, last, key) || first.isNone()) return;
    Sheet* target = key != 0 ? book.getSheetForKey(key) : nullptr;
    if (!target) return;
    book.recordRangeUndo(*target, first, last, "Undo Scenario", "Redo Scenario");
    runScenario(book, name);
}

}  // namespace vorn
