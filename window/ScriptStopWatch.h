#pragma once
// While a macro runs, the window layer looks at the user's input now and
// then: Ctrl+. or Escape asks the run to stop ("!BREAK"). Every other key,
// click or close request made meanwhile is dropped, so that nothing else
// starts inside the run; windows still repaint.

class QEvent;

namespace vorn {

// Registers the watch with the macro runs; once at start-up.
void installScriptStopWatch();

// Whether a key press is one of the stop keys.
bool isScriptStopKey(int key, bool controlHeld);

// An input event that arrives while a long run looks at the input: true
// when it is to be dropped (every key, click and close request); a stop key
// also sets stop.
bool dropInputDuringRun(const QEvent* event, bool& stop);

}  // namespace vorn
