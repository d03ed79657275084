/*
 * Asks the context whether a small square meets the stroke of its current path, by sending the
 * square as a user path to instroke and reading back the boolean.
 */
#include "view/drawing/PSProcedures.h"

#include "platform/dps/BosBuilder.h"
#include "platform/dps/DrawingContext.h"
#include "platform/dps/SystemNames.h"

namespace vorn {

void PShitLine(float x, float y, int* hit) {
    // Cleared first, so a missing context or a missing answer reads as a miss.
    if (hit) *hit = 0;
    DrawingContext* context = DrawingContext::current();
    if (!context) return;
    BosBuilder b;
    b.beginArray();
    b.real(-100).real(-100).real(10000).real(10000).name("setbbox");
    b.real(x).real(y).systemName(nameMoveto);
    // From (x - 4, y - 4) the sides run 8 right, 8 up and 8 left.
    b.real(-4).real(-4).systemName(nameRmoveto);
    b.real(8).real(0).systemName(nameRlineto);
    b.real(0).real(8).systemName(nameRlineto);
    b.real(-8).real(0).systemName(nameRlineto);
    b.systemName(nameClosepath);
    b.endArray();
    b.name("instroke");
    const auto bytes = b.bytes();
    context->writeBinaryObjectSequence(bytes.data(), bytes.size());
    bool value = false;
    if (context->takeBoolean(value) && hit) *hit = value ? 1 : 0;
}

}  // namespace vorn
