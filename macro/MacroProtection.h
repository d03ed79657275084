#pragma once
// The protection functions of the macro language (the entry mode of cells
// and the sheet's protection switch) and UPPERLEFT( and LOWERRIGHT(, which
// reduce a range to one of its corners.

#include "formula/OpcodeTable.h"

namespace vorn {

void setRangeProtection(Stack& stack, EvalCall& call);
void getCellProtection(Stack& stack, EvalCall& call);
void setSheetProtection(Stack& stack, EvalCall& call);
void getSheetProtection(Stack& stack, EvalCall& call);
void stripRangeInfo(Stack& stack, EvalCall& call);

void installMacroProtection();

}  // namespace vorn
