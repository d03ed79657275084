#pragma once
// The registration point through which the macro language, a folder above
// the workbook, starts macros for the sheets' bridges, and through which the
// window layer lets the user stop a running macro. With nothing registered
// no macro exists and none runs.

#include <functional>
#include <string>

namespace vorn {

class Sheet;
class WorkbookDocument;

struct ScriptHooks {
    // Runs the workbook's macro of that name on the sheet and tells the user
    // of its first error; false when there is none or it failed.
    std::function<bool(WorkbookDocument& book, Sheet& sheet, const std::string& name)> run;
    std::function<bool(const WorkbookDocument& book, const std::string& name)> has;
};

void setScriptHooks(ScriptHooks hooks);
const ScriptHooks& scriptHooks();

// Stopping a running macro. The runner marks the run; while it lasts the
// poller (installed by the window layer) is called from each question of a
// sheet whether to stop, and may request a stop; the next question takes the
// request and answers yes, once.
void beginScriptRun();
void endScriptRun();
bool scriptIsRunning();
void setScriptStopPoller(std::function<void()> poller);
void requestScriptStop();
// True once after a request made while a macro runs.
bool takeScriptStop();

}  // namespace vorn
