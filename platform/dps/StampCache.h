#pragma once
// Antialiased pictures of small filled or stroked paths, kept by shape,
// colour, pen and position within a quarter of a device pixel, and blended
// into an image's pixels. A chart's point markers repeat one shape by the
// thousand; the path rasteriser costs far more for each than copying the
// few pixels it lays down. A shape becomes a picture only when it comes a
// second time, so paths seen once cost little more than painting them.

#include <QColor>
#include <QImage>
#include <QPen>
#include <QRect>
#include <QTransform>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

class QPainterPath;

namespace vorn {

class StampCache {
public:
    // Paints path (in the space toDevice maps to device pixels), filled in
    // colour when pen is null, else stroked with pen, into image inside
    // clip. False, with nothing painted, when the path is too large or not
    // seen before: the caller paints it itself.
    bool paint(QImage& image, const QRect& clip, const QPainterPath& path, const QTransform& toDevice, QColor color,
               const QPen* pen);

    // Larger paths are left to the caller.
    static constexpr double maxExtent = 48;
    static constexpr int maxElements = 64;
    // Past this many pictures (or shapes seen once) the cache starts anew.
    static constexpr std::size_t limit = 2048;

private:
    struct Stamp {
        QImage pixels;  // premultiplied, only the part with any coverage
        QPoint offset;  // of pixels from the path's whole-pixel anchor
    };
    static Stamp render(const QPainterPath& path, const QTransform& toStamp, QSize size, QColor color, const QPen* pen);
    static void blend(QImage& image, const QRect& clip, const Stamp& stamp, QPoint at);

    std::unordered_map<std::string, Stamp> stamps_;
    std::unordered_set<std::string> seen_;
    std::string key_;
};

}  // namespace vorn
