#pragma once
// The vocabulary that macro statements add to the formula language: commands,
// named constants and the assignment operator. The compiler in macro mode
// searches these before the formula tables; their opcodes lie in 181-460.

#include "formula/NameEntry.h"

namespace vorn {

inline constexpr int kScriptFuncRowCount = 137;
inline constexpr int kScriptConstRowCount = 128;
inline constexpr int kScriptOprRowCount = 1;

extern const NameEntry scriptFuncs[kScriptFuncRowCount + 1];
extern const NameEntry scriptConsts[kScriptConstRowCount + 1];
extern const OperatorEntry scriptOprs[kScriptOprRowCount + 1];

// Same matching rules as findFunc, findConst and findOpr.
const NameEntry* findScriptFunc(const char* text);
const NameEntry* findScriptConst(const char* text);
const OperatorEntry* findScriptOpr(const char* text);

}  // namespace vorn
