#pragma once
// The macro commands on the macro's sheet and its workbook: redisplay,
// recalculation, saving, renaming, labels, the shell, the matrix operations
// and goal seek, and sorting. None records undo.

#include "formula/OpcodeTable.h"

namespace vorn {

void doRedisplayScript(Stack& stack, EvalCall& call);
void doRecalcScript(Stack& stack, EvalCall& call);
void doSaveScript(Stack& stack, EvalCall& call);
void doNameSheetScript(Stack& stack, EvalCall& call);
void doSetLabelScript(Stack& stack, EvalCall& call);
void doSystemScript(Stack& stack, EvalCall& call);
void doRegressionScript(Stack& stack, EvalCall& call);
void doMultiplyScript(Stack& stack, EvalCall& call);
void doInvertScript(Stack& stack, EvalCall& call);
void doSolveScript(Stack& stack, EvalCall& call);
void doSortScript(Stack& stack, EvalCall& call);
void doAddInScriptFunc(Stack& stack, EvalCall& call);

void installMacroSheetCommands();

}  // namespace vorn
