#pragma once
// While a macro runs, the window layer looks at the user's input now and
// then: Ctrl+. or Escape asks the run to stop ("!BREAK"). Every other key,
// click or close request made meanwhile is dropped, so that nothing else
// starts inside the run; windows still repaint.

namespace vorn {

// Registers the watch with the macro runs; once at start-up.
void installScriptStopWatch();

// Whether a key press is one of the stop keys.
bool isScriptStopKey(int key, bool controlHeld);

}  // namespace vorn
