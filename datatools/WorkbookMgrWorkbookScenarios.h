#pragma once
// The workbook's table of scenarios by name (datatools/AScenario.h), kept in
// WorkbookTables::scenarios and saved with the workbook, and running one.

#include <string>

namespace vorn {

class AScenario;
class WorkbookMgr;

// The table takes a copy; the caller keeps its scenario. A scenario of the
// same name receives the copy.
void addScenario(WorkbookMgr& book, const AScenario& scenario);
void deleteScenario(WorkbookMgr& book, const std::string& name);
// Renaming and changing are one operation.
void updateScenario(WorkbookMgr& book, const std::string& oldName, const AScenario& scenario);
// Bound to the current sheet; null when absent.
AScenario* findScenario(WorkbookMgr& book, const std::string& name);
int numScenarios(WorkbookMgr& book);
// Null past the end.
const std::string* nameOfScenario(WorkbookMgr& book, int index);

// Fills the scenario's table. One input: each value of the first column
// below the corner goes into input 1, the formulas of the first row are
// recalculated and their values written into the value's row. Two inputs:
// each pair of a first-column and a first-row value goes into the inputs,
// the corner's formula is recalculated and its value written where they
// cross. Results are constants. Afterwards each input cell is itself again
// (its formula, value and format; gone when it did not exist) and what the
// run recalculated is recalculated once more. An input or table that does not
// resolve to a sheet of the workbook ends the run with nothing changed; an
// input 2 that names no label (or an empty one) makes a one-input run, one
// never set ends the run.
void runScenario(WorkbookMgr& book, const std::string& name);

}  // namespace vorn
