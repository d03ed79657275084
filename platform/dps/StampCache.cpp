#include "platform/dps/StampCache.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vorn {

namespace {

template <class T>
void append(std::string& key, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

// Each channel of a premultiplied pixel times a / 255, rounded, two at once.
inline QRgb timesAlpha(QRgb x, uint a) {
    uint t = (x & 0xff00ffu) * a;
    t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    uint u = ((x >> 8) & 0xff00ffu) * a;
    u = (u + ((u >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return u | t;
}

std::int32_t fixed(double v, double unit) { return static_cast<std::int32_t>(std::lround(v * unit)); }

// The whole pixels a stamp spans on one axis, from the path's anchor pixel.
struct Reach {
    int before, size;
};

Reach reachOf(double anchor, double low, double high, double spill) {
    const int before = static_cast<int>(std::ceil(anchor - low + spill)) + 1;
    const int after = static_cast<int>(std::ceil(high - anchor + spill)) + 1;
    return {before, before + after + 1};
}

}  // namespace

bool StampCache::paint(QImage& image, const QRect& clip, const QPainterPath& path, const QTransform& toDevice,
                       QColor color, const QPen* pen) {
    const int count = path.elementCount();
    if (count == 0 || count > maxElements) return false;
    const QPointF first = toDevice.map(QPointF(path.elementAt(0).x, path.elementAt(0).y));
    if (!std::isfinite(first.x()) || !std::isfinite(first.y())) return false;
    // The anchor: the first point moved to the nearest quarter pixel.
    const double qx = std::round(first.x() * 4) / 4, qy = std::round(first.y() * 4) / 4;
    const double ax = std::floor(qx), ay = std::floor(qy);
    if (std::fabs(ax) > (1 << 28) || std::fabs(ay) > (1 << 28)) return false;

    key_.clear();
    append(key_, static_cast<std::int32_t>(pen ? 1 : 0));
    append(key_, color.rgba());
    append(key_, static_cast<std::int32_t>((qx - ax) * 4));
    append(key_, static_cast<std::int32_t>((qy - ay) * 4));
    double spill = 1;
    if (pen) {
        // The pen's width is in the space toDevice maps, which scales it.
        const double scale = std::sqrt(std::fabs(toDevice.determinant()));
        const double width = pen->widthF() == 0 || pen->isCosmetic() ? 1 : pen->widthF() * scale;
        spill = width * (pen->joinStyle() == Qt::MiterJoin ? 1 + pen->miterLimit() : 1) + 2;
        append(key_, fixed(width, 1024));
        append(key_, fixed(pen->miterLimit(), 1024));
        append(key_, static_cast<std::int32_t>(pen->capStyle()));
        append(key_, static_cast<std::int32_t>(pen->joinStyle()));
        append(key_, static_cast<std::int32_t>(pen->isCosmetic()));
    } else {
        append(key_, static_cast<std::int32_t>(path.fillRule()));
    }
    double left = first.x(), right = left, top = first.y(), bottom = top;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        const QPointF d = toDevice.map(QPointF(e.x, e.y));
        if (!std::isfinite(d.x()) || !std::isfinite(d.y())) return false;
        left = std::min(left, d.x());
        right = std::max(right, d.x());
        top = std::min(top, d.y());
        bottom = std::max(bottom, d.y());
        if (right - left > maxExtent || bottom - top > maxExtent) return false;
        append(key_, static_cast<std::int32_t>(e.type));
        append(key_, fixed(d.x() - first.x(), 256));
        append(key_, fixed(d.y() - first.y(), 256));
    }
    const QPoint anchor(static_cast<int>(ax), static_cast<int>(ay));

    auto found = stamps_.find(key_);
    if (found == stamps_.end()) {
        // A shape seen once is left to the rasteriser; one seen again is
        // likely to come many times more.
        if (seen_.size() > 4 * limit) seen_.clear();
        if (seen_.insert(key_).second) return false;
        if (stamps_.size() > limit) stamps_.clear();
        const Reach xs = reachOf(qx, left - first.x() + qx, right - first.x() + qx, spill);
        const Reach ys = reachOf(qy, top - first.y() + qy, bottom - first.y() + qy, spill);
        // Device point d lands at d - first + (q - anchor) + before in the stamp.
        const QTransform toStamp =
            toDevice * QTransform::fromTranslate(qx - first.x() - ax + xs.before, qy - first.y() - ay + ys.before);
        Stamp stamp = render(path, toStamp, QSize(xs.size, ys.size), color, pen);
        stamp.offset += QPoint(-xs.before, -ys.before);
        found = stamps_.emplace(key_, std::move(stamp)).first;
    }
    blend(image, clip, found->second, anchor + found->second.offset);
    return true;
}

StampCache::Stamp StampCache::render(const QPainterPath& path, const QTransform& toStamp, QSize size, QColor color,
                                     const QPen* pen) {
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(0);
    {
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
    if (x2 < 0) return stamp;
    stamp.pixels = canvas.copy(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
    stamp.offset = QPoint(x1, y1);
    return stamp;
}

void StampCache::blend(QImage& image, const QRect& clip, const Stamp& stamp, QPoint at) {
    if (stamp.pixels.isNull()) return;
    const QRect area = QRect(at, stamp.pixels.size()).intersected(clip).intersected(image.rect());
    if (area.isEmpty()) return;
    // An image without alpha keeps every pixel opaque.
    const QRgb opaque = image.format() == QImage::Format_RGB32 ? 0xff000000u : 0u;
    // The pixels the painter draws on, as they are: a detaching copy would
    // leave the painter on the old ones.
    auto* bits = const_cast<uchar*>(image.constBits());
    const qsizetype stride = image.bytesPerLine();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        const auto* from = reinterpret_cast<const QRgb*>(stamp.pixels.constScanLine(y - at.y())) - at.x();
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb s = from[x];
            const uint a = qAlpha(s);
            if (a == 0) continue;
            line[x] = a == 255 ? s : (s + timesAlpha(line[x], 255 - a)) | opaque;
        }
    }
}

}  // namespace vorn
