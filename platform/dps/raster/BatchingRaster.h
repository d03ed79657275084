#pragma once
// The rasteriser of the short cuts, each held to PlainRaster's pixels:
// plain rectangles and their hairline outlines wait in a batch of
// device-pixel marks, small shapes that repeat are copied from pictures of
// them, and other plain-colour paths wait to be painted in bands by the
// paint threads; what none of them takes is painted as PlainRaster paints
// it. Each keeps its place in the order of painting: whatever waits in one
// is painted before another takes something.
//
// Spread over:
//   BatchingRaster.cpp        scheduling the marks, pictures and bands
//   BatchingRasterMarker.cpp  a chart's point markers laid from memory

#include "platform/dps/raster/BandedPaths.h"
#include "platform/dps/raster/MarkBatch.h"
#include "platform/dps/raster/MarkerMemo.h"
#include "platform/dps/raster/PlainRaster.h"
#include "platform/dps/raster/StampCache.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

class BatchingRaster : public PlainRaster {
public:
    BatchingRaster(RasterTarget& target, RasterHost& host);

    void fillPath() override;
    void strokePath(const QPen& pen) override;
    void strokeUserPath(const QPainterPath& user, const QPen& pen, const QTransform& userToBase) override;
    void fillRects(const double* rects, std::size_t count) override;
    bool strokeRects(const double* rects, std::size_t count) override;
    bool fillAndStrokeRects(QColor fill, const double* rects, std::size_t count, const double* outline,
                            bool& outlineLeft) override;
    bool layRememberedMarker(const double* deltas, std::size_t sides, const std::array<float, 3>& fill,
                             double width, QPointF first) override;
    bool watchMarker() override;
    void rememberMarker(const MarkerMemo::Key& key, QPointF first) override;
    void paintWaiting() override;
    void painterChanged() override { markerMemo_.clear(); }

    // What went wrong while the paint threads painted, since the last call;
    // what failed is left unpainted.
    std::vector<std::string> takePaintFailures();
    // How many markers were laid from the picture of one before them.
    std::uint64_t markersRemembered() const { return markersRemembered_; }

private:
    // What is painted now may wait: a plain colour painted source over at
    // full opacity.
    bool mayWait() const;
    // Rectangles in color as marks; with ready, the marks were readied for
    // them and the caller looks at the batch's size after them.
    void markRectFill(const double* rects, std::size_t count, QRgb color, bool ready);
    bool markRectStroke(const double* rects, std::size_t count, bool ready);
    // A path of many upright lines (an axis's ticks) waits among the marks.
    bool markUprightStroke(const QPen& pen);
    bool stamped(const QPen* pen);
    // Leaves path to be painted in bands; false when it must be painted now.
    bool queued(const QPainterPath& path, const QPen* pen, const QTransform& toDevice);
    // Paints the marks waiting, leaving a picture that waits to pair.
    void paintMarks();
    // Marks to come go straight into the image where the painter's pixels
    // are reachable and its clip a known rectangle.
    void markInto();
    // Before marks are added: what waits elsewhere goes first, the clip is
    // applied, and the marks go into the image where they can (markInto).
    void readyForMarks();
    void paintPaths();
    // Starts painting the shapes waiting, going on meanwhile.
    void startPaths();
    // Lays a picture of the stamp cache down in its turn among the shapes
    // waiting in bands.
    void layPicture(const StampCache::Picture& picture, const ImagePixels& image, const QRect& clip, QPoint at);
    bool markerMayUseMemo() const;

    MarkBatch marks_;
    // Paths waiting to be painted in bands; marks and paths never wait
    // together, so each keeps its place in the order of painting.
    BandedPaths paths_;
    QBrush fillBrush_{Qt::black};
    StampCache stamps_;
    MarkerMemo markerMemo_;
    std::uint64_t markersRemembered_ = 0;
    // What the stamp cache had laid down when a marker began to be watched.
    std::uint64_t watchedPuts_ = 0, watchedGeneration_ = 0;
};

}  // namespace vorn
