// Starting a macro of the registry by name, and passing control from macro
// to macro along gotos.
#include "macro/Script.h"

#include "formula/FormulaErrorCode.h"

namespace vorn {

bool Script::run(const char* name, ScriptError& error) {
    error.script = name ? name : "";
    AScript* macro = find(error.script.c_str());
    if (!macro) {
        error.code = kErrScript;
        return false;
    }
    resetLocals();
    fillPendingGlobals();
    globals.clean(cells);
    return runFrom(macro, 0, error);
}

bool Script::runFrom(AScript* macro, int startStatement, ScriptError& error) {
    // A goto into another macro ends the run that made it and starts the
    // other in its place: one after the other in this loop, so that macros
    // passing control back and forth never deepen the call stack.
    for (;;) {
        const RunOutcome outcome = macro->run(startStatement, error);
        if (outcome != RunOutcome::Transfer) return outcome == RunOutcome::Done;
        error.script = std::move(transfer_);
        transfer_.clear();
        macro = find(error.script.c_str());
        if (!macro) {
            error.code = kErrScript;
            return false;
        }
        resetLocals();
        globals.clean(cells);
        startStatement = 0;
    }
}

}  // namespace vorn
