#pragma once
// The vocabulary of the formula language: functions, constants and operators.
// Rows are searched in table order and the first row whose name starts the
// text wins, so a longer name stands before any name that is its prefix.

#include "formula/NameEntry.h"

namespace vorn {

// Row counts, without the end row.
inline constexpr int kFuncRowCount = 248;
inline constexpr int kConstRowCount = 94;
inline constexpr int kOprRowCount = 30;

extern const NameEntry funcs[kFuncRowCount + 1];
extern const NameEntry consts[kConstRowCount + 1];
extern const OperatorEntry oprs[kOprRowCount + 1];

// The first row whose name matches the start of text, letters a-z folded to
// upper case; null when none does (or text is null).
const NameEntry* findFunc(const char* text);
const OperatorEntry* findOpr(const char* text);
// As findFunc, but a constant must end a word: a row is passed over when the
// text goes on with "A"-"Z", a digit, "_" or "$" right after its name.
const NameEntry* findConst(const char* text);

}  // namespace vorn
