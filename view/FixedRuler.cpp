#include "view/FixedRuler.h"

#include "engine/SystemInfo.h"

void FixedRuler::mouseDown(QMouseEvent*) { doBeep(); }
