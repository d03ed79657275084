#pragma once
// The macro commands that set and read the format attributes of a range:
// colours, patterns, font styles and fonts, display formats, borders and
// alignment, with their getters. Every setter acts on the sheet of its range
// operand with the report flag 0 and records no undo.

#include "formula/OpcodeTable.h"

namespace vorn {

void doSetRangeColorScript(Stack& stack, EvalCall& call);
void doSetPatternScript(Stack& stack, EvalCall& call);
void doFormatScript1(Stack& stack, EvalCall& call);
void doSetFontScript(Stack& stack, EvalCall& call);
void doSetDisplayFmtScript(Stack& stack, EvalCall& call);
void doSetBorderSizeScript(Stack& stack, EvalCall& call);
void doSetBorderScript(Stack& stack, EvalCall& call);
void doOutlineScript(Stack& stack, EvalCall& call);
void doSetAlignScript(Stack& stack, EvalCall& call);
void doSetVertAlignScript(Stack& stack, EvalCall& call);
void doGetStuffScript(Stack& stack, EvalCall& call);
void doSetTemplateScript(Stack& stack, EvalCall& call);

void installMacroFormatCommands();

}  // namespace vorn
