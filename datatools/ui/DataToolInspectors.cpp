/*
 * Opens the query, extract or scenario inspector for a command name, and tears down the shared
 * panels. Each branch takes the same path: select the matrix cell, give the shared panel its sheet
 * and workbook, then show it.
 */
#include "datatools/ui/DataToolInspectors.h"

#include "datatools/ui/ExtractInspector.h"
#include "datatools/ui/ModelBrowser.h"
#include "datatools/ui/QueryInspector.h"
#include "datatools/ui/ScenarioInspector.h"
#include "panels/InspectorController.h"
#include "panels/InspectorMatrix.h"
#include "workbook/WorkbookMgr.h"

#include <cstdint>

namespace vorn {

namespace {

// Each number is the tag by which the inspector matrix finds the button of one panel, so it must
// equal the tag that button carries.
constexpr std::uint32_t kQueryTag = 0x01000055u;
constexpr std::uint32_t kExtractTag = 0x010000A1u;
constexpr std::uint32_t kScenarioTag = 0x01000056u;

}  // namespace

bool performDataToolInspectorCommand(const std::string& name, WorkbookMgr* mgr) {
    // Without a workbook the panel still opens, and is given null for both sheet and workbook.
    Sheet* sheet = mgr ? mgr->theSheet() : nullptr;
    if (name == "queryInspector:") {
        InspectorController::inspectorMatrix()->selectCellWithTag(kQueryTag);
        QueryInspector& panel = QueryInspector::queryInspector();
        panel.setSheet(sheet, mgr);
        panel.openPanel();
    } else if (name == "extractInspector:") {
        InspectorController::inspectorMatrix()->selectCellWithTag(kExtractTag);
        ExtractInspector& panel = ExtractInspector::shared();
        panel.setSheet(sheet, mgr);
        panel.showPanel();
    } else if (name == "scenarioInspector:") {
        InspectorController::inspectorMatrix()->selectCellWithTag(kScenarioTag);
        ScenarioInspector& panel = ScenarioInspector::shared();
        panel.setSheet(sheet, mgr);
        panel.openPanel();
    } else {
        // The name must match exactly, colon included; false tells the caller that nothing was
        // selected or opened.
        return false;
    }
    return true;
}

void destroyDataToolPanels() {
    QueryInspector::destroyShared();
    ExtractInspector::destroyShared();
    ScenarioInspector::destroyShared();
    ModelBrowser::destroyShared();
}

}  // namespace vorn
