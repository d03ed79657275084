/*
 * Builds and tears down the shared drawing objects. A non-null pointer marks an object as made, so
 * creation skips it; destruction frees what the object holds, then the object, and clears the
 * pointer so that it can be made again.
 */
#include "view/drawing/DrawingGlobals.h"

#include "platform/foundation/Zone.h"
#include "view/drawing/CellBorders.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/TbMetrics.h"

namespace vorn {

DPSChat* dpsc = nullptr;
TbMetrics* dpm = nullptr;
Zone* drawingZone = defaultZone();

void createDrawingObjects() {
    if (!dpsc) {
        dpsc = static_cast<DPSChat*>(zoneCalloc(drawingZone, 1, sizeof(DPSChat)));
        dpsc->init();
    }
    if (!dpm) {
        dpm = static_cast<TbMetrics*>(zoneCalloc(drawingZone, 1, sizeof(TbMetrics)));
        dpm->init();
    }
    installCellBorders();
}

void destroyDrawingObjects() {
    removeCellBorders();
    if (dpsc) {
        dpsc->free();
        zoneFree(drawingZone, dpsc);
        dpsc = nullptr;
    }
    if (dpm) {
        dpm->free();
        zoneFree(drawingZone, dpm);
        dpm = nullptr;
    }
}

}  // namespace vorn
