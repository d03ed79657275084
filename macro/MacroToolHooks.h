#pragma once
// What the data tools lend the macro language, which sits below them:
// running a what-if scenario of a workbook. The data tools install it at
// start-up; with none installed SCENARIO( runs nothing.

#include <string>

namespace vorn {

class WorkbookMgr;

using ScenarioRunner = void (*)(WorkbookMgr& book, const std::string& name);

// Returns the runner it replaces.
ScenarioRunner setMacroScenarioRunner(ScenarioRunner runner);
ScenarioRunner macroScenarioRunner();

}  // namespace vorn
