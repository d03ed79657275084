/*
 * Escape counts with or without Ctrl; the period needs commandHeld.
 */
#include "platform/kit/BreakKeys.h"

#include <Qt>

namespace vorn {

bool isBreakKey(int key, bool commandHeld) { return key == Qt::Key_Escape || (commandHeld && key == Qt::Key_Period); }

}  // namespace vorn
