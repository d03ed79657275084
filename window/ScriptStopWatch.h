#pragma once
// While a macro runs, the window layer looks at the user's input now and
// then: a break key (Ctrl+. or Escape, platform/kit/BreakKeys.h) asks the
// run to stop ("!BREAK"). Every other key, click or close request made
// meanwhile is dropped, so that nothing else starts inside the run; windows
// still repaint, and the workbook windows are redrawn a few times a second
// so that they show what the macro has changed so far.

class QEvent;

namespace vorn {

// Registers the watch with the macro runs; once at start-up.
void installScriptStopWatch();

// An input event that arrives while a long run looks at the input: true
// when it is to be dropped (every key, click and close request); a break
// key also sets stop.
bool dropInputDuringRun(const QEvent* event, bool& stop);

}  // namespace vorn
