#pragma once
// How PaintEngine's paint reaches the pixels. The engine keeps the graphics
// state and works out what to paint: the current path, a pen, rectangles,
// glyphs, an image; a rasteriser paints it on the engine's painter. There
// are two, held to the same pixels (tests/platform/dps/RasterisersTest.cpp):
//   PlainRaster     each through the painter's own fills and stroker
//   BatchingRaster  the short cuts first: rectangles and hairlines as
//                   device-pixel marks, small shapes that repeat copied
//                   from pictures of them, the rest painted in bands by the
//                   paint threads; what none of them takes, as PlainRaster

#include "platform/dps/GraphicsState.h"
#include "platform/dps/raster/ImagePixels.h"
#include "platform/dps/raster/MarkerMemo.h"

#include <QBrush>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <QTransform>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace vorn {

// The painter the engine paints on and what is known of it. The engine
// owns it and keeps it current (the clip, the painter it moves to); the
// rasterisers paint through it.
struct RasterTarget {
    // The engine's graphics state, as it is at each call.
    const GraphicsState* state = nullptr;
    QPainter* painter = nullptr;
    // The painter's transform when the engine began: base space.
    QTransform base;
    // Base space to device pixels (the painter's combined matrix, which
    // holds the device pixel ratio).
    QTransform toDevice;
    double devicePixelRatio = 1.0;
    // toDevice keeps rectangles upright and the painter paints source over
    // at full opacity, as marks and pictures do.
    bool batchable = false;
    // The image the painter draws on and the access to its pixels the
    // engine grants, when marks and pictures can go straight into them.
    QImage* image = nullptr;
    ImagePixels pixels;
    // The antialiasing hint last set on the painter (-1 not known).
    int hints = -1;
    // The clip of the state is yet to be set on the painter; once it is,
    // the device rectangle it leaves (deviceClipKnown false when it is no
    // plain rectangle).
    bool clipDirty = true;
    QRect deviceClip;
    bool deviceClipKnown = true;
    // Whether paths are drawn antialiased (rectangles never are).
    bool antialias = true;

    // The image is still the painter's, its pixels where they were.
    bool imageReachable() const { return image && image->constBits() == pixels.bits; }
};

// What a rasteriser asks the engine back: its current path, its brush and
// the clip.
class RasterHost {
public:
    // The current path as a QPainterPath, built from its calls if need be.
    virtual const QPainterPath& builtPath() const = 0;
    // The elements of the current path while it is kept inline.
    virtual const QPainterPath::Element* inlineElements(int& count) const = 0;
    // The state's colour or pattern as a brush.
    virtual QBrush currentBrush() const = 0;
    // Sets the state's clip on the painter, clipDirty then false.
    virtual void applyClip() = 0;

protected:
    virtual ~RasterHost() = default;
};

class Rasteriser {
public:
    virtual ~Rasteriser() = default;

    // The current path filled with the state's colour or pattern.
    virtual void fillPath() = 0;
    // The current path, in base space, stroked with pen.
    virtual void strokePath(const QPen& pen) = 0;
    // A path in user space stroked with pen there, under userToBase.
    virtual void strokeUserPath(const QPainterPath& user, const QPen& pen, const QTransform& userToBase) = 0;
    // Rectangles as x, y, width, height in user space, count of them,
    // filled with the state's colour or pattern.
    virtual void fillRects(const double* rects, std::size_t count) = 0;
    // Rectangles outlined with the state's line; false when the caller
    // strokes them as a path.
    virtual bool strokeRects(const double* rects, std::size_t count) = 0;
    // Rectangles filled in fill and outline outlined in the state's colour
    // at once; false, nothing done, when the caller paints them itself.
    // outlineLeft tells that the outline is still the caller's.
    virtual bool fillAndStrokeRects(QColor fill, const double* rects, std::size_t count, const double* outline,
                                    bool& outlineLeft) = 0;
    // A glyph run in the state's colour, in base space or under world.
    virtual void drawGlyphs(const QGlyphRun& run, const QTransform* world) = 0;
    // An image over rect in user space, clipped like a fill; its top row at
    // the top of rect whichever way user space points.
    virtual void drawImage(const QRectF& rect, const QImage& image, QPainter::CompositionMode mode) = 0;

    // A chart's point marker (see PaintEngine::markerInSavedStates): laid
    // from the picture of one like it before, true, where nothing it
    // depends on changed; else whether the one about to be painted step by
    // step may be remembered (watchMarker), and remembering it after.
    virtual bool layRememberedMarker(const double* deltas, std::size_t sides, const std::array<float, 3>& fill,
                                     double width, QPointF first) = 0;
    virtual bool watchMarker() = 0;
    virtual void rememberMarker(const MarkerMemo::Key& key, QPointF first) = 0;

    // Paints whatever is waiting.
    virtual void paintWaiting() = 0;
    // The engine moved to another painter: nothing waits by then.
    virtual void painterChanged() = 0;
};

}  // namespace vorn
