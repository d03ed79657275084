#pragma once
// The keys with which the user breaks off what the program is doing on its
// own, a running macro above all: Escape, or Ctrl+. (the old platform's
// Command-period). Whatever is waiting for the user (the stop watch of a
// run, the trace panel) asks here, so every place stops on the same keys.

namespace vorn {

// key is a Qt::Key; commandHeld whether Ctrl (the old Command key) is down.
bool isBreakKey(int key, bool commandHeld);

}  // namespace vorn
