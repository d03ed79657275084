#pragma once
// The macro commands on row heights and column widths, hidden rows and
// columns and manual page breaks.

#include "formula/OpcodeTable.h"

namespace vorn {

void doRCSizeScript(Stack& stack, EvalCall& call);
void setRCSizeScript(Stack& stack, EvalCall& call);
void getRCSize(Stack& stack, EvalCall& call);

void installMacroSizeCommands();

}  // namespace vorn
