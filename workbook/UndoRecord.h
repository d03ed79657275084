#pragma once
// One recorded reversing step: a closure that holds its receiver and copies
// of (or shared references to) everything it needs, such as a snapshot of
// cells, so that it can run long after the command that made it.

#include <functional>

namespace vorn {

using UndoRecord = std::function<void()>;

}  // namespace vorn
