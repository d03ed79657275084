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

bool PaintEngine::markerMayUseMemo() const {
    // What stamped() asks before it takes a picture, and nothing waiting to
    // pair with the fill.
    return mayWait() && antialias_ && imageReachable() && !stamps_.hasWaiting() &&
           toDevice_.type() != QTransform::TxProject;
}

bool PaintEngine::markerFromMemo(const double* deltas, std::size_t sides, const std::array<float, 3>& fill,
                                 double width, QPointF first) {
    if (markerMemo_.generation != stamps_.generation()) return false;
    StampCache::Anchor place;
    if (!StampCache::anchorOf(toDevice_, first, place)) return false;
    const MarkerMemo::Entry& entry = markerMemo_.entries[place.phase];
    const QTransform& m = state_.ctm;
    const double linear[4] = {m.m11(), m.m12(), m.m21(), m.m22()};
    if (!entry.picture ||
        !entry.key.holds(deltas, sides, linear, fill, static_cast<quint64>(state_.color.rgba64()), width,
                         state_.miterLimit, state_.lineCap, state_.lineJoin) ||
        !markerMayUseMemo())
        return false;
    // As the fill would find it: the marks before it painted, the clip set.
    paintMarks();
    if (clipDirty_) applyClip();
    if (!deviceClipKnown_) return false;
    layPicture(entry.picture, *image_, deviceClip_, place.pixel + entry.offset);
    ++markersRemembered_;
    // setRgbColor's colour of the last channels, as the fill leaves it.
    if (fill != lastRgb_) {
        lastRgb_ = fill;
        lastColor_ = QColor::fromRgbF(fill[0], fill[1], fill[2]);
    }
    return true;
}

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
        std::uint64_t puts = 0, generation = 0;
        if (keyable) {
            first = toBase(x, y);
            if (markerFromMemo(deltas, sides, fill, std::fabs(width), first)) return;
            watch = markerMayUseMemo();
            puts = stamps_.putCount();
            generation = stamps_.generation();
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
        // Remembered only when the fill and the outline became one picture and
        // nothing else was laid down or left waiting.
        if (!watch || stamps_.putCount() != puts + 1 || !stamps_.lastPutWasPair() || stamps_.hasWaiting() ||
            stamps_.generation() != generation || !stamps_.lastPut())
            return;
        StampCache::Anchor place;
        if (!StampCache::anchorOf(toDevice_, first, place)) return;
        if (markerMemo_.generation != generation) {
            markerMemo_.clear();
            markerMemo_.generation = generation;
        }
        MarkerMemo::Entry& entry = markerMemo_.entries[place.phase];
        entry.key = key;
        entry.picture = stamps_.lastPut();
        entry.offset = stamps_.lastPutAt() - place.pixel;
    } catch (...) {
        rethrowAtStep(static_cast<std::size_t>(stage));
    }
}


}  // namespace vorn
