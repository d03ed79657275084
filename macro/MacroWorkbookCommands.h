#pragma once
// The macro commands that reach beyond the sheet into its workbook and
// window: printing a report or a range through the print command, running
// a database query and a what-if scenario. A name that names nothing runs
// nothing; each pushes 0 unless an operand is wrong.

#include "formula/OpcodeTable.h"

namespace vorn {

void doReportScript(Stack& stack, EvalCall& call);
void doPrintScript(Stack& stack, EvalCall& call);
void doQueryScript(Stack& stack, EvalCall& call);
void doScenarioScript(Stack& stack, EvalCall& call);

void installMacroWorkbookCommands();

}  // namespace vorn
