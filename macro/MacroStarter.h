#pragma once
// Starting macros of a workbook: one macro by name on a sheet, and the walks
// over the macros marked to run when the workbook opens or closes. Every
// start, whatever makes it (a macro key, a command button, opening or
// closing the workbook, a menu), goes through startScript: it asks for the
// user's consent (macrosMayRun), runs the macro and ends the run with
// Sheet::finishScriptRun, so the windows show what it changed.

#include <string>

namespace vorn {

class Sheet;
class WorkbookDocument;
struct ScriptError;

// Whether the workbook's macros may run. A workbook read from a file asks
// the user the first time (runMacrosQuestion) and keeps the answer while it
// is open; only the other button agrees: the default, closing the alert or
// having no alert panel at all refuses.
bool macrosMayRun(WorkbookDocument& book);

// Runs the macro on the sheet once the user agreed (false, silently, when
// not): the registry acts on the sheet's store and every macro asks the
// sheet's bridge whether to stop. The first error, and a name no macro has,
// is shown in an alert; false then.
bool startScript(WorkbookDocument& book, Sheet& sheet, const std::string& name);

// The alert text of a failed run: the error, the macro and its line.
std::string scriptErrorMessage(WorkbookDocument& book, const ScriptError& error);

// The question asked before a workbook's macros run.
std::string runMacrosQuestion(const std::string& bookName);

// Runs every macro marked to run on open (onClose false) or on close, once
// the user agreed; the number that ran. Nothing marked asks nothing.
int runMarkedMacros(WorkbookDocument& book, Sheet& sheet, bool onClose);

}  // namespace vorn
