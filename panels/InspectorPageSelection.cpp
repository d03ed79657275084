/*
 * Lights a page's button, making the inspector window if needed, then deactivates the cell format
 * panel if one exists.
 */
#include "panels/InspectorPageSelection.h"

#include "panels/CellFormatPanel.h"
#include "panels/InspectorController.h"
#include "panels/InspectorMatrix.h"

namespace vorn {

void selectInspectorPage(std::uint32_t tag) {
    InspectorController::inspectorMatrix()->selectCellWithTag(tag);
    if (CellFormatPanel* formats = CellFormatPanel::existing()) formats->deactivate();
}

}  // namespace vorn
