#pragma once
// The chart-item functions of the macro language: single settings of a
// chart of the executing store read and changed by item number, and the
// chart's type. An item number outside its kind's range, an unknown chart
// for a reading function or SETGRAPHTYPE(, a series outside the chart's
// colours and a value that is no finite number give error 11; a setter
// naming no chart pushes 0 and changes nothing.

#include "formula/OpcodeTable.h"

namespace vorn {

void doGetGraphItemRangeFunc(Stack& stack, EvalCall& call);
void doGetGraphItemStringFunc(Stack& stack, EvalCall& call);
void doGetGraphItemValueFunc(Stack& stack, EvalCall& call);
void doSetGraphItemRangeFunc(Stack& stack, EvalCall& call);
void doSetGraphItemStringFunc(Stack& stack, EvalCall& call);
void doSetGraphItemValueFunc(Stack& stack, EvalCall& call);
void doSetGraphElementColorFunc(Stack& stack, EvalCall& call);
void doSetGraphItemColorFunc(Stack& stack, EvalCall& call);
void doGetGraphTypeScript(Stack& stack, EvalCall& call);
void doSetGraphTypeScript(Stack& stack, EvalCall& call);

void installMacroGraphItems();

}  // namespace vorn
