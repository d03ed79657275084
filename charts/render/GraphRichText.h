#pragma once
// A rich-text box's content drawn from its RTF runs through dpsc: each
// paragraph word-wrapped to the width of its frame, runs in their own font,
// size and colour, lines going down from the top of the frame until it is
// full. The coordinates are y down (the caller flips them).

#include "engine/Geometry.h"
#include "platform/foundation/ByteBuffer.h"

namespace vorn {

// Content that is not RTF draws nothing.
void drawRichText(const ByteBuffer& rtf, const VRect& frame);

}  // namespace vorn
