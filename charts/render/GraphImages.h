#pragma once
// The pictures of image graphs, drawn over bounds: a bitmap graph's PNG,
// and an EPS graph's EPSI preview or, without one, a framed placeholder with
// the picture's %%Title. PostScript itself is never interpreted. Pictures
// that cannot be read, and pictures sent to a context that takes none (a
// PostScript file), draw the placeholder.

#include "engine/Geometry.h"
#include "platform/foundation/ByteBuffer.h"

#include <QImage>

#include <optional>
#include <string>

namespace vorn {

class Graph;

void drawBitmapImage(Graph& graph);
void drawEpsImage(Graph& graph);

// What an EPS picture tells of itself in its comments.
struct EpsHeader {
    std::optional<VRect> boundingBox;  // %%BoundingBox: llx lly urx ury
    std::string title;                 // %%Title:
    QImage preview;                    // the EPSI preview, null without one
};
EpsHeader readEpsHeader(ByteView eps);

}  // namespace vorn
