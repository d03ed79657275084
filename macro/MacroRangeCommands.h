#pragma once
// The macro commands on cells and ranges besides the assignments: FREEZE(,
// SETADDRESS(, the COPY( and CLEAR( families, SELECT(, SELECTALL(,
// CURRENTRANGE, CURRENTCELL, SETINPUT( and GETINPUT(. They act on the store
// directly and record no undo.

#include "formula/OpcodeTable.h"

namespace vorn {

void doFreezeValueScript(Stack& stack, EvalCall& call);
void doSetAddressScript(Stack& stack, EvalCall& call);
void doCopyScript(Stack& stack, EvalCall& call);
void doClearScript(Stack& stack, EvalCall& call);
void doSelectScript(Stack& stack, EvalCall& call);
void doSelectAllScript(Stack& stack, EvalCall& call);
void pushCurrentRange(Stack& stack, EvalCall& call);
void pushCurrentCell(Stack& stack, EvalCall& call);
void doSetInputScript(Stack& stack, EvalCall& call);
// Also a formula function.
void doGetInputScript(Stack& stack, EvalCall& call);

void installMacroRangeCommands();

}  // namespace vorn
