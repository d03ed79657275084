/*
 * Joins all that was recorded into one space-separated text, flushing pending output first and
 * clearing the recording afterwards.
 */
#include "CellDrawingSupport.h"

#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"

namespace vorn {

std::string CellDrawingFixture::flushed() {
    dpsc->flush();
    std::string out;
    for (const std::string& sequence : sent()) out += (out.empty() ? "" : " ") + sequence;
    recording.clear();
    return out;
}

}  // namespace vorn
