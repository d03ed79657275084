/*
 * Stores typed text in a cell and reads it back. setCellString applies the sheet's protection,
 * stores through cells, notes a successful entry and then recalculates or redraws; enterCellString
 * adds a repaint of the cell's own rectangle.
 */
#include "engine/Sheet.h"

#include "engine/CellsInterface.h"

namespace vorn {

int Sheet::setCellString(const char* text, CellAddress address, int unused, int* errorStart, int* errorEnd,
                         int prefixes, int redraw) {
    // Asked before the entry changes anything: only when every sheet's
    // values were current can the recalculation follow this entry alone.
    const bool followEntry = redraw && cells.sheetDefaults().autoRecalc && canFollowEntry();
    setChanged(1);
    if (!text) text = "";
    if (isProtected()) {
        // On a protected sheet a cell that does not exist yet counts as locked, because only an
        // existing cell can carry kModeUnprotected.
        ACell* cell = cells.findCell(address);
        if (!cell || cell->getFormat().otherInfo.mode() != kModeUnprotected) return 0;
    }
    const int result = cells.setCellString(address, text, unused, errorStart, errorEnd, prefixes);
    if (result) noteCommand(kNoteCellEntry, &address, 1);
    if (result) redrawGraphsOver(address, address);
    if (redraw) {
        if (cells.sheetDefaults().autoRecalc && followEntry)
            recalcAfterEntry(address);
        else if (cells.sheetDefaults().autoRecalc)
            doRecalc();
        else if (bridge)
            bridge->redrawRange(address, address);
    }
    return result;
}

int Sheet::enterCellString(const char* text, CellAddress address, int unused, int* errorStart, int* errorEnd) {
    const int result = setCellString(text, address, unused, errorStart, errorEnd, 0, 1);
    if (result && bridge) {
        VRect rect;
        getRectForCell(&rect, address);
        bridge->redrawRect(rect);
    }
    return result;
}

std::string Sheet::getCellString(CellAddress address) {
    ACell* cell = cells.findCell(address);
    if (!cell) return std::string();
    // The text may be null, and building a std::string from a null pointer is undefined, hence the
    // test.
    const char* text = cell->inputText();
    return text ? std::string(text) : std::string();
}

}  // namespace vorn
