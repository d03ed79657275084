#pragma once
// The undoable extract and scenario commands of a workbook window: each
// keeps the range it will write (an extract's destination, a scenario's
// table) for undo, under "Undo Extract" / "Redo Extract" and "Undo Scenario"
// / "Redo Scenario", then runs.

#include <string>

namespace vorn {

class WorkbookMgr;

// Nothing when there is no such extract or its destination is not a
// reference (a label name, for example).
void extract(WorkbookMgr& book, const std::string& name);
// Nothing when there is no such scenario or its table does not resolve to a
// sheet of the workbook.
void doScenario(WorkbookMgr& book, const std::string& name);

}  // namespace vorn
