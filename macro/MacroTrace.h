#pragma once
// The Trace Macros switch: while it is on, every statement a macro runs is
// first shown through the alert manager (its line and the evaluation
// cell's address) and waits for the user's Continue; Stop ends the macro
// with "!BREAK". Off at launch.

namespace vorn {

bool macroTracing();
void setMacroTracing(bool on);

}  // namespace vorn
