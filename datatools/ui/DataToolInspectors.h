#pragma once
// The workbook's inspector commands of the data tools: each presses its
// button of the inspector matrix, hands its panel the workbook and its
// current sheet, and shows the panel in the shared inspector window.

#include <string>

namespace vorn {

class WorkbookMgr;

// "queryInspector:", "extractInspector:" and "scenarioInspector:"; false
// for any other name.
bool performDataToolInspectorCommand(const std::string& name, WorkbookMgr* mgr);

// For tests: drops the shared panels, the details window and the model
// browser.
void destroyDataToolPanels();

}  // namespace vorn
