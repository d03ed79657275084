/*
 * Speeds up small shapes that are drawn repeatedly by keeping their rendered pixels and blending
 * them again. The paint step builds a key from the mapped shape, colour and subpixel position,
 * hashes it and looks for a stamp; on a shape's second appearance render makes one, and blend lays
 * it on the image. A false result means nothing was drawn and the caller has to paint the shape
 * itself. Shapes that are too large or complex are turned down before any lookup.
 */
#include "platform/dps/StampCache.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vorn {

namespace {

// Each channel of a premultiplied pixel times a / 255, rounded, two at once.
inline QRgb timesAlpha(QRgb x, uint a) {
    // Two channels sit 16 bits apart, leaving each product room to grow. Adding the product's own
    // high byte and 128 before the shift divides by 255 with rounding: 200 times 128 is 25600,
    // plus 100 and 128 is 25828, which shifts down to 100.
    uint t = (x & 0xff00ffu) * a;
    t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    uint u = ((x >> 8) & 0xff00ffu) * a;
    // The other two channels belong in the high bytes, so they are masked in place and not shifted
    // back.
    u = (u + ((u >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return u | t;
}

// Half away from zero, without a library call; callers keep v well inside
// the range of the result.
inline std::int64_t nearest(double v) { return static_cast<std::int64_t>(v + (v >= 0 ? 0.5 : -0.5)); }

// A value in fixed point for the key, held to a range any real shape keeps.
inline std::int32_t fixed(double v, double unit) {
    // Clamped before the cast, so a huge value cannot overflow 32 bits.
    return static_cast<std::int32_t>(nearest(std::clamp(v * unit, -1.0e9, 1.0e9)));
}

// Multiplying after each exclusive or makes the order of the words count. The unsigned cast keeps
// a negative word from filling the upper half with ones.
inline std::uint64_t mixed(std::uint64_t h, std::int32_t word) {
    return (h ^ static_cast<std::uint32_t>(word)) * 0x100000001b3ull;
}

// Folds the high bits into the low ones, which multiplication alone leaves poorly mixed.
inline std::uint64_t finished(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    return h ^ (h >> 33);
}

// The whole pixels a stamp spans on one axis, from the path's anchor pixel.
struct Reach {
    // Pixels before the anchor pixel, and the total including it.
    int before, size;
};

// Each side gets one spare pixel beyond the rounded distance. With anchor 10.25, range 8 to 14 and
// spill 1, there are 5 before and 6 after, so the size is 12.
Reach reachOf(double anchor, double low, double high, double spill) {
    const int before = static_cast<int>(std::ceil(anchor - low + spill)) + 1;
    const int after = static_cast<int>(std::ceil(high - anchor + spill)) + 1;
    return {before, before + after + 1};
}

}  // namespace

bool StampCache::paint(QImage& image, const QRect& clip, const QPainterPath& path, const QTransform& toDevice,
                       QColor color, const QPen* pen) {
    const int count = path.elementCount();
    if (count == 0 || count > maxElements || toDevice.type() == QTransform::TxProject) return false;
    // Points are mapped by the affine part alone, which is all there is.
    const double m11 = toDevice.m11(), m12 = toDevice.m12(), m21 = toDevice.m21(), m22 = toDevice.m22();
    const double dx = toDevice.dx(), dy = toDevice.dy();
    const QPainterPath::Element& e0 = path.elementAt(0);
    const double fx = m11 * e0.x + m21 * e0.y + dx, fy = m12 * e0.x + m22 * e0.y + dy;
    // The negated test also turns away NaN. The bound keeps four times the coordinate, and the
    // anchor pixel, within the integer types used below.
    if (!(std::fabs(fx) < (1 << 28)) || !(std::fabs(fy) < (1 << 28))) return false;
    // The anchor: the first point moved to the nearest quarter pixel.
    const std::int64_t quarterX = nearest(fx * 4), quarterY = nearest(fy * 4);
    // A point at 10.3 goes to 10.25, with anchor pixel 10 and phase 1. At -0.3 it goes to -0.25,
    // with pixel -1 and phase 3, so the phase stays in 0 to 3 on both sides of zero.
    const double qx = static_cast<double>(quarterX) / 4, qy = static_cast<double>(quarterY) / 4;
    const std::int64_t ax = quarterX >> 2, ay = quarterY >> 2;  // floor of the quarter point

    // The whole-pixel position is left out, so the same shape drawn elsewhere at the same
    // quarter-pixel phase shares one stamp.
    key_.clear();
    key_.push_back(pen ? 1 : 0);
    key_.push_back(static_cast<std::int32_t>(color.rgba()));
    key_.push_back(static_cast<std::int32_t>(quarterX & 3));
    key_.push_back(static_cast<std::int32_t>(quarterY & 3));
    double spill = 1;
    if (pen) {
        // The pen's width is in the space toDevice maps, which scales it.
        const double scale = std::sqrt(std::fabs(m11 * m22 - m12 * m21));
        // Cosmetic and zero-width pens stay one pixel wide whatever the transform; other widths
        // grow by the square root of the area scale.
        const double width = pen->widthF() == 0 || pen->isCosmetic() ? 1 : pen->widthF() * scale;
        if (!std::isfinite(width) || width > maxExtent) return false;
        // A mitred corner can reach out by the miter limit times the width, so it needs far more
        // room than the other joins.
        spill = width * (pen->joinStyle() == Qt::MiterJoin ? 1 + pen->miterLimit() : 1) + 2;
        if (!std::isfinite(spill) || spill > 4 * maxExtent) return false;
        key_.push_back(fixed(width, 1024));
        key_.push_back(fixed(pen->miterLimit(), 1024));
        key_.push_back(static_cast<std::int32_t>(pen->capStyle()));
        key_.push_back(static_cast<std::int32_t>(pen->joinStyle()));
        key_.push_back(static_cast<std::int32_t>(pen->isCosmetic()));
    } else {
        // The same outline can fill different areas under the two rules.
        key_.push_back(static_cast<std::int32_t>(path.fillRule()));
    }
    double left = fx, right = fx, top = fy, bottom = fy;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        const double x = m11 * e.x + m21 * e.y + dx, y = m12 * e.x + m22 * e.y + dy;
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        // Tested at each point, so a large path is given up early, before it fills the key.
        if (right - left > maxExtent || bottom - top > maxExtent) return false;
        key_.push_back(static_cast<std::int32_t>(e.type));
        // Distances from the first point in 1/256 pixel, which makes the key independent of
        // position and absorbs tiny rounding differences.
        key_.push_back(fixed(x - fx, 256));
        key_.push_back(fixed(y - fy, 256));
    }
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const std::int32_t word : key_) hash = mixed(hash, word);
    hash = finished(hash);
    const QPoint anchor(static_cast<int>(ax), static_cast<int>(ay));

    auto found = stamps_.find(hash);
    if (found == stamps_.end()) {
        // A shape seen once is left to the rasteriser; one seen again is
        // likely to come many times more.
        if (seen_.size() > 4 * limit) seen_.clear();
        if (seen_.insert(hash).second) return false;
        // All stamps go at once. Their hashes may still be in seen_, in which case a dropped shape
        // gets a new stamp the next time it is drawn.
        if (stamps_.size() > limit) stamps_.clear();
        // The extent is shifted by the same amount as the first point, from its true place to the
        // quarter pixel.
        const Reach xs = reachOf(qx, left - fx + qx, right - fx + qx, spill);
        const Reach ys = reachOf(qy, top - fy + qy, bottom - fy + qy, spill);
        // Device point d lands at d - first + (q - anchor) + before in the stamp.
        const QTransform toStamp = toDevice * QTransform::fromTranslate(qx - fx - static_cast<double>(ax) + xs.before,
                                                                        qy - fy - static_cast<double>(ay) + ys.before);
        Stamp stamp = render(path, toStamp, QSize(xs.size, ys.size), color, pen);
        // The canvas column numbered xs.before is the anchor pixel, so subtracting it makes the
        // offset relative to the anchor.
        stamp.offset += QPoint(-xs.before, -ys.before);
        stamp.key = key_;
        found = stamps_.emplace(hash, std::move(stamp)).first;
    } else if (found->second.key != key_) {
        // Two shapes share a hash. The stored stamp keeps its place and the other shape is left to
        // the caller each time.
        return false;
    }
    blend(image, clip, found->second, anchor + found->second.offset);
    return true;
}

StampCache::Stamp StampCache::render(const QPainterPath& path, const QTransform& toStamp, QSize size, QColor color,
                                     const QPen* pen) {
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and the trimming below relies on untouched pixels
    // having alpha 0.
    canvas.fill(0);
    {
        // The scope ends the painter before the pixels are read.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setWorldTransform(toStamp);
        if (pen) {
            painter.strokePath(path, *pen);
        } else {
            painter.fillPath(path, QBrush(color));
        }
    }
    // Keep only the pixels with any coverage.
    int x1 = size.width(), x2 = -1, y1 = size.height(), y2 = -1;
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            if (qAlpha(line[x]) == 0) continue;
            x1 = std::min(x1, x);
            x2 = std::max(x2, x);
            y1 = std::min(y1, y);
            y2 = std::max(y2, y);
        }
    }
    Stamp stamp;
    // Nothing visible was painted. The empty stamp is still cached, and blend returns at once for
    // it.
    if (x2 < 0) return stamp;
    stamp.width = x2 - x1 + 1;
    stamp.height = y2 - y1 + 1;
    stamp.offset = QPoint(x1, y1);
    stamp.pixels.resize(static_cast<std::size_t>(stamp.width) * static_cast<std::size_t>(stamp.height));
    stamp.rows.resize(static_cast<std::size_t>(stamp.height));
    for (int y = 0; y < stamp.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y1 + y)) + x1;
        QRgb* to = stamp.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stamp.width);
        std::memcpy(to, line, sizeof(QRgb) * static_cast<std::size_t>(stamp.width));
        // Trims transparent ends from the row. In a row without coverage first runs up to end,
        // giving an empty span that blend skips.
        int first = 0, end = stamp.width;
        while (first < end && qAlpha(to[first]) == 0) ++first;
        while (end > first && qAlpha(to[end - 1]) == 0) --end;
        // A row that is opaque throughout its span can be copied instead of blended.
        bool opaque = true;
        for (int x = first; x < end; ++x) opaque = opaque && qAlpha(to[x]) == 255;
        // The narrowing casts depend on the extent and spill limits in paint keeping stamps under
        // 32768 pixels wide.
        stamp.rows[static_cast<std::size_t>(y)] =
            Span{static_cast<std::int16_t>(first), static_cast<std::int16_t>(end), opaque};
    }
    return stamp;
}

// Reads and writes the image as 32-bit pixels, with colours premultiplied where there is alpha, so
// the image has to be in such a format.
void StampCache::blend(QImage& image, const QRect& clip, const Stamp& stamp, QPoint at) {
    if (stamp.pixels.empty()) return;
    const QRect area = QRect(at, QSize(stamp.width, stamp.height)).intersected(clip).intersected(image.rect());
    if (area.isEmpty()) return;
    // An image without alpha keeps every pixel opaque.
    const QRgb opaque = image.format() == QImage::Format_RGB32 ? 0xff000000u : 0u;
    // The pixels the painter draws on, as they are: a detaching copy would
    // leave the painter on the old ones.
    auto* bits = const_cast<uchar*>(image.constBits());
    const qsizetype stride = image.bytesPerLine();
    // The visible columns in stamp coordinates, with right exclusive. A stamp 10 wide placed at x
    // = -3 gives left 3 and right 10.
    const int left = area.left() - at.x(), right = area.right() + 1 - at.x();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const int row = y - at.y();
        const Span span = stamp.rows[static_cast<std::size_t>(row)];
        const int first = std::max<int>(span.first, left), end = std::min<int>(span.end, right);
        if (first >= end) continue;
        const QRgb* from = stamp.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(stamp.width);
        // Shifted by the stamp's position so that one x indexes both the stamp row and the image
        // row.
        QRgb* line = reinterpret_cast<QRgb*>(bits + y * stride) + at.x();
        if (span.opaque) {
            std::memcpy(line + first, from + first, sizeof(QRgb) * static_cast<std::size_t>(end - first));
            continue;
        }
        for (int x = first; x < end; ++x) {
            const QRgb s = from[x];
            const uint a = qAlpha(s);
            if (a == 0) continue;
            // Source over destination in premultiplied form. Black with alpha 128 on opaque white
            // keeps 127 of each old channel, and the alphas add up to 255 again.
            line[x] = a == 255 ? s : (s + timesAlpha(line[x], 255 - a)) | opaque;
        }
    }
}

}  // namespace vorn
