/*
 * Runs regression, multiplication and inversion over cell ranges: the cell store computes, and
 * finish passes its status back and refreshes the sheet when a report is wanted.
 */
#include "engine/CellsInterface.h"
#include "engine/Sheet.h"

namespace vorn {

namespace {

int finish(Sheet& sheet, int status, int report) {
    // A nonzero status goes back as it came, with no refresh.
    if (!report || status != 0) return status;
    // A full recalculation ends by redrawing, so redrawAll is asked for only when automatic
    // recalculation is off.
    if (sheet.cells.sheetDefaults().autoRecalc)
        sheet.doRecalc();
    else if (sheet.bridge)
        sheet.bridge->redrawAll();
    return status;
}

}  // namespace

int Sheet::doRegression(CellAddress x1, CellAddress x2, CellAddress y1, CellAddress y2, CellAddress out1,
                        CellAddress out2, int report) {
    setChanged(1);
    return finish(*this, cells.doRegression(x1, x2, y1, y2, out1, out2), report);
}

int Sheet::doMultiply(CellAddress a1, CellAddress a2, CellAddress b1, CellAddress b2, CellAddress out1,
                      CellAddress out2, int report) {
    setChanged(1);
    return finish(*this, cells.doMultiply(a1, a2, b1, b2, out1, out2), report);
}

int Sheet::doInvert(CellAddress s1, CellAddress s2, CellAddress d1, CellAddress d2, int report) {
    setChanged(1);
    return finish(*this, cells.doInvert(s1, s2, d1, d2), report);
}

}  // namespace vorn
