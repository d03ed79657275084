#pragma once
// The macro commands that ask the user through the alert interface:
// PROMPT(, MENU( and ALERT(.

#include "formula/OpcodeTable.h"

namespace vorn {

// The longest answer PROMPT( keeps, in bytes.
inline constexpr std::size_t kPromptAnswerLimit = 499;
// The most items MENU( reads.
inline constexpr int kMenuItemLimit = 500;

void doPromptScript(Stack& stack, EvalCall& call);
void doMenuScript(Stack& stack, EvalCall& call);
void doAlertScript(Stack& stack, EvalCall& call);

void installMacroDialogCommands();

}  // namespace vorn
