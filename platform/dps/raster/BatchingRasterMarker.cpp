// BatchingRaster: a chart's point markers, laid from the picture of the
// last one like it where nothing it depends on changed.

#include "platform/dps/raster/BatchingRaster.h"

namespace vorn {

bool BatchingRaster::markerMayUseMemo() const {
    // What stamped() asks before it takes a picture, and nothing waiting to
    // pair with the fill.
    return mayWait() && target_.antialias && target_.imageReachable() && !stamps_.hasWaiting() &&
           target_.toDevice.type() != QTransform::TxProject;
}

bool BatchingRaster::layRememberedMarker(const double* deltas, std::size_t sides, const std::array<float, 3>& fill,
                                         double width, QPointF first) {
    if (markerMemo_.generation != stamps_.generation()) return false;
    StampCache::Anchor place;
    if (!StampCache::anchorOf(target_.toDevice, first, place)) return false;
    const MarkerMemo::Entry& entry = markerMemo_.entries[place.phase];
    const GraphicsState& state = *target_.state;
    const QTransform& m = state.ctm;
    const double linear[4] = {m.m11(), m.m12(), m.m21(), m.m22()};
    if (!entry.picture ||
        !entry.key.holds(deltas, sides, linear, fill, static_cast<quint64>(state.color.rgba64()), width,
                         state.miterLimit, state.lineCap, state.lineJoin) ||
        !markerMayUseMemo())
        return false;
    // As the fill would find it: the marks before it painted, the clip set.
    paintMarks();
    if (target_.clipDirty) host_.applyClip();
    if (!target_.deviceClipKnown) return false;
    layPicture(entry.picture, target_.pixels, target_.deviceClip, place.pixel + entry.offset);
    ++markersRemembered_;
    return true;
}

bool BatchingRaster::watchMarker() {
    if (!markerMayUseMemo()) return false;
    watchedPuts_ = stamps_.putCount();
    watchedGeneration_ = stamps_.generation();
    return true;
}

void BatchingRaster::rememberMarker(const MarkerMemo::Key& key, QPointF first) {
    // Remembered only when the fill and the outline became one picture and
    // nothing else was laid down or left waiting.
    const std::uint64_t generation = watchedGeneration_;
    if (stamps_.putCount() != watchedPuts_ + 1 || !stamps_.lastPutWasPair() || stamps_.hasWaiting() ||
        stamps_.generation() != generation || !stamps_.lastPut())
        return;
    StampCache::Anchor place;
    if (!StampCache::anchorOf(target_.toDevice, first, place)) return;
    if (markerMemo_.generation != generation) {
        markerMemo_.clear();
        markerMemo_.generation = generation;
    }
    MarkerMemo::Entry& entry = markerMemo_.entries[place.phase];
    entry.key = key;
    entry.picture = stamps_.lastPut();
    entry.offset = stamps_.lastPutAt() - place.pixel;
}

}  // namespace vorn
