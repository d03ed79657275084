#pragma once
// The cached picture of a chart or rich-text box, and painting a picture into
// the current context (which must draw through a painter; other contexts get
// nothing).

#include "charts/GraphPicture.h"
#include "engine/Geometry.h"

#include <QImage>
#include <QPainter>

#include <functional>

namespace vorn {

class Graph;

class GraphCache : public GraphPicture {
public:
    GraphCache(const VRect& bounds, double scale);
    bool opaqueAt(double x, double y) const override;
    bool fits(const VRect& bounds, double scale) const;

    QImage image;  // premultiplied, scale device pixels a point
    double width, height, scale;
    // Every pixel was painted over by an opaque fill that covers it whole,
    // so the picture was not cleared first.
    bool opaque = false;
};

// Device pixels a point of the current context's user space; 0 when the
// current context has no painter.
double currentDeviceScale();
// The graph's cache, made or remade for this size and scale, cleared and
// painted by paint in object coordinates. Null, drawing nothing, when a
// side would pass kMaxCachedSide device pixels or the image cannot be made.
// opaqueGround says paint starts with an opaque fill of the whole bounds;
// when that fill covers each pixel whole, clearing first is left out.
GraphCache* paintIntoCache(Graph& graph, double scale, const std::function<void()>& paint,
                           bool opaqueGround = false);
// The graph's cache when it holds the current picture, else one rendered
// now; null when the graph cannot have one.
const GraphCache* currentCache(Graph& graph);
// Whether the current context takes pictures: it draws through a painter,
// or writes a PostScript file (which gets the picture's pixels as an image).
bool contextPaintsImages();
// Paints the image over rect (object coordinates, y up), its top row at the
// top of rect. A PostScript file lays transparent parts on white.
void paintImage(const QImage& image, const VRect& rect, QPainter::CompositionMode mode);

}  // namespace vorn
