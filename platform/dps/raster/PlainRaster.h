#pragma once
// The rasteriser that paints each path, rectangle, glyph run and image
// through the painter's own fills and stroker, as it comes.

#include "platform/dps/raster/Rasteriser.h"

namespace vorn {

class PlainRaster : public Rasteriser {
public:
    PlainRaster(RasterTarget& target, RasterHost& host) : target_(target), host_(host) {}

    void fillPath() override;
    void strokePath(const QPen& pen) override;
    void strokeUserPath(const QPainterPath& user, const QPen& pen, const QTransform& userToBase) override;
    void fillRects(const double* rects, std::size_t count) override;
    bool strokeRects(const double*, std::size_t) override { return false; }
    bool fillAndStrokeRects(QColor, const double*, std::size_t, const double*, bool&) override { return false; }
    void drawGlyphs(const QGlyphRun& run, const QTransform* world) override;
    void drawImage(const QRectF& rect, const QImage& image, QPainter::CompositionMode mode) override;
    bool layRememberedMarker(const double*, std::size_t, const std::array<float, 3>&, double, QPointF) override {
        return false;
    }
    bool watchMarker() override { return false; }
    void rememberMarker(const MarkerMemo::Key&, QPointF) override {}
    void paintWaiting() override {}
    void painterChanged() override {}

protected:
    // Before the painter paints: what waits goes first, the clip is set
    // and the antialiasing hint.
    void prepare(bool antialias);

    RasterTarget& target_;
    RasterHost& host_;
};

}  // namespace vorn
