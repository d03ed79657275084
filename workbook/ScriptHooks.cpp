/*
 * Holds the installed macro hooks, the stop poller and the run state: a nesting depth and one stop
 * flag that nested runs share.
 */
#include "workbook/ScriptHooks.h"

namespace vorn {

namespace {

ScriptHooks& hooks() {
    static ScriptHooks installed;
    return installed;
}

std::function<void()>& poller() {
    static std::function<void()> installed;
    return installed;
}

int runDepth = 0;
bool stopRequested = false;

}  // namespace

void setScriptHooks(ScriptHooks h) { hooks() = std::move(h); }
const ScriptHooks& scriptHooks() { return hooks(); }

void beginScriptRun() {
    // A request left from an earlier run must not stop this one.
    if (runDepth++ == 0) stopRequested = false;
}

void endScriptRun() {
    // At depth 2 the first call leaves 1 and keeps a pending request; the outermost end clears it.
    if (runDepth > 0 && --runDepth == 0) stopRequested = false;
}

bool scriptIsRunning() { return runDepth > 0; }

void setScriptStopPoller(std::function<void()> p) { poller() = std::move(p); }

void requestScriptStop() {
    if (runDepth > 0) stopRequested = true;
}

bool takeScriptStop() {
    if (runDepth == 0) return false;
    // The poller may call requestScriptStop, so the flag is read only after it returns.
    if (!stopRequested && poller()) poller()();
    const bool stop = stopRequested;
    stopRequested = false;
    return stop;
}

}  // namespace vorn
