/*
 * Answers a mouse press with a beep and ignores the event.
 */
#include "view/FixedRuler.h"

#include "engine/SystemInfo.h"

namespace vorn {

void FixedRuler::mouseDown(QMouseEvent*) { doBeep(); }

}  // namespace vorn
