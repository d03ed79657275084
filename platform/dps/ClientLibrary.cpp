/*
 * Forwards a few drawing calls to the current context and does nothing more when there is none;
 * the hit test builds its own small sequence, sends it and then collects the boolean.
 */
#include "platform/dps/ClientLibrary.h"

#include "platform/dps/BosBuilder.h"
#include "platform/dps/DrawingContext.h"

namespace vorn {

void PSinfill(float x, float y, int* result) {
    if (result) *result = 0;
    DrawingContext* context = DrawingContext::current();
    if (!context) return;
    BosBuilder b;
    b.real(x).real(y).name("infill");
    const auto bytes = b.bytes();
    context->writeBinaryObjectSequence(bytes.data(), bytes.size());
    bool hit = false;
    // Without a boolean to take, result keeps the 0 set at the start.
    if (context->takeBoolean(hit) && result) *result = hit ? 1 : 0;
}

void PSsetinstance(int flag) {
    if (DrawingContext* context = DrawingContext::current()) context->setInstance(flag != 0);
}

void PShideinstance(float x, float y, float width, float height) {
    if (DrawingContext* context = DrawingContext::current()) context->hideInstance(x, y, width, height);
}

void PSnewinstance() {
    if (DrawingContext* context = DrawingContext::current()) context->newInstance();
}

}  // namespace vorn
