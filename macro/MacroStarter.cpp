/*
 * A start looks the macro up, settles consent, points the registry and its macros at the sheet,
 * runs, lets the sheet finish and only then reports an error. The walk for opening and closing
 * gathers the marked names first and sends each through that same start. The user's answer is kept
 * in the workbook's Script, so later starts do not ask again.
 */
#include "macro/MacroStarter.h"

#include "engine/Sheet.h"
#include "formula/FormulaErrorCode.h"
#include "macro/Script.h"
#include "workbook/ScriptHooks.h"
#include "workbook/WorkbookAlerts.h"
#include "workbook/WorkbookDocument.h"

#include <algorithm>
#include <vector>

namespace vorn {

namespace {

// Marks the run for the stop requests, also when the run throws.
struct ScriptRunMark {
    ScriptRunMark() { beginScriptRun(); }
    ~ScriptRunMark() { endScriptRun(); }
};

}  // namespace

std::string scriptErrorMessage(WorkbookDocument& book, const ScriptError& error) {
    std::string message = std::string(errorString(error.code)) + " (error " + std::to_string(error.code) + ")";
    Script* script = Script::find(book);
    AScript* macro = script ? script->find(error.script.c_str()) : nullptr;
    // A missing macro has no text to count lines in, so the message ends here. kErrScript from a
    // macro that exists gets a line number like other errors.
    if (error.code == kErrScript && !macro) return message + ": there is no macro \"" + error.script + "\"";
    message += " in macro \"" + error.script + "\"";
    if (macro && macro->text()) {
        const std::string& text = *macro->text();
        const std::size_t upTo = std::min<std::size_t>(static_cast<std::size_t>(std::max(error.offset, 0)), text.size());
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(upTo), '\n');
        message += ", line " + std::to_string(line);
    }
    return message;
}

bool macrosMayRun(WorkbookDocument& book) {
    Script& script = Script::of(book);
    if (script.consent == Script::Consent::unasked) {
        // A workbook's macros are its author's code.
        const bool agreed =
            workbookAlert("Vorn", runMacrosQuestion(book.workbookName), "No", "Run") == kWorkbookAlertAlternate;
        // A refusal is stored as well, and later starts then return false without asking.
        script.consent = agreed ? Script::Consent::granted : Script::Consent::refused;
    }
    return script.consent == Script::Consent::granted;
}

bool startScript(WorkbookDocument& book, Sheet& sheet, const std::string& name) {
    Script& script = Script::of(book);
    // A name no macro has is told without asking anything.
    const bool exists = script.find(name.c_str()) != nullptr;
    if (exists && !macrosMayRun(book)) return false;
    script.cells = &sheet.cells;
    // Every macro gets the bridge, not just the named one, because a goto can carry the run into
    // another macro.
    for (int i = 0; i < script.scriptCount(); ++i) script.scriptAt(i).sheetInterface = sheet.bridge;
    ScriptError error;
    bool ran = false;
    {
        // The inner block ends the mark before the sheet finishes and before an alert can wait for
        // the user.
        ScriptRunMark mark;
        ran = script.run(name.c_str(), error);
    }
    // A failed run may have changed cells before its error, as a finished
    // one has.
    if (exists) sheet.finishScriptRun();
    if (!ran) workbookAlert("Macro Error", scriptErrorMessage(book, error), "OK");
    return ran;
}

std::string runMacrosQuestion(const std::string& bookName) { return "Run the macros of '" + bookName + "'?"; }

int runMarkedMacros(WorkbookDocument& book, Sheet& sheet, bool onClose) {
    Script* script = Script::find(book);
    if (!script) return 0;
    // Names are kept rather than indexes or pointers, which adding or deleting a macro would
    // shift.
    std::vector<std::string> names;
    for (int i = 0; i < script->scriptCount(); ++i) {
        const AScript& macro = script->scriptAt(i);
        if (onClose ? macro.runOnClose : macro.autoExecute) names.push_back(macro.name());
    }
    if (names.empty() || !macrosMayRun(book)) return 0;
    int ran = 0;
    scriptsRunning = 1;
    for (const std::string& name : names) {
        // Checked before each macro, so clearing scriptsRunning ends the walk between two of them.
        // The destructor of Script clears it too.
        if (!scriptsRunning) break;
        startScript(book, sheet, name);
        // Counts macros started, including those that failed.
        ++ran;
    }
    scriptsRunning = 0;
    return ran;
}

}  // namespace vorn
