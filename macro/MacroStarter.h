#pragma once
// Starting macros of a workbook: one macro by name on a sheet, and the walks
// over the macros marked to run when the workbook opens or closes, which ask
// the user first.

#include <string>

namespace vorn {

class Sheet;
class WorkbookDocument;
struct ScriptError;

// Runs the macro on the sheet: the registry acts on the sheet's store and
// every macro asks the sheet's bridge whether to stop. The first error is
// shown in an alert; false then.
bool startScript(WorkbookDocument& book, Sheet& sheet, const std::string& name);

// The alert text of a failed run: the error, the macro and its line.
std::string scriptErrorMessage(WorkbookDocument& book, const ScriptError& error);

// The question asked before a workbook's macros run on their own.
std::string runMacrosQuestion(const std::string& bookName);

// Runs every macro marked to run on open (onClose false) or on close, after
// the user agreed; No, the default, runs nothing. The number that ran.
int runMarkedMacros(WorkbookDocument& book, Sheet& sheet, bool onClose);

}  // namespace vorn
