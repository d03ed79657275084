/*
 * Paints small shapes by rendering one into a trimmed picture, a Stamp, and blending that picture
 * wherever the same shape comes again. paint takes a shape to lookup, which finds or renders its
 * stamp, then to lay, which puts it down or holds it back to merge with the next one into a pair;
 * put hands the result to sink_ or to blend. A stamp held in waiting_ must reach the image before
 * what is painted over it, so a shape that is turned down flushes it first. generation_ goes up
 * when a table of stamps is emptied or pairing is set.
 */
#include "platform/dps/raster/StampCache.h"

#include "platform/dps/raster/SourceOverRun.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vorn {

namespace {

inline int groupsOf4(int n) { return (n + 3) & ~3; }

// Half away from zero, without a library call; callers keep v well inside
// the range of the result.
inline std::int64_t nearest(double v) { return static_cast<std::int64_t>(v + (v >= 0 ? 0.5 : -0.5)); }

// A value in fixed point for the key, held to a range any real shape keeps.
inline std::int32_t fixed(double v, double unit) {
    // The clamp keeps the scaled value within std::int32_t before the cast; 2.5 pixels at unit 256
    // come to 640.
    return static_cast<std::int32_t>(nearest(std::clamp(v * unit, -1.0e9, 1.0e9)));
}

// The cast to uint32_t keeps a negative word from spreading its sign over the upper half of h. The
// multiply makes the order of the words count.
inline std::uint64_t mixed(std::uint64_t h, std::int32_t word) {
    return (h ^ static_cast<std::uint32_t>(word)) * 0x100000001b3ull;
}

// Spreads the high bits into the low ones, from which lay picks its slot in lastPairs_.
inline std::uint64_t finished(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    return h ^ (h >> 33);
}

// The whole pixels a stamp spans on one axis, from the path's anchor pixel.
struct Reach {
    // before counts the pixels ahead of the anchor pixel, so it is also the anchor pixel's column
    // or row within the stamp.
    int before, size;
};

Reach reachOf(double anchor, double low, double high, double spill) {
    const int before = static_cast<int>(std::ceil(anchor - low + spill)) + 1;
    const int after = static_cast<int>(std::ceil(high - anchor + spill)) + 1;
    return {before, before + after + 1};
}

}  // namespace

// The waiting stamp has to go out here: with pairing off, lay puts stamps down at once and would
// overtake it.
void StampCache::setPairing(bool on) {
    flush();
    ++generation_;
    pairing_ = on;
}

void StampCache::flush() {
    if (!waiting_.stamp) return;
    // The copy keeps the picture alive once waiting_ is cleared, and clearing first means that put
    // runs with nothing waiting.
    const Waiting w = waiting_;
    waiting_ = Waiting{};
    put(w.image, w.clip, w.stamp, w.at);
}

// lastPut_ is the address of a shared pointer in pairs_ or lastPairs_, not a share of its own, so
// it holds good only until that entry is dropped or overwritten.
void StampCache::put(const ImagePixels& image, const QRect& clip, const Picture& stamp, QPoint at, bool pair) {
    ++puts_;
    lastPutWasPair_ = pair;
    lastPutAt_ = at;
    // Only a pair is ever asked for, and it is one the cache keeps.
    lastPut_ = pair ? &stamp : nullptr;
    if (sink_) {
        sink_(stamp, image, clip, at);
    } else {
        blend(image, clip, *stamp, at);
    }
}

bool StampCache::paint(const ImagePixels& image, const QRect& clip, const QPainterPath& path, const QTransform& toDevice,
                       QColor color, const QPen* pen, int comings) {
    // A path of too many elements is turned down by the look-up, which
    // reads none of them.
    const int count = path.elementCount();
    QPainterPath::Element elements[maxElements];
    for (int i = 0; i < count && i < maxElements; ++i) elements[i] = path.elementAt(i);
    // The path is handed over through a function, since lookup wants it only to render a new
    // stamp; the elements are enough for the key.
    const Shape shape{elements, count, path.fillRule(),
                      [](const void* owner) -> const QPainterPath& { return *static_cast<const QPainterPath*>(owner); },
                      &path};
    return paint(image, clip, shape, toDevice, color, pen, comings);
}

// True means the shape is taken care of, though with pairing on it may still be waiting and not
// yet in the image.
bool StampCache::paint(const ImagePixels& image, const QRect& clip, const Shape& shape, const QTransform& toDevice, QColor color,
                       const QPen* pen, int comings) {
    Picture stamp;
    QPoint at;
    std::uint64_t hash = 0;
    if (!lookup(shape, toDevice, color, pen, comings, stamp, at, hash)) {
        // The caller paints this one itself, after what waits.
        flush();
        return false;
    }
    lay(image, clip, stamp, at, hash);
    return true;
}

// With pairing on, stamps go out by twos: of A, B, C, D close together, A waits and B joins it in
// one put, then C waits and D joins it.
void StampCache::lay(const ImagePixels& image, const QRect& clip, const Picture& stamp, QPoint at, std::uint64_t hash) {
    if (!pairing_) {
        put(image, clip, stamp, at);
        return;
    }
    if (!waiting_.stamp) {
        waiting_ = Waiting{stamp, image, clip, at, hash};
        return;
    }
    const QPoint apart = at - waiting_.at;
    if (!(waiting_.image == image) || waiting_.clip != clip || std::abs(apart.x()) > 64 || std::abs(apart.y()) > 64) {
        flush();
        waiting_ = Waiting{stamp, image, clip, at, hash};
        return;
    }
    // A pair's key is both hashes in halves and the second's place from the first's. The waiting
    // stamp comes first, so A then B is another pair than B then A, as it must be where they
    // overlap.
    const std::int32_t words[6] = {static_cast<std::int32_t>(waiting_.hash), static_cast<std::int32_t>(waiting_.hash >> 32),
                                   static_cast<std::int32_t>(hash), static_cast<std::int32_t>(hash >> 32), apart.x(),
                                   apart.y()};
    // One of 16 slots, tried before the hash and the map. Two of the same stamp xor to 0 and use
    // slot 0 whatever their distance.
    LastPair& recent = lastPairs_[static_cast<std::uint32_t>(words[0] ^ words[2]) & 15];
    if (recent.stamp && std::memcmp(recent.words, words, sizeof(words)) == 0) {
        const QPoint first = waiting_.at;
        waiting_ = Waiting{};
        put(image, clip, recent.stamp, first + recent.stamp->offset, true);
        return;
    }
    std::uint64_t pairHash = 0xcbf29ce484222325ull;
    for (const std::int32_t word : words) pairHash = mixed(pairHash, word);
    pairHash = finished(pairHash);
    auto found = pairs_.find(pairHash);
    if (found == pairs_.end()) {
        // The slots in lastPairs_ hold their own share of a picture, so they go on serving after
        // this.
        if (pairs_.size() > limit) {
            pairs_.clear();
            ++generation_;
        }
        Stamp both = pairOf(*waiting_.stamp, *stamp, apart);
        both.key.assign(words, words + 6);
        found = pairs_.emplace(pairHash, std::make_shared<const Stamp>(std::move(both))).first;
    } else if (std::memcmp(found->second->key.data(), words, sizeof(words)) != 0) {
        // Another pair has the same hash, so the first stamp goes out alone and this one waits in
        // its place.
        flush();
        waiting_ = Waiting{stamp, image, clip, at, hash};
        return;
    }
    std::memcpy(recent.words, words, sizeof(words));
    recent.stamp = found->second;
    // The pair's offset counts from where the first stamp was to be laid, so that place is read
    // before waiting_ is cleared.
    const QPoint first = waiting_.at;
    waiting_ = Waiting{};
    put(image, clip, found->second, first + found->second->offset, true);
}

// Rounds the mapped point to the nearest quarter pixel and splits it: x 10.3 is 41 quarters, pixel
// 10 and part 1; 10.9 is 44 quarters, pixel 11 and part 0. phase joins the x and y parts into 0 to
// 15.
bool StampCache::anchorOf(const QTransform& toDevice, QPointF first, Anchor& out) {
    out.x = toDevice.m11() * first.x() + toDevice.m21() * first.y() + toDevice.dx();
    out.y = toDevice.m12() * first.x() + toDevice.m22() * first.y() + toDevice.dy();
    // Written as a negation so that NaN is turned down too.
    if (!(std::fabs(out.x) < (1 << 28)) || !(std::fabs(out.y) < (1 << 28))) return false;
    out.quarterX = nearest(out.x * 4);
    out.quarterY = nearest(out.y * 4);
    // The floor of the quarter point.
    out.pixel = QPoint(static_cast<int>(out.quarterX >> 2), static_cast<int>(out.quarterY >> 2));
    // This holds left of zero as well: -1 quarter is pixel -1 and part 3, which is -0.25.
    out.phase = static_cast<int>((out.quarterX & 3) * 4 + (out.quarterY & 3));
    return true;
}

// Looks in three places, cheapest first: the points against last_, the whole key against the stamp
// in last_, then the hash in stamps_. On true, at is where the stamp's top left pixel goes; on
// false the caller has to paint the shape.
bool StampCache::lookup(const Shape& shape, const QTransform& toDevice, QColor color, const QPen* pen, int comings,
                        Picture& result, QPoint& at, std::uint64_t& hashOut) {
    const int count = shape.count;
    if (count == 0 || count > maxElements || toDevice.type() == QTransform::TxProject) return false;
    // Points are mapped by the affine part alone, which is all there is.
    const double m11 = toDevice.m11(), m12 = toDevice.m12(), m21 = toDevice.m21(), m22 = toDevice.m22();
    const double dx = toDevice.dx(), dy = toDevice.dy();
    const QPainterPath::Element& e0 = shape.elements[0];
    Anchor place;
    if (!anchorOf(toDevice, QPointF(e0.x, e0.y), place)) return false;
    const double fx = place.x, fy = place.y;
    const double qx = static_cast<double>(place.quarterX) / 4, qy = static_cast<double>(place.quarterY) / 4;
    const QPoint anchor = place.pixel;

    // The key is four words, then five for a pen or one for a fill, then three for each element,
    // so key_ needs room for 9 + 3 * maxElements.
    keyWords_ = 0;
    auto push = [this](std::int32_t word) { key_[keyWords_++] = word; };
    push(pen ? 1 : 0);
    push(static_cast<std::int32_t>(color.rgba()));
    push(static_cast<std::int32_t>(place.quarterX & 3));
    push(static_cast<std::int32_t>(place.quarterY & 3));
    double spill = 1;
    // Of the pen, its width, miter limit, cap, join and cosmetic flag go into the key and nothing
    // else, so it must be solid and of the given color.
    if (pen) {
        // The pen's width is in the space toDevice maps, which scales it.
        const double scale = std::sqrt(std::fabs(m11 * m22 - m12 * m21));
        const double width = pen->widthF() == 0 || pen->isCosmetic() ? 1 : pen->widthF() * scale;
        if (!std::isfinite(width) || width > maxExtent) return false;
        // A miter can reach past the line by the width times its limit: width 1 with limit 10
        // spills 1 * 11 + 2 = 13 pixels.
        spill = width * (pen->joinStyle() == Qt::MiterJoin ? 1 + pen->miterLimit() : 1) + 2;
        if (!std::isfinite(spill) || spill > 4 * maxExtent) return false;
        push(fixed(width, 1024));
        push(fixed(pen->miterLimit(), 1024));
        push(static_cast<std::int32_t>(pen->capStyle()));
        push(static_cast<std::int32_t>(pen->joinStyle()));
        push(static_cast<std::int32_t>(pen->isCosmetic()));
    } else {
        push(static_cast<std::int32_t>(shape.fillRule));
    }
    const int prefixWords = keyWords_;
    // Strokes and fills have separate slots at each phase, so a series that alternates fill and
    // outline keeps both.
    Last& last = last_[pen ? 1 : 0][place.phase];
    if (last.stamp && count <= rememberedElements && last.count == count && last.prefixWords == prefixWords &&
        std::memcmp(last.prefix, key_, sizeof(std::int32_t) * static_cast<std::size_t>(prefixWords)) == 0 &&
        last.linear[0] == m11 && last.linear[1] == m12 && last.linear[2] == m21 && last.linear[3] == m22) {
        // Far below what the quarter-pixel anchor already moves a shape.
        constexpr double near = 1.0 / 1024;
        bool same = true;
        for (int i = 0; i < count && same; ++i) {
            const QPainterPath::Element& e = shape.elements[i];
            const double x = m11 * e.x + m21 * e.y + dx - fx, y = m12 * e.x + m22 * e.y + dy - fy;
            same = static_cast<std::uint8_t>(e.type) == last.types[i] && std::fabs(x - last.relative[2 * i]) <= near &&
                   std::fabs(y - last.relative[2 * i + 1]) <= near;
        }
        // The remembered points are left as they are here, so differences within near cannot add
        // up from one marker to the next.
        if (same) {
            result = last.stamp;
            at = anchor + last.stamp->offset;
            hashOut = last.hash;
            return true;
        }
    }
    // Control points count like the others; a Bézier curve stays within the hull of its points, so
    // the box holds the curves too.
    double left = fx, right = fx, top = fy, bottom = fy;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& e = shape.elements[i];
        const double x = m11 * e.x + m21 * e.y + dx, y = m12 * e.x + m22 * e.y + dy;
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        if (right - left > maxExtent || bottom - top > maxExtent) return false;
        push(static_cast<std::int32_t>(e.type));
        // Measured from the first point, so where the shape lies on the image stays out of the
        // key, apart from its phase.
        push(fixed(x - fx, 256));
        push(fixed(y - fy, 256));
        relative_[2 * i] = x - fx;
        relative_[2 * i + 1] = y - fy;
    }
    // Remembers the path in hand as the shape of picture.
    auto remember = [&](std::uint64_t hash, const Picture& picture) {
        last.hash = hash;
        last.stamp = picture;
        last.count = count;
        last.prefixWords = prefixWords;
        std::memcpy(last.prefix, key_, sizeof(std::int32_t) * static_cast<std::size_t>(prefixWords));
        last.linear[0] = m11;
        last.linear[1] = m12;
        last.linear[2] = m21;
        last.linear[3] = m22;
        if (count > rememberedElements) {
            // count is at least 1 whenever it is compared, so 0 shuts off the point by point
            // check, while last.stamp still serves the whole-key one.
            last.count = 0;
            return;
        }
        std::memcpy(last.relative, relative_, sizeof(double) * 2 * static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) last.types[i] = static_cast<std::uint8_t>(shape.elements[i].type);
    };
    if (last.stamp && last.stamp->key.size() == static_cast<std::size_t>(keyWords_) &&
        std::memcmp(last.stamp->key.data(), key_, sizeof(std::int32_t) * last.stamp->key.size()) == 0) {
        result = last.stamp;
        at = anchor + last.stamp->offset;
        hashOut = last.hash;
        remember(last.hash, result);
        return true;
    }
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (int i = 0; i < keyWords_; ++i) hash = mixed(hash, key_[i]);
    hash = finished(hash);

    auto found = stamps_.find(hash);
    if (found == stamps_.end()) {
        // A shape seen once is left to the rasteriser; one seen again is
        // likely to come many times more.
        if (seen_.size() > 4 * limit) seen_.clear();
        // With comings 2, the first call counts to 1 and returns false and the second renders. The
        // count stops at 255 so that it cannot wrap to 0.
        std::uint8_t& times = seen_[hash];
        if (times < 255) ++times;
        if (comings == never || times < comings) return false;
        seen_.erase(hash);
        if (stamps_.size() > limit) {
            flush();
            stamps_.clear();
            ++generation_;
        }
        // Measured with the first point moved onto its quarter point, as it is rendered: 10.3 with
        // before 4 lands at 4.25 in the stamp. One stamp so serves first points up to an eighth of
        // a pixel away on each axis.
        const Reach xs = reachOf(qx, left - fx + qx, right - fx + qx, spill);
        const Reach ys = reachOf(qy, top - fy + qy, bottom - fy + qy, spill);
        // Device point d lands at d - first + (q - anchor) + before in the stamp.
        const QTransform toStamp = toDevice * QTransform::fromTranslate(qx - fx - anchor.x() + xs.before,
                                                                        qy - fy - anchor.y() + ys.before);
        Stamp stamp = render(shape.path(shape.owner), toStamp, QSize(xs.size, ys.size), color, pen);
        // Turns a place on the canvas into one from the anchor pixel: a picture starting at column
        // 2 with before 4 gets -2, so with the anchor at 10 it is laid at 8.
        stamp.offset += QPoint(-xs.before, -ys.before);
        stamp.key.assign(key_, key_ + keyWords_);
        found = stamps_.emplace(hash, std::make_shared<const Stamp>(std::move(stamp))).first;
    } else if (found->second->key.size() != static_cast<std::size_t>(keyWords_) ||
               std::memcmp(found->second->key.data(), key_, sizeof(std::int32_t) * found->second->key.size()) != 0) {
        // Another shape already holds this hash; its stamp stays and the caller paints this one.
        return false;
    }
    result = found->second;
    at = anchor + found->second->offset;
    hashOut = hash;
    remember(hash, found->second);
    return true;
}

StampCache::Stamp StampCache::render(const QPainterPath& path, const QTransform& toStamp, QSize size, QColor color,
                                     const QPen* pen) {
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(0);
    {
        // The inner block ends the painter before the canvas is read.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setWorldTransform(toStamp);
        if (pen) {
            painter.strokePath(path, *pen);
        } else {
            painter.fillPath(path, QBrush(color));
        }
    }
    return fromCanvas(canvas);
}

// A first stamp of 9 by 9 and a second of 5 by 5 at (-3, 2) need a canvas of 12 by 9 from (-3, 0);
// the first is laid at (3, 0) on it and the second at (0, 2).
StampCache::Stamp StampCache::pairOf(const Stamp& first, const Stamp& second, QPoint secondAt) {
    // Both laid on a clear canvas in their order, which comes to the same
    // as laying them on the image one after the other. Places are from
    // where the first is laid.
    const QRect a(QPoint(0, 0), QSize(first.width, first.height));
    const QRect placeB(secondAt, QSize(second.width, second.height));
    const QRect all = a.united(placeB);
    QImage canvas(all.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(0);
    blend(ImagePixels(canvas), canvas.rect(), first, a.topLeft() - all.topLeft());
    blend(ImagePixels(canvas), canvas.rect(), second, placeB.topLeft() - all.topLeft());
    Stamp both = fromCanvas(canvas);
    both.offset += all.topLeft();
    return both;
}

// Cuts the canvas to the box of its pixels with alpha and stores it row by row. Clear pixels at a
// row's ends are dropped, those in between kept. Rows and columns are held in 16 bits, so a canvas
// side must stay below 32768.
StampCache::Stamp StampCache::fromCanvas(const QImage& canvas) {
    const QSize size = canvas.size();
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
    // Nothing was drawn: the stamp has no pixels and blend passes over it.
    if (x2 < 0) return stamp;
    stamp.width = x2 - x1 + 1;
    stamp.height = y2 - y1 + 1;
    stamp.offset = QPoint(x1, y1);
    for (int y = 0; y < stamp.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y1 + y)) + x1;
        int first = 0, end = stamp.width;
        while (first < end && qAlpha(line[first]) == 0) ++first;
        while (end > first && qAlpha(line[end - 1]) == 0) --end;
        if (first == end) continue;
        stamp.rows.push_back(Row{static_cast<std::int32_t>(stamp.pixels.size()), static_cast<std::int16_t>(y),
                                 static_cast<std::int16_t>(first), static_cast<std::int16_t>(end)});
        stamp.pixels.insert(stamp.pixels.end(), line + first, line + end);
        // Six pixels get two clear ones after them and eight get none, so reading a row in whole
        // groups of four stays within its own pixels.
        stamp.pixels.resize(stamp.pixels.size() + static_cast<std::size_t>((4 - (end - first) % 4) % 4), 0u);
        // reach is the end of the furthest such group and may pass width: a row from 0 to 6
        // reaches 8.
        stamp.reach = std::max(stamp.reach, first + groupsOf4(end - first));
    }
    return stamp;
}

void StampCache::blend(const ImagePixels& image, const QRect& clip, const Stamp& stamp, QPoint at) {
    if (stamp.pixels.empty()) return;
    // Worked out inline in whole pixels, edges exclusive: QRect's own
    // intersections are calls, and every marker makes two.
    const int roomLeft = std::max(clip.left(), 0), roomTop = std::max(clip.top(), 0);
    const int roomEnd = std::min(clip.right() + 1, image.width), roomBottom = std::min(clip.bottom() + 1, image.height);
    const int areaLeft = std::max(at.x(), roomLeft), areaTop = std::max(at.y(), roomTop);
    const int areaEnd = std::min(at.x() + stamp.width, roomEnd), areaBottom = std::min(at.y() + stamp.height, roomBottom);
    if (areaLeft >= areaEnd || areaTop >= areaBottom) return;
    const QRect room(QPoint(roomLeft, roomTop), QPoint(roomEnd - 1, roomBottom - 1));
    const QRect area(QPoint(areaLeft, areaTop), QPoint(areaEnd - 1, areaBottom - 1));
    const QRgb opaque = image.opaque;
    uchar* const bits = image.bits;
    const qsizetype stride = image.stride;
    const QRgb* pixels = stamp.pixels.data();
    // A clear pixel leaves the image's as it is, so a row's last group of
    // four may run on into the clear ones after it while it stays in room.
    const int roomRight = room.right() + 1 - at.x();
    if (area.width() == stamp.width && area.height() == stamp.height && stamp.reach <= roomRight) {
        // Wholly inside, as nearly every marker is: no row needs cutting.
        uchar* origin = bits + at.y() * stride + at.x() * qsizetype(sizeof(QRgb));
        for (const Row& row : stamp.rows)
            sourceOverRun(reinterpret_cast<QRgb*>(origin + row.row * stride) + row.first, pixels + row.pixel,
                     groupsOf4(row.end - row.first), opaque);
        return;
    }
    const int left = area.left() - at.x(), right = area.right() + 1 - at.x();
    // Both rows are inclusive, while right above is exclusive.
    const int topRow = area.top() - at.y(), bottomRow = area.bottom() - at.y();
    for (const Row& row : stamp.rows) {
        if (row.row < topRow || row.row > bottomRow) continue;
        const int first = std::max<int>(row.first, left), end = std::min<int>(row.end, right);
        if (first >= end) continue;
        const int whole = groupsOf4(end - first);
        // Rounding up needs an uncut row end, room in the image and padding to read. A row of 6
        // stored as 8 and cut to start at 1 has 5 left, and 1 + 8 passes 8, so 5 are laid; cut to
        // start at 3, it lays 4 if there is room.
        const int n = end == row.end && first + whole <= std::min(roomRight, row.first + groupsOf4(row.end - row.first))
                          ? whole
                          : end - first;
        sourceOverRun(reinterpret_cast<QRgb*>(bits + (at.y() + row.row) * stride) + (at.x() + first), pixels + row.pixel + (first - row.first),
                 n, opaque);
    }
}

}  // namespace vorn
