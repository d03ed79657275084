#include "charts/render/GraphCache.h"

#include "charts/DrawChart.h"
#include "charts/render/GraphDraw.h"
#include "engine/RectUtils.h"
#include "platform/dps/PainterContext.h"
#include "platform/dps/PostScriptFileContext.h"
#include "platform/dps/PostScriptImage.h"
#include "platform/foundation/Log.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"

#include <cmath>

namespace vorn {

namespace {

int pixelsFor(double points, double scale) { return static_cast<int>(std::ceil(points * scale - 1e-9)); }

// A fill of the bounds covers every pixel of the picture whole only when its
// edges fall on pixel edges; elsewhere the edge pixels keep part of what
// lay under them.
bool fillsEveryPixel(const VRect& bounds, double scale) {
    return isWholeNumber(scale) && isWholeNumber(bounds.width) && isWholeNumber(bounds.height) &&
           static_cast<double>(static_cast<float>(bounds.width)) == bounds.width &&
           static_cast<double>(static_cast<float>(bounds.height)) == bounds.height;
}

}  // namespace

GraphCache::GraphCache(const VRect& bounds, double pixelScale)
    : image(pixelsFor(bounds.width, pixelScale), pixelsFor(bounds.height, pixelScale),
            QImage::Format_ARGB32_Premultiplied),
      width(bounds.width),
      height(bounds.height),
      scale(pixelScale) {
    if (!image.isNull()) image.setDevicePixelRatio(scale);
}

bool GraphCache::fits(const VRect& bounds, double pixelScale) const {
    // Scrolling leaves the scale alone but may round it a hair differently.
    return !image.isNull() && bounds.width == width && bounds.height == height &&
           std::fabs(pixelScale - scale) <= 1e-6 * scale;
}

bool GraphCache::opaqueAt(double x, double y) const {
    if (image.isNull() || !std::isfinite(x) || !std::isfinite(y)) return false;
    const double px = std::floor(x * scale), py = std::floor((height - y) * scale);
    if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) return false;
    return qAlpha(image.pixel(static_cast<int>(px), static_cast<int>(py))) != 0;
}

double currentDeviceScale() {
    auto* context = dynamic_cast<PainterContext*>(DrawingContext::current());
    if (!context || !context->engine().painter()) return 0.0;
    if (dpsc) dpsc->flush();
    QPainter* painter = context->engine().painter();
    const QTransform toDevice = context->engine().currentMatrix() * painter->worldTransform();
    const double linear = std::sqrt(std::fabs(toDevice.determinant()));
    const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const double scale = linear * ratio;
    return std::isfinite(scale) && scale > 0.0 ? scale : 0.0;
}

GraphCache* paintIntoCache(Graph& graph, double scale, const std::function<void()>& paint, bool opaqueGround) {
    DrawChart* chart = drawChartOf(graph);
    const VRect& bounds = graph.bounds;
    if (!chart || !dpsc || !(scale > 0.0) || !(bounds.width > 0.0) || !(bounds.height > 0.0)) return nullptr;
    if (bounds.width * scale > kMaxCachedSide || bounds.height * scale > kMaxCachedSide) {
        chart->picture.reset();
        return nullptr;
    }
    auto* cache = dynamic_cast<GraphCache*>(chart->picture.get());
    if (!cache || !cache->fits(bounds, scale)) {
        auto made = std::make_unique<GraphCache>(bounds, scale);
        if (made->image.isNull()) {
            vornLog("Cache not valid");
            chart->picture.reset();
            return nullptr;
        }
        cache = made.get();
        chart->picture = std::move(made);
    }
    // An opaque fill over whole pixels replaces whatever the image held, so
    // clearing it first would only cost a pass over every pixel.
    cache->opaque = opaqueGround && fillsEveryPixel(bounds, scale);
    if (!cache->opaque) cache->image.fill(Qt::transparent);

    // What dpsc keeps of the outer context's state does not hold in the
    // picture's context; it is put back for the outer one afterwards.
    dpsc->flush();
    DrawingContext* outer = DrawingContext::current();
    const std::uint32_t color = dpsc->cachedColor;
    const int colorValid = dpsc->colorValid;
    const FontHandle* font = dpsc->cachedFont;
    const int fontValid = dpsc->fontValid;
    const int flip = dpsc->cachedFlip;
    dpsc->colorValid = 0;
    dpsc->fontValid = 0;
    {
        QPainter painter(&cache->image);
        PainterContext context(&painter, true);
        if (outer) context.setFocusFlipped(outer->isFocusFlipped());
        CurrentContextScope scope(&context);
        dpsc->gsave();
        dpsc->translate(0.0f, static_cast<float>(bounds.height));
        dpsc->scale(1.0f, -1.0f);
        paint();
        dpsc->grestore();
        dpsc->flush();
    }
    dpsc->cachedColor = color;
    dpsc->colorValid = colorValid;
    dpsc->cachedFont = font;
    dpsc->fontValid = fontValid;
    dpsc->cachedFlip = flip;
    return cache;
}

bool contextPaintsImages() {
    DrawingContext* context = DrawingContext::current();
    return dynamic_cast<PainterContext*>(context) != nullptr || dynamic_cast<PostScriptFileContext*>(context) != nullptr;
}

void paintImage(const QImage& image, const VRect& rect, QPainter::CompositionMode mode) {
    DrawingContext* current = DrawingContext::current();
    if (image.isNull() || !current) return;
    // What was sent before goes first, so the picture lands in its place.
    if (dpsc) dpsc->flush();
    const QRectF place(rect.x, rect.y, rect.width, rect.height);
    if (auto* context = dynamic_cast<PainterContext*>(current)) {
        context->engine().drawImage(place, image, mode);
    } else if (auto* file = dynamic_cast<PostScriptFileContext*>(current)) {
        const std::string text = postScriptImage(image, place);
        if (!text.empty()) file->writePostScript(text);
    }
}

}  // namespace vorn
