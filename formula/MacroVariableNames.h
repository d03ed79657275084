#pragma once

namespace vorn {

// Names of macro variables, which macro statements may use where a formula
// has a label: a global variable starts with "?", a local one with "$".

// The length of the global variable name at the start of the text: "?" and
// the run of letters, digits, "_", "$", "?", "\" and "." after it; 0 when the
// text does not start with "?" (or is null).
int isGlobalVar(const char* text);
// The same for a local variable name, which starts with "$". The compiler
// asks only after the address reader has had its turn, so $A$1 stays an
// address.
int isLocalVar(const char* text);

}  // namespace vorn
