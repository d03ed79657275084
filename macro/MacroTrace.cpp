/*
 * Holds one flag for the whole process, not per workbook.
 */
#include "macro/MacroTrace.h"

namespace vorn {

namespace {

bool tracing = false;

}  // namespace

bool macroTracing() { return tracing; }
void setMacroTracing(bool on) { tracing = on; }

}  // namespace vorn
