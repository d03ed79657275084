// PaintEngine: a chart's point markers, each in two saved states, laid from
// the picture of the last one like it where nothing it depends on changed.

#include "platform/dps/PaintEngine.h"

#include "platform/dps/PostScriptError.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vorn {

namespace {

float channelOf(double v) { return static_cast<float>(std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 1.0)); }

}  // namespace

void PaintEngine::markerInSavedStates(double x, double y, const double* deltas, std::size_t sides, const double* rgb,
                                      double width) {
    int stage = 0;
    try {
        const QTransform& m = state_.ctm;
        // A marker that could fail part way is only ever run step by step.
        const bool keyable = sides <= MarkerMemo::maxSides && m.m13() == 0 && m.m23() == 0 && m.m33() == 1 &&
                             std::isfinite(x) && std::isfinite(y) && std::isfinite(width) &&
                             stack_.size() + 2 <= maxSaveDepth;
        const std::array<float, 3> fill{channelOf(rgb[0]), channelOf(rgb[1]), channelOf(rgb[2])};
        QPointF first;
        bool watch = false;
        if (keyable) {
            first = toBase(x, y);
            if (raster_->layRememberedMarker(deltas, sides, fill, std::fabs(width), first)) {
                // setRgbColor's colour of the last channels, as the fill
                // leaves it.
                if (fill != lastRgb_) {
                    lastRgb_ = fill;
                    lastColor_ = QColor::fromRgbF(fill[0], fill[1], fill[2]);
                }
                return;
            }
            watch = raster_->watchMarker();
        }
        // Made before the state changes, in case the result is remembered.
        MarkerMemo::Key key;
        if (watch) {
            key.sides = sides;
            std::memcpy(key.deltas, deltas, sizeof(double) * 2 * sides);
            key.linear[0] = m.m11();
            key.linear[1] = m.m12();
            key.linear[2] = m.m21();
            key.linear[3] = m.m22();
            key.fill = fill;
            key.outline = static_cast<quint64>(state_.color.rgba64());
            key.lineWidth = std::fabs(width);
            key.miterLimit = state_.miterLimit;
            key.lineCap = state_.lineCap;
            key.lineJoin = state_.lineJoin;
        }
        gsave();
        stage = 1;
        newPath();
        stage = 2;
        moveTo(x, y);
        for (std::size_t k = 0; k < sides; ++k) {
            stage = 3 + static_cast<int>(k);
            rLineTo(deltas[2 * k], deltas[2 * k + 1]);
        }
        const int after = 3 + static_cast<int>(sides);
        stage = after;
        closePath();
        stage = after + 1;
        fillInSavedState(rgb);
        stage = after + 2;
        setLineWidth(width);
        stage = after + 3;
        stroke();
        stage = after + 4;
        grestore();
        if (watch) raster_->rememberMarker(key, first);
    } catch (...) {
        rethrowAtStep(static_cast<std::size_t>(stage));
    }
}


}  // namespace vorn
