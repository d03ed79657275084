// The sheet's data commands that write new cells from old ones: smart fill,
// autosum, sort and the label tables. The store does the work; the sheet
// marks itself changed and has the result recalculated or shown.
#include "engine/AddressMoves.h"
#include "engine/CellsInterface.h"
#include "engine/Sheet.h"
#include "engine/SmartFillSteps.h"

#include <algorithm>

namespace vorn {

namespace {

bool autoRecalcOn(Sheet& sheet) { return sheet.cells.sheetDefaults().autoRecalc != 0; }

}  // namespace

bool Sheet::fillSmartToRange(CellAddress source, CellAddress start, CellAddress end, int mode) {
    setChanged(1);
    if (start.isNone() || end.isNone()) return true;
    start = plainAddress(start);
    end = plainAddress(end);
    vorn::sortRange(start, end);
    SmartFillSteps steps;
    bool filled = true;
    if (mode == 0) {
        filled = cells.fillSmartToRange(source, start, end, &steps);
    } else if (mode == 1 || mode == 2) {
        const GlobalFormat& g = cells.sheetDefaults();
        const std::uint32_t lastRow = std::min<std::uint32_t>(rowOfAddress(end), std::max(g.numRows, 1) - 1);
        const std::uint32_t lastCol = std::min<std::uint32_t>(colOfAddress(end), std::max(g.numCols, 1) - 1);
        const std::uint32_t from = mode == 1 ? colOfAddress(start) : rowOfAddress(start);
        const std::uint32_t to = mode == 1 ? lastCol : lastRow;
        // Every step is asked before the first fill, so a cancel changes
        // nothing at all.
        for (std::uint32_t i = from; i <= to && filled; ++i) {
            const ACell* cell = cells.findCell(mode == 1 ? makeAddress(rowOfAddress(start), i)
                                                         : makeAddress(i, colOfAddress(start)));
            int op = 0;
            double increment = 1.0;
            if (cell && !cell->hasFormula()) filled = smartFillStepFor(cell->getValueType(), steps, op, increment);
        }
        for (std::uint32_t i = from; i <= to && filled; ++i) {
            const CellAddress top = mode == 1 ? makeAddress(rowOfAddress(start), i) : makeAddress(i, colOfAddress(start));
            const CellAddress last = mode == 1 ? makeAddress(rowOfAddress(end), i) : makeAddress(i, colOfAddress(end));
            cells.fillSmartToRange(top, top, last, &steps);
        }
    } else {
        return true;
    }
    if (!filled) return false;
    if (autoRecalcOn(*this)) doRecalc();
    else if (bridge) bridge->redrawRange(start, end);
    return true;
}

void Sheet::autosumRange(CellAddress start, CellAddress end, int kind) {
    setChanged(1);
    cells.autosumRange(start, end, kind);
    if (autoRecalcOn(*this)) doRecalc();
    else if (bridge) bridge->redrawAll();
}

void Sheet::sortRange(CellAddress start, CellAddress end, int by, int key1, int order1, int key2, int order2,
                      int key3, int order3, int hasTitles) {
    setChanged(1);
    cells.sortRange(start, end, by, key1, order1, key2, order2, key3, order3, hasTitles);
    // The rows changed places without an entry to follow: what reads them
    // is worked out here, or it would show the old order's values.
    if (autoRecalcOn(*this)) doRecalc();
}

void Sheet::createLabelTableAt(CellAddress at) {
    setChanged(1);
    cells.createLabelTableAt(at);
    if (bridge) bridge->redrawAll();
}

void Sheet::createLabelRange(CellAddress start, CellAddress end, int direction) {
    setChanged(1);
    const CellAddress corners[2] = {start, end};
    noteCommand(kNoteLabelRange, corners, 2);
    cells.createLabelRange(start, end, direction);
    if (autoRecalcOn(*this)) doRecalc(start, end);
    else if (bridge) bridge->redrawAll();
}

}  // namespace vorn
