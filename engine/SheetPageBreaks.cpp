/*
 * Sets and clears page breaks, and switches two recalculation and macro settings of the sheet.
 * Breaks are kept as flags in the row and column size tables, and rows chooses between the two.
 * Notices go out before the change they announce.
 */
#include "engine/Sheet.h"

#include "engine/CellsInterface.h"

namespace vorn {

void Sheet::setPageBreak(CellAddress at, int rows, int report) {
    setChanged(1);
    if (report) noteCommand(kNoteAttributes, &at, 1);
    // With no cell given no break is set, though the notice and the redraw still go out.
    if (!at.isNone()) {
        // Only one coordinate of the address counts: the row for a row break, the column for a
        // column break.
        if (rows)
            cells.rowSizes().setBreak(static_cast<int>(rowOfAddress(at)), 1);
        else
            cells.columnSizes().setBreak(static_cast<int>(colOfAddress(at)), 1);
    }
    if (report && bridge) bridge->sheetChanged();
}

void Sheet::clearPageBreaks(CellAddress start, CellAddress end, int rows, int report) {
    setChanged(1);
    const CellAddress corners[2] = {start, end};
    if (report) noteCommand(kNoteAttributes, corners, 2);
    if (!start.isNone() && !end.isNone()) {
        if (rows)
            cells.rowSizes().clearFlagInRange(static_cast<int>(rowOfAddress(start)), static_cast<int>(rowOfAddress(end)),
                                              kRunPageBreak);
        else
            cells.columnSizes().clearFlagInRange(static_cast<int>(colOfAddress(start)),
                                                 static_cast<int>(colOfAddress(end)), kRunPageBreak);
    }
    if (report && bridge) bridge->sheetChanged();
}

void Sheet::changeGlobalStepMacro(int on) {
    setChanged(1);
    noteCommand(kNoteSheetSettings, nullptr, 0);
    cells.sheetDefaults().stepMacro = on;
}

void Sheet::changeGlobalDebugRecalc(int on) {
    setChanged(1);
    noteCommand(kNoteSheetSettings, nullptr, 0);
    cells.sheetDefaults()._debugOn = on;
}

}  // namespace vorn
