#include "engine/Sheet.h"

#include "engine/CellsInterface.h"

namespace vorn {

int Sheet::setCellString(const char* text, CellAddress address, int unused, int* errorStart, int* errorEnd,
                         int prefixes, int redraw) {
    setChanged(1);
    if (!text) text = "";
    if (isProtected()) {
        ACell* cell = cells.findCell(address);
        if (!cell || cell->getFormat().otherInfo.mode() != kModeUnprotected) return 0;
    }
    const int result = cells.setCellString(address, text, unused, errorStart, errorEnd, prefixes);
    if (result) noteCommand(kNoteCellEntry, &address, 1);
    if (redraw) {
        if (cells.sheetDefaults().autoRecalc)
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
    const char* text = cell->input.getString();
    return text ? std::string(text) : std::string();
}

void Sheet::doRecalc() { recalcWithin(makeAddress(0, 0), makeAddress(maxCoord, maxCoord)); }

void Sheet::doRecalc(CellAddress start, CellAddress end) { recalcWithin(start, end); }

// Redraw requests and notices sent while a recalculation runs can lead back
// here; those calls return at once.
void Sheet::recalcWithin(CellAddress start, CellAddress end) {
    if (recalculating) return;
    recalculating = 1;
    struct Clear {
        int& flag;
        ~Clear() { flag = 0; }
    } clear{recalculating};
    noteCommand(kNoteRecalcStart, nullptr, 0);
    cells.uncacheGraphs();
    cells.recalcRange(start, end, 1);
    noteCommand(kNoteRecalcEnd, nullptr, 0);
    cells.resetBleed();
    if (bridge) bridge->redrawAll();
}

}  // namespace vorn
