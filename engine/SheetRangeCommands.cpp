/*
 * Clears, converts, copies and moves ranges of cells. The cell store does the work and the sheet
 * is marked changed; commands that can alter values then recalculate if the sheet does so
 * automatically, and the bridge is told to redraw. The clearing commands that touch contents also
 * refresh the charts reading the range, before any recalculation.
 */
#include "engine/CellsInterface.h"
#include "engine/Sheet.h"

namespace vorn {

namespace {

bool autoRecalcOn(Sheet& sheet) { return sheet.cells.sheetDefaults().autoRecalc != 0; }

}  // namespace

void Sheet::clearRange(CellAddress s, CellAddress e, int report) {
    if (s.isNone() || e.isNone()) return;
    if (isProtected()) {
        // On a protected sheet only a single existing cell whose own mode is unprotected may be
        // cleared; a larger range is refused whole, even if all its cells are unprotected.
        const ACell* cell = s == e ? cells.findCell(s) : nullptr;
        if (!cell || cell->getFormat().otherInfo.mode() != kModeUnprotected) return;
    }
    setChanged(1);
    cells.deleteRange(s, e);
    // The charts take their new digest here, so a recalculation that follows redraws them again
    // only if what they read changes once more.
    redrawGraphsOver(s, e);
    // Without a report the caller gets the cleared cells and refreshed charts, but no notice,
    // range redraw or recalculation.
    if (!report) return;
    const CellAddress corners[2] = {s, e};
    noteCommand(kNoteClearRange, corners, 2);
    if (bridge) bridge->redrawRange(s, e);
    if (autoRecalcOn(*this)) doRecalc();
}

void Sheet::clearFormatRange(CellAddress s, CellAddress e) {
    setChanged(1);
    cells.clearFormatInRange(s, e);
    if (bridge) bridge->redrawRange(s, e);
}

void Sheet::clearNumericInputRange(CellAddress s, CellAddress e) {
    setChanged(1);
    cells.clearNumericInputInRange(s, e);
    redrawGraphsOver(s, e);
    // Recalculating comes first, so that the sheet is announced as changed with its new values in
    // place.
    if (autoRecalcOn(*this)) doRecalc();
    if (bridge) bridge->sheetChanged();
}

void Sheet::clearStringInputRange(CellAddress s, CellAddress e) {
    setChanged(1);
    cells.clearStringInputInRange(s, e);
    redrawGraphsOver(s, e);
    if (autoRecalcOn(*this)) doRecalc();
    if (bridge) bridge->sheetChanged();
}

void Sheet::clearDataRange(CellAddress s, CellAddress e) {
    setChanged(1);
    cells.clearDataInRange(s, e);
    redrawGraphsOver(s, e);
    if (autoRecalcOn(*this)) doRecalc();
    if (bridge) bridge->sheetChanged();
}

void Sheet::clearFormulaValuesRange(CellAddress s, CellAddress e) {
    cells.clearFormulaValuesInRange(s, e);
    setChanged(1);
    redrawGraphsOver(s, e);
    if (autoRecalcOn(*this)) doRecalc();
    if (bridge) bridge->sheetChanged();
}

void Sheet::convertNumToStr(CellAddress s, CellAddress e) {
    setChanged(1);
    cells.convertNumToStr(s, e);
    // doRecalc redraws the sheets itself; redrawAll stands in for it when automatic recalculation
    // is off.
    if (autoRecalcOn(*this))
        doRecalc();
    else if (bridge)
        bridge->redrawAll();
}

void Sheet::convertStrToNum(CellAddress s, CellAddress e) {
    setChanged(1);
    cells.convertStrToNum(s, e);
    if (autoRecalcOn(*this))
        doRecalc();
    else if (bridge)
        bridge->redrawAll();
}

void Sheet::convertFormulaToValueRange(CellAddress s, CellAddress e) {
    cells.convertFormulaToValueInRange(s, e);
    if (autoRecalcOn(*this))
        doRecalc();
    else if (bridge)
        bridge->redrawAll();
    setChanged(1);
}

void Sheet::copyRangeTo(CellAddress s1, CellAddress s2, CellAddress d1, CellAddress d2) {
    setChanged(1);
    const CellAddress corners[4] = {s1, s2, d1, d2};
    // The notice carries source and destination corners and goes out before the cells are altered.
    noteCommand(kNoteCopyOrMove, corners, 4);
    const int result = cells.copyRangeTo(s1, s2, d1, d2);
    if (autoRecalcOn(*this)) doRecalc();
    // A zero result skips the spill reset and the change announcement, but not the recalculation
    // above.
    if (result) {
        cells.resetBleed();
        if (bridge) bridge->sheetChanged();
    }
}

void Sheet::moveRange(CellAddress s1, CellAddress s2, CellAddress d1, CellAddress d2, LostReferences* lost) {
    setChanged(1);
    const CellAddress corners[4] = {s1, s2, d1, d2};
    noteCommand(kNoteCopyOrMove, corners, 4);
    // lost is handed on to the store as it came; otherwise a move takes the same steps as a copy.
    const int result = cells.moveRangeTo(s1, s2, d1, d2, lost);
    if (autoRecalcOn(*this)) doRecalc();
    if (result) {
        cells.resetBleed();
        if (bridge) bridge->sheetChanged();
    }
}

}  // namespace vorn
