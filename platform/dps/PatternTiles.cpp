/*
 * Draws whole repeats of a fill pattern into an image and hands it out alone or as a texture
 * brush. A request goes to cachedTile, which rounds the scale and looks the tile up; a miss runs
 * makeTile, which replays the pattern's steps through a paint engine. The shapes are drawn in
 * black and coloured afterwards, so what counts while drawing is their coverage. The tile's scale
 * may differ slightly from the one asked for, and the brush's transform makes up for that.
 */
#include "platform/dps/PatternTiles.h"

#include "platform/dps/FillPatterns.h"
#include "platform/dps/PaintEngine.h"

#include <QPainter>

#include <cmath>
#include <map>
#include <tuple>

namespace vorn {

namespace {

// How many whole repeats (at most 8) make a whole number of pixels, and that
// number of pixels; without such a count, one repeat rounded.
std::pair<int, int> tileSpan(double step, double scale) {
    // A step of 7.5 at scale 1 gives 15 whole pixels after two repeats. A step of 56.55 finds no
    // count up to 8, so it gets one repeat of 57 pixels.
    for (int repeats = 1; repeats <= 8; ++repeats) {
        const double pixels = repeats * step * scale;
        if (std::fabs(pixels - std::round(pixels)) < 0.01 && pixels >= 1.0) {
            return {repeats, static_cast<int>(std::round(pixels))};
        }
    }
    return {1, std::max(1, static_cast<int>(std::round(step * scale)))};
}

// Path and graphics state stay in the engine between calls, so a run can set up what the squiggle
// after it paints.
void runSteps(PaintEngine& engine, const std::vector<PatternStep>& steps) {
    for (const PatternStep& s : steps) {
        const auto& a = s.args;
        switch (s.op) {
        case PatternOp::MoveTo: engine.moveTo(a[0], a[1]); break;
        case PatternOp::LineTo: engine.lineTo(a[0], a[1]); break;
        case PatternOp::RMoveTo: engine.rMoveTo(a[0], a[1]); break;
        case PatternOp::RLineTo: engine.rLineTo(a[0], a[1]); break;
        case PatternOp::CurveTo: engine.curveTo(a[0], a[1], a[2], a[3], a[4], a[5]); break;
        case PatternOp::RCurveTo: engine.rCurveTo(a[0], a[1], a[2], a[3], a[4], a[5]); break;
        case PatternOp::Arc: engine.arc(a[0], a[1], a[2], a[3], a[4], false); break;
        case PatternOp::ArcN: engine.arc(a[0], a[1], a[2], a[3], a[4], true); break;
        case PatternOp::ClosePath: engine.closePath(); break;
        case PatternOp::NewPath: engine.newPath(); break;
        case PatternOp::Stroke: engine.stroke(); break;
        case PatternOp::Fill: engine.fill(); break;
        case PatternOp::RectFill: {
            const double r[4] = {a[0], a[1], a[2], a[3]};
            engine.rectFill(r, 1);
            break;
        }
        case PatternOp::RectStroke: {
            const double r[4] = {a[0], a[1], a[2], a[3]};
            engine.rectStroke(r, 1);
            break;
        }
        case PatternOp::SetLineWidth: engine.setLineWidth(a[0]); break;
        case PatternOp::SetLineCap: engine.setLineCap(static_cast<int>(a[0])); break;
        case PatternOp::SetLineJoin: engine.setLineJoin(static_cast<int>(a[0])); break;
        case PatternOp::Translate: engine.translate(a[0], a[1]); break;
        case PatternOp::Scale: engine.scale(a[0], a[1]); break;
        case PatternOp::Rotate: engine.rotate(a[0]); break;
        }
    }
}

struct Tile {
    QImage image;
    double scaleX = 1;
    double scaleY = 1;
};

Tile makeTile(int number, QColor color, double scale, bool yDown, bool forPrinting) {
    const FillPattern& p = fillPattern(number);
    const auto [repeatsX, pixelsX] = tileSpan(p.xStep, scale);
    const auto [repeatsY, pixelsY] = tileSpan(p.yStep, scale);
    const double width = repeatsX * double(p.xStep);
    const double height = repeatsY * double(p.yStep);
    Tile tile;
    // The scale after rounding to whole pixels: 57 pixels over 56.55 units is about 1.008. Drawing
    // at it ends the repeat exactly on the tile's edge.
    tile.scaleX = pixelsX / width;
    tile.scaleY = pixelsY / height;
    tile.image = QImage(pixelsX, pixelsY, QImage::Format_ARGB32_Premultiplied);
    tile.image.fill(Qt::transparent);
    {
        QPainter painter(&tile.image);
        painter.setRenderHint(QPainter::Antialiasing, !forPrinting);
        if (yDown) {
            // Pattern y 0 goes to the bottom edge at pixelsY, and y height goes to 0.
            painter.setTransform(QTransform(tile.scaleX, 0, 0, -tile.scaleY, 0, pixelsY));
        } else {
            painter.setTransform(QTransform::fromScale(tile.scaleX, tile.scaleY));
        }
        // Every copy of the cell whose box reaches into the tile.
        const int firstX = static_cast<int>(std::floor((0 - p.box[2]) / p.xStep));
        // With a box from -2 to 10, a step of 8 and a width of 16, copies -2 to 3 are drawn.
        // Rounding outward may add a copy that misses the tile and paints nothing, but leaving out
        // one that reaches in would break the pattern at the seam.
        const int lastX = static_cast<int>(std::ceil((width - p.box[0]) / p.xStep));
        const int firstY = static_cast<int>(std::floor((0 - p.box[3]) / p.yStep));
        const int lastY = static_cast<int>(std::ceil((height - p.box[1]) / p.yStep));
        PaintEngine engine(&painter);
        engine.setAntialiasing(!forPrinting);
        engine.setRgbColor(0, 0, 0);
        for (int j = firstY; j <= lastY; ++j) {
            for (int i = firstX; i <= lastX; ++i) {
                engine.gsave();
                engine.translate(i * double(p.xStep), j * double(p.yStep));
                // The pattern's box holds two corners, while rectClip takes an origin and a size.
                const double box[4] = {p.box[0], p.box[1], double(p.box[2]) - p.box[0], double(p.box[3]) - p.box[1]};
                engine.rectClip(box, 1);
                for (const auto& run : p.runs) {
                    runSteps(engine, run);
                    runSteps(engine, p.squiggle);
                }
                engine.grestore();
            }
        }
        // The engine may still hold shapes waiting to be painted together.
        engine.paintWaiting();
        // SourceIn keeps the drawn coverage, scaled by the colour's own alpha, and replaces the
        // black. Transform and clip are dropped so that the fill covers the whole image in pixels.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.resetTransform();
        painter.setClipping(false);
        painter.fillRect(tile.image.rect(), color);
    }
    if (forPrinting) {
        // Premultiplied pixels hold no colour where alpha is 0, so the colour is written afresh
        // into a straight format and the alpha alone is copied.
        QImage straight(tile.image.size(), QImage::Format_ARGB32);
        for (int y = 0; y < straight.height(); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(tile.image.constScanLine(y));
            auto* out = reinterpret_cast<QRgb*>(straight.scanLine(y));
            for (int x = 0; x < straight.width(); ++x) out[x] = qRgba(color.red(), color.green(), color.blue(), qAlpha(in[x]));
        }
        tile.image = straight;
    }
    return tile;
}

using TileKey = std::tuple<int, QRgb, int, bool, bool>;

std::map<TileKey, Tile>& tileCache() {
    static std::map<TileKey, Tile> cache;
    return cache;
}

// The reference holds until a later miss clears a full cache, so callers copy what they need at
// once.
const Tile& cachedTile(int number, QColor color, double deviceScale, bool yDown, bool forPrinting) {
    // Scales are kept to quarter steps between 1 and 8 so the cache stays small.
    double scale = std::clamp(std::round(deviceScale * 4.0) / 4.0, 1.0, 8.0);
    // std::clamp passes NaN through, so it is caught here; infinity has already become 8.
    if (!std::isfinite(scale)) scale = 1.0;
    // A device scale of 2.1 rounds to 2.0 and is keyed as 8; quarter steps make this product
    // exact.
    const TileKey key{number, color.rgba(), static_cast<int>(scale * 4), yDown, forPrinting};
    auto& cache = tileCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    if (cache.size() >= 512) cache.clear();
    return cache.emplace(key, makeTile(number, color, scale, yDown, forPrinting)).first->second;
}

} // namespace

QImage fillPatternTile(int number, QColor color, double deviceScale, bool yDown, bool forPrinting) {
    return cachedTile(number, color, deviceScale, yDown, forPrinting).image;
}

QBrush fillPatternBrush(int number, QColor color, double deviceScale, bool yDown, bool forPrinting) {
    const Tile& tile = cachedTile(number, color, deviceScale, yDown, forPrinting);
    QBrush brush(tile.image);
    // Brings pixels back to pattern units, so a tile of 57 pixels covers 56.55 units again and the
    // repeats do not drift.
    brush.setTransform(QTransform::fromScale(1.0 / tile.scaleX, 1.0 / tile.scaleY));
    return brush;
}

}  // namespace vorn
