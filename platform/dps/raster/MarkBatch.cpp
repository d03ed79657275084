#include "platform/dps/raster/MarkBatch.h"

#include <QImage>
#include <QPainter>

#include "platform/foundation/WorkerPool.h"
#include "platform/dps/raster/SourceOver.h"
#include "platform/dps/PathGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorn {

namespace {

constexpr double maxCoordinate = 1 << 28;

// std::floor and std::ceil are library calls without SSE4.1; the bands
// come by the hundred thousand. Device coordinates fit an int.
inline int floorOf(double v) {
    const int i = static_cast<int>(v);
    return i > v ? i - 1 : i;
}
inline int ceilOf(double v) {
    const int i = static_cast<int>(v);
    return i < v ? i + 1 : i;
}

// QRect::contains of a rectangle, inline; a null inner one is never held.
inline bool holds(const QRect& outer, const QRect& inner) {
    return !inner.isNull() && outer.left() <= inner.left() && inner.right() <= outer.right() &&
           outer.top() <= inner.top() && inner.bottom() <= outer.bottom();
}

}  // namespace

void MarkBatch::add(const QRect& pixels, QRgb color) {
    if (pixels.isEmpty() || qAlpha(color) == 0) return;
    ++count_;
    if (bits_) {
        write(pixels.left(), pixels.top(), pixels.right(), pixels.bottom(), color);
        return;
    }
    marks_.push_back({pixels, color});
}


namespace {

// The painter's one-pixel antialiased line works in 26.6 fixed point, the
// coordinate cut toward zero.
inline int fixed26Dot6(double v) { return static_cast<int>(v * 64.); }

// One side of an outline as the painter's line lays it: the coverage it
// gives the pixels of column x, as rows [from, to) at a share of 255, at
// most three of them, top to bottom. Returns how many.
struct Piece {
    int from, to;
    int coverage;
};

int sidePieces(const MarkBatch::Side& side, int x, Piece* out) {
    int n = 0;
    auto put = [&](int from, int to, int coverage) {
        if (from < to && coverage > 0) out[n++] = {from, to, coverage};
    };
    // Where the line's first and last pixel along it start and end, and
    // how much of them it covers (of 64).
    const int first = side.from >> 6, last = side.to >> 6;
    int startShare, endShare;
    if (first == last) {
        startShare = side.to - side.from;
        endShare = 0;
    } else {
        startShare = 64 - (side.from & 63);
        endShare = side.to & 63;
    }
    // The line runs half a pixel either side of across: two pixels across
    // it, the first at 255 less the share of the second.
    const int centre = (side.across - 32) * (1 << 10);
    const int near = centre >> 16;
    const int share = (centre >> 8) & 0xff;
    if (side.axis == MarkBatch::Side::upright) {
        if (x != near && x != near + 1) return 0;
        const int across = x == near ? 255 - share : share;
        put(first, first + 1, across * startShare >> 6);
        put(first + 1, last, across);
        if (last > first && endShare) put(last, last + 1, across * endShare >> 6);
        return n;
    }
    if (side.axis != MarkBatch::Side::level || x < first || x > last) return 0;
    int along = 64;
    if (x == first) {
        along = startShare;
    } else if (x == last) {
        along = endShare;
    }
    put(near, near + 1, (255 - share) * along >> 6);
    put(near + 1, near + 2, share * along >> 6);
    return n;
}

}  // namespace

bool MarkBatch::outlinable(QPointF from, QPointF to) {
    if (!std::isfinite(from.x()) || !std::isfinite(from.y()) || !std::isfinite(to.x()) || !std::isfinite(to.y()))
        return false;
    // A path drops a line to where it already is (within a fuzz), and a
    // rectangle without width or height is then no longer four sides.
    auto same = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)}); };
    return !same(from.x(), to.x()) && !same(from.y(), to.y());
}

bool MarkBatch::addOutline(QPointF from, QPointF to, QRgb color) {
    if (!bits_ || !outlinable(from, to)) return false;
    // The line clips its ends to the device and a pixel around it, in
    // floating point, then works in fixed point.
    const double xmin = -1, xmax = width_ + 1, ymin = -1, ymax = height_ + 1;
    Waiting mark{};
    mark.kind = Kind::outline;
    mark.color = color;
    // A side from a to b at across, upright or level.
    auto side = [&](double across, double a, double b, Side::Axis axis) {
        Side out{};
        const double low = axis == Side::upright ? xmin : ymin, high = axis == Side::upright ? xmax : ymax;
        const double lowAlong = axis == Side::upright ? ymin : xmin, highAlong = axis == Side::upright ? ymax : xmax;
        if (across < low || across > high) return out;
        if ((a < lowAlong && b <= lowAlong) || (a > highAlong && b >= highAlong)) return out;
        a = std::clamp(a, lowAlong, highAlong);
        b = std::clamp(b, lowAlong, highAlong);
        int fa = fixed26Dot6(a), fb = fixed26Dot6(b);
        if (fa == fb) return out;
        if (fa > fb) std::swap(fa, fb);
        out = {fixed26Dot6(across), fa, fb, axis};
        return out;
    };
    // In the order the path goes round: along from's row, down to's column,
    // back along to's row, up from's column.
    mark.sides[0] = side(from.y(), from.x(), to.x(), Side::level);
    mark.sides[1] = side(to.x(), from.y(), to.y(), Side::upright);
    mark.sides[2] = side(to.y(), to.x(), from.x(), Side::level);
    mark.sides[3] = side(from.x(), to.y(), from.y(), Side::upright);
    ++count_;
    int left = std::numeric_limits<int>::max(), right = std::numeric_limits<int>::min();
    for (const Side& s : mark.sides) {
        if (s.axis == Side::none) continue;
        const int near = ((s.across - 32) * (1 << 10)) >> 16;
        if (s.axis == Side::upright) {
            left = std::min(left, near);
            right = std::max(right, near + 1);
        } else {
            left = std::min(left, s.from >> 6);
            right = std::max(right, s.to >> 6);
        }
    }
    mark.left = std::max(left, area_.left());
    mark.right = std::min(right, area_.right());
    if (mark.left > mark.right || qAlpha(color) == 0) return true;
    keep(mark);
    return true;
}

void MarkBatch::layOutline(Stripe& stripe, const Waiting& mark) {
    // Column by column, each side's pixels laid in turn as the painter's
    // line blends them: the colour times the coverage, source over.
    const int top = area_.top(), bottom = area_.bottom() + 1;
    const int left = std::max(mark.left, stripe.left), right = std::min(mark.right, stripe.right);
    for (int x = left; x <= right; ++x) {
        for (const Side& side : mark.sides) {
            Piece pieces[3];
            const int n = sidePieces(side, x, pieces);
            Run laid[3];
            std::size_t count = 0;
            for (int i = 0; i < n; ++i) {
                const int from = std::max(pieces[i].from, top), to = std::min(pieces[i].to, bottom);
                const QRgb c = timesAlpha<Rounding::byteMul>(mark.color, static_cast<uint>(pieces[i].coverage));
                if (from < to && c != 0) laid[count++] = {from, to, c};
            }
            if (count == 0) continue;
            if (runs_[static_cast<std::size_t>(x)].empty()) stripe.pending.push_back(x);
            lay(stripe, x, laid, count);
        }
    }
}

void MarkBatch::dropHidden() {
    for (std::uint32_t index = 0; index < marks_.size(); ++index) {
        const QRect pixels = marks_[index].pixels;
        if (qAlpha(marks_[index].color) == 255) {
            // Marks wholly under this one would be painted over pixel for pixel.
            if (pixels.width() <= narrow && pixels.left() >= 0 && pixels.right() < maxColumn) {
                for (int x = pixels.left(); x <= pixels.right(); ++x) {
                    if (static_cast<std::size_t>(x) >= columns_.size()) break;
                    std::vector<std::uint32_t>& column = columns_[static_cast<std::size_t>(x)];
                    std::size_t kept = 0;
                    const std::size_t from = column.size() > coverWindow ? column.size() - coverWindow : 0;
                    for (std::size_t i = 0; i < column.size(); ++i) {
                        Mark& m = marks_[column[i]];
                        if (m.pixels.isNull()) continue;
                        if (i >= from && holds(pixels, m.pixels)) {
                            m.pixels = QRect();
                            continue;
                        }
                        column[kept++] = column[i];
                    }
                    column.resize(kept);
                }
            } else {
                const std::uint32_t stop = index > coverWindow ? index - static_cast<std::uint32_t>(coverWindow) : 0;
                for (std::uint32_t i = index; i-- > stop;) {
                    if (holds(pixels, marks_[i].pixels)) marks_[i].pixels = QRect();
                }
            }
        }
        const int left = pixels.left();
        if (left >= 0 && left < maxColumn) {
            if (static_cast<std::size_t>(left) >= columns_.size()) columns_.resize(static_cast<std::size_t>(left) + 1);
            std::vector<std::uint32_t>& column = columns_[static_cast<std::size_t>(left)];
            if (column.empty()) touched_.push_back(left);
            column.push_back(index);
        }
    }
    for (int x : touched_) columns_[static_cast<std::size_t>(x)].clear();
    touched_.clear();
}

void MarkBatch::paint(QPainter& painter) {
    if (bits_) {
        // What waits for an image the painter no longer reaches goes down
        // through the painter: narrow marks as the runs they make.
        layWaiting(&painter, true);
        bits_ = nullptr;
    }
    dropHidden();
    for (const Mark& m : marks_) {
        if (!m.pixels.isNull()) painter.fillRect(m.pixels, QColor::fromRgba(m.color));
    }
    marks_.clear();
    count_ = 0;
}

void MarkBatch::lay(Stripe& stripe, int x, const Run* pieces, std::size_t count) {
    if (count == 0) return;
    std::vector<Run>& runs = runs_[static_cast<std::size_t>(x)];
    std::vector<Run>& scratch = stripe.scratch;
    const int from = pieces[0].top, to = pieces[count - 1].bottom;
    // The runs the pieces reach: columns hold tens of runs, sorted.
    const auto first = std::partition_point(runs.begin(), runs.end(), [from](const Run& r) { return r.bottom <= from; });
    const auto last = std::partition_point(first, runs.end(), [to](const Run& r) { return r.top < to; });
    const auto at = static_cast<std::size_t>(first - runs.begin());
    const auto had = static_cast<std::size_t>(last - first);
    if (had == 0) {
        runs.insert(first, pieces, pieces + count);
        return;
    }
    // Each piece and each run is cut at most once at either end.
    if (scratch.size() < 2 * (had + count) + 2) scratch.resize(2 * (had + count) + 2);
    Run* out = scratch.data();
    std::size_t made = 0;
    if (count == 1 && qAlpha(pieces[0].color) == 255) {
        // An opaque piece hides what it covers; what of the runs reaches
        // past it stays.
        if (first->top < from) out[made++] = {first->top, from, first->color};
        out[made++] = pieces[0];
        if ((last - 1)->bottom > to) out[made++] = {to, (last - 1)->bottom, (last - 1)->color};
    } else {
        // One sweep down both lists: a piece over a run composites onto it,
        // a piece over nothing is a run of its own, a run under nothing
        // stays.
        auto put = [out, &made](int top, int bottom, QRgb color) {
            if (made > 0 && out[made - 1].bottom == top && out[made - 1].color == color) {
                out[made - 1].bottom = bottom;
            } else {
                out[made++] = {top, bottom, color};
            }
        };
        constexpr int end = std::numeric_limits<int>::max();
        auto k = first;
        std::size_t p = 0;
        int y = std::min(first->top, pieces[0].top);
        while (k != last || p < count) {
            const bool inRun = k != last && k->top <= y;
            const bool inPiece = p < count && pieces[p].top <= y;
            const int runNext = k == last ? end : (inRun ? k->bottom : k->top);
            const int pieceNext = p == count ? end : (inPiece ? pieces[p].bottom : pieces[p].top);
            const int next = std::min(runNext, pieceNext);
            if (inRun && inPiece) {
                const QRgb piece = pieces[p].color;
                if (qAlpha(piece) == 255) {
                    put(y, next, piece);
                } else if (qAlpha(k->color) == 255) {
                    // Over an opaque run the pixel is known: the blend is the
                    // painter's own.
                    put(y, next, sourceOver<Rounding::byteMul>(piece, k->color));
                } else {
                    // Two partial blends in turn are not one: the run goes
                    // down under these rows first.
                    settle(stripe, x, y, next, k->color);
                    put(y, next, piece);
                }
            } else if (inRun) {
                put(y, next, k->color);
            } else if (inPiece) {
                put(y, next, pieces[p].color);
            }
            y = next;
            if (k != last && k->bottom <= y) ++k;
            if (p < count && pieces[p].bottom <= y) ++p;
        }
    }
    // The runs reached give way to what was made of them.
    const std::size_t same = std::min(had, made);
    std::copy(out, out + same, runs.begin() + static_cast<std::ptrdiff_t>(at));
    if (made < had) {
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(at + made), runs.begin() + static_cast<std::ptrdiff_t>(at + had));
    } else if (made > had) {
        runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(at + had), out + same, out + made);
    }
}

void MarkBatch::paintInto(const ImagePixels& image, const QRect& clip) {
    if (paintsInto(image, clip)) return;
    if (bits_) paint();
    clip_ = clip;
    area_ = clip.intersected(QRect(0, 0, image.width, image.height));
    opaque_ = image.opaque;
    format_ = image.format();
    width_ = image.width;
    height_ = image.height;
    bits_ = image.bits;
    stride_ = image.stride;
    if (runs_.size() < static_cast<std::size_t>(width_)) runs_.resize(static_cast<std::size_t>(width_));
    if (marks_.empty()) return;
    // Marks under a later opaque one would cost blends for nothing.
    dropHidden();
    for (const Mark& m : marks_) {
        if (!m.pixels.isNull()) write(m.pixels.left(), m.pixels.top(), m.pixels.right(), m.pixels.bottom(), m.color);
    }
    marks_.clear();
}

// Each run written once: a fill where the marks hide the backdrop, else the
// marks over each pixel of it.
void MarkBatch::flush(Stripe& stripe, int x) {
    std::vector<Run>& column = runs_[static_cast<std::size_t>(x)];
    if (stripe.painter) {
        for (const Run& run : column)
            stripe.painter->fillRect(QRect(x, run.top, 1, run.bottom - run.top),
                                     QColor::fromRgba(qUnpremultiply(run.color)));
        column.clear();
        return;
    }
    for (const Run& run : column) {
        const bool opaque = qAlpha(run.color) == 255;
        uchar* p = bits_ + run.top * stride_ + x * qsizetype(sizeof(QRgb));
        for (int y = run.top; y < run.bottom; ++y, p += stride_) {
            QRgb& pixel = *reinterpret_cast<QRgb*>(p);
            pixel = opaque ? run.color : sourceOver<Rounding::byteMul>(run.color, pixel) | opaque_;
        }
    }
    column.clear();
}

void MarkBatch::settle(Stripe& stripe, int x, int top, int bottom, QRgb color) {
    if (stripe.painter) {
        stripe.painter->fillRect(QRect(x, top, 1, bottom - top), QColor::fromRgba(qUnpremultiply(color)));
        return;
    }
    uchar* p = bits_ + top * stride_ + x * qsizetype(sizeof(QRgb));
    for (int y = top; y < bottom; ++y, p += stride_) {
        QRgb& pixel = *reinterpret_cast<QRgb*>(p);
        pixel = sourceOver<Rounding::byteMul>(color, pixel) | opaque_;
    }
}

void MarkBatch::write(int left, int top, int right, int bottom, QRgb color) {
    left = std::max(left, area_.left());
    top = std::max(top, area_.top());
    right = std::min(right, area_.right());
    bottom = std::min(bottom, area_.bottom());
    if (left > right || top > bottom) return;
    Waiting mark{};
    mark.left = left, mark.right = right, mark.top = top, mark.bottom = bottom;
    mark.color = qPremultiply(color);
    mark.kind = Kind::rectangle;
    keep(mark);
}

void MarkBatch::layRectangle(Stripe& stripe, const Waiting& mark) {
    const int left = std::max(mark.left, stripe.left), right = std::min(mark.right, stripe.right);
    const QRgb src = mark.color;
    if (mark.right - mark.left < runWidth) {
        const Run piece{mark.top, mark.bottom + 1, src};
        for (int x = left; x <= right; ++x) {
            if (runs_[static_cast<std::size_t>(x)].empty()) stripe.pending.push_back(x);
            lay(stripe, x, &piece, 1);
        }
        return;
    }
    // Source over depends on order: what waits in runs under a wide mark
    // goes down first.
    flushColumns(stripe, left, right);
    if (stripe.painter) {
        stripe.painter->fillRect(QRect(QPoint(left, mark.top), QPoint(right, mark.bottom)),
                                 QColor::fromRgba(qUnpremultiply(src)));
        return;
    }
    const uint a = qAlpha(src);
    for (int y = mark.top; y <= mark.bottom; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(bits_ + y * stride_);
        if (a == 255) {
            std::fill(line + left, line + right + 1, src);
            continue;
        }
        for (int x = left; x <= right; ++x) line[x] = sourceOver<Rounding::byteMul>(src, line[x]) | opaque_;
    }
}

std::vector<std::vector<MarkBatch::Waiting>>& MarkBatch::spareChunks() {
    thread_local std::vector<std::vector<Waiting>> spare;
    return spare;
}

void MarkBatch::keep(const Waiting& mark) {
    if (waiting_.empty() || waiting_.back().size() == chunk) {
        std::vector<std::vector<Waiting>>& spare = spareChunks();
        if (spare.empty()) {
            waiting_.emplace_back();
            waiting_.back().reserve(chunk);
        } else {
            waiting_.push_back(std::move(spare.back()));
            spare.pop_back();
        }
        waitingReach_.push_back({mark.left, mark.right});
    }
    waiting_.back().push_back(mark);
    Reach& reach = waitingReach_.back();
    reach.left = std::min(reach.left, mark.left);
    reach.right = std::max(reach.right, mark.right);
    ++waitingCount_;
    // Laid by the workers meanwhile, while more come; while they still lay
    // the marks handed on before, more gather rather than wait for them.
    if (waitingCount_ >= handOff_ && (waitingCount_ - handOff_) % handOffCheck == 0 &&
        WorkerPool::shared().done(layingRun_))
        layWaiting(nullptr, false);
}

void MarkBatch::flushColumns(Stripe& stripe, int left, int right) {
    for (int x = left; x <= right; ++x) {
        if (!runs_[static_cast<std::size_t>(x)].empty()) flush(stripe, x);
    }
}

namespace {

std::shared_ptr<const QPainterPath::Element> elementsOf(const QPainterPath& path) {
    auto copy = std::make_shared<std::vector<QPainterPath::Element>>(static_cast<std::size_t>(path.elementCount()));
    for (int i = 0; i < path.elementCount(); ++i) (*copy)[static_cast<std::size_t>(i)] = path.elementAt(i);
    const QPainterPath::Element* first = copy->data();
    return {std::move(copy), first};
}

} // namespace

bool MarkBatch::upright(const QPainterPath& path, bool* ordered) {
    const std::shared_ptr<const QPainterPath::Element> elements = elementsOf(path);
    return upright(elements.get(), path.elementCount(), ordered);
}

bool MarkBatch::upright(const QPainterPath::Element* elements, int n, bool* ordered) {
    if (ordered) *ordered = false;
    if (n < 2) return false;
    double x = 0;
    bool rising = true;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element& e = elements[i];
        if (e.type == QPainterPath::MoveToElement) {
            if (i > 0 && !(e.x >= x)) rising = false;
            x = e.x;
        } else if (e.type != QPainterPath::LineToElement || e.x != x) {
            return false;
        }
        if (!std::isfinite(e.x) || !std::isfinite(e.y)) return false;
    }
    if (ordered) *ordered = rising;
    return true;
}

void MarkBatch::addUprightStroke(const QPainterPath& path, const QTransform& toDevice, const QPen& pen,
                                 bool antialias, bool ordered) {
    addUprightStroke(elementsOf(path), path.elementCount(), toDevice, pen, antialias, ordered);
}

void MarkBatch::addUprightStroke(std::shared_ptr<const QPainterPath::Element> elements, int count,
                                 const QTransform& toDevice, const QPen& pen, bool antialias, bool ordered) {
    if (!bits_ || count <= 0) return;
    ++count_;
    // As far as a band of shapes lets a stroke's ink spill: its reach and
    // two pixels for rounding.
    const double reach = strokeInk(pen, toDevice) + 2;
    // The path's control point rectangle.
    const QPainterPath::Element* e = elements.get();
    double minX = e[0].x, maxX = e[0].x, minY = e[0].y, maxY = e[0].y;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, e[i].x), maxX = std::max(maxX, e[i].x);
        minY = std::min(minY, e[i].y), maxY = std::max(maxY, e[i].y);
    }
    const QRectF box = toDevice.mapRect(QRectF(minX, minY, maxX - minX, maxY - minY));
    if (!std::isfinite(reach) || !(box.left() - reach < area_.right() + 1) || !(box.right() + reach > area_.left()))
        return;
    const int left = std::max(floorOf(std::max(box.left() - reach, -maxCoordinate)), area_.left());
    const int right = std::min(ceilOf(std::min(box.right() + reach, maxCoordinate)), area_.right());
    if (left > right) return;
    Waiting mark{};
    mark.left = left, mark.right = right, mark.top = static_cast<int>(strokes_.size());
    mark.kind = Kind::stroke;
    keep(mark);
    strokes_.push_back({std::move(elements), count, toDevice, pen, antialias, ordered, reach});
    // A stroke of many lines waiting alone is laid at once, while marks
    // after it gather, rather than keep the threads idle until they come.
    if (waitingCount_ == 1 && WorkerPool::shared().done(layingRun_)) layWaiting(nullptr, false);
}

void MarkBatch::layStroke(Stripe& stripe, const Waiting& mark) {
    const int left = std::max(mark.left, stripe.left), right = std::min(mark.right, stripe.right);
    if (left > right) return;
    flushColumns(stripe, left, right);
    const Stroke& stroke = layingStrokes_[static_cast<std::size_t>(mark.top)];
    // The lines that reach these columns, each whole: the ink inside them
    // is what the whole path's would be.
    QPainterPath lines;
    const QPainterPath::Element* path = stroke.elements.get();
    const double m11 = stroke.toDevice.m11(), dx = stroke.toDevice.dx();
    const int n = stroke.count;
    // Whether the line starting at element i lies left of the stripe, or
    // right of it: in path order, lines come before the stripe's, then its
    // own, then those after, when they are ordered.
    auto beyond = [&](int i, bool before) {
        const double x = path[i].x * m11 + dx;
        const bool left_ = x + stroke.reach < left, right_ = x - stroke.reach > right + 1;
        return (m11 >= 0) == before ? left_ : right_;
    };
    int from = 0;
    if (stroke.ordered) {
        // The first element whose line is not before the stripe; then back to
        // where that line starts.
        int lo = 0, hi = n;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            int start = mid;
            while (start > 0 && path[start].type != QPainterPath::MoveToElement) --start;
            if (beyond(start, true))
                lo = mid + 1;
            else
                hi = mid;
        }
        from = lo;
        while (from > 0 && from < n && path[from].type != QPainterPath::MoveToElement) --from;
    }
    bool reaches = false;
    for (int i = from; i < n; ++i) {
        const QPainterPath::Element& e = path[i];
        if (e.type == QPainterPath::MoveToElement) {
            if (stroke.ordered && beyond(i, false)) break;
            const double x = e.x * m11 + dx;
            reaches = x + stroke.reach >= left && x - stroke.reach <= right + 1;
            if (reaches) lines.moveTo(e.x, e.y);
        } else if (reaches) {
            lines.lineTo(e.x, e.y);
        }
    }
    if (lines.isEmpty()) return;
    if (stripe.painter) {
        QPainter& painter = *stripe.painter;
        painter.save();
        painter.setWorldTransform(stroke.toDevice * painter.worldTransform());
        painter.setRenderHint(QPainter::Antialiasing, stroke.antialias);
        painter.strokePath(lines, stroke.pen);
        painter.restore();
        return;
    }
    // The image's pixels in an image of their own, the painter clipped to
    // the stripe's columns, writes there alone; the matrix stays the
    // path's, so each line lands where the whole path's would, to the bit.
    QImage pixels(bits_, width_, height_, stride_, format_);
    QPainter painter(&pixels);
    painter.setClipRect(QRect(QPoint(left, area_.top()), QPoint(right, area_.bottom())));
    painter.setRenderHint(QPainter::Antialiasing, stroke.antialias);
    painter.setWorldTransform(stroke.toDevice);
    painter.strokePath(lines, stroke.pen);
}

void MarkBatch::layStripe(Stripe& stripe) {
    for (std::size_t k = 0; k < laying_.size(); ++k) {
        const Reach& reach = layingReach_[k];
        if (reach.right < stripe.left || reach.left > stripe.right) continue;
        for (const Waiting& mark : laying_[k]) {
            if (mark.right < stripe.left || mark.left > stripe.right) continue;
            switch (mark.kind) {
            case Kind::rectangle: layRectangle(stripe, mark); break;
            case Kind::outline: layOutline(stripe, mark); break;
            case Kind::stroke: layStroke(stripe, mark); break;
            }
        }
    }
    if (!layingLast_) return;
    for (int x : stripe.pending) {
        // A column emptied by a wide mark since may come up again.
        if (!runs_[static_cast<std::size_t>(x)].empty()) flush(stripe, x);
    }
    stripe.pending.clear();
}

bool MarkBatch::narrowChunks(int columns) const {
    // The narrowest full chunk; a batch of one chunk, that one.
    int narrowest = std::numeric_limits<int>::max();
    for (std::size_t k = 0; k < laying_.size(); ++k) {
        if (laying_[k].size() < chunk && laying_.size() > 1) continue;
        narrowest = std::min(narrowest, layingReach_[k].right - layingReach_[k].left + 1);
    }
    return narrowest <= columns / 4;
}

void MarkBatch::layWaiting(QPainter* painter, bool last) {
    finishLaying();
    laying_.swap(waiting_);
    layingReach_.swap(waitingReach_);
    layingStrokes_.swap(strokes_);
    layingLast_ = last;
    const int columns = area_.width();
    const auto cut = [&](std::vector<Stripe>& stripes, std::size_t count) {
        if (stripes.size() < count) stripes.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto edge = [&](std::size_t k) {
                return area_.left() + static_cast<int>(static_cast<long long>(columns) * static_cast<long long>(k) /
                                                       static_cast<long long>(count));
            };
            stripes[i].left = edge(i);
            stripes[i].right = edge(i + 1) - 1;
        }
    };
    // Strokes alone (an axis's ticks, handed on as they come) are laid in
    // one stripe a thread: each stripe strokes on its own painter, which
    // costs more to set up than narrow stripes share out. They leave no
    // runs behind, so the stripes that own the runs need not see them.
    const std::size_t threads = WorkerPool::shared().width();
    if (!painter && !last && threads > 1 && columns > 0 && !laying_.empty() && layingStrokes_.size() == waitingCount_) {
        waitingCount_ = 0;
        const std::size_t count = std::min(threads, static_cast<std::size_t>(columns));
        cut(strokeStripes_, count);
        layingRun_ = WorkerPool::shared().start(count, [this](std::size_t i) { layStripe(strokeStripes_[i]); });
        return;
    }
    if (stripeCount_ == 0) {
        // Each stripe keeps its columns until the image is done with, the
        // runs over them waiting between one handing on and the next.
        std::size_t count = maxStripes_;
        if (count == 0) {
            if (waitingCount_ < stripedFrom) {
                count = 1;
            } else if (narrowChunks(columns)) {
                count = std::clamp(static_cast<std::size_t>(columns / stripeColumns), threads, mostStripes);
            } else {
                count = threads;
            }
        }
        count = std::clamp(count, std::size_t(1), static_cast<std::size_t>(std::max(columns, 1)));
        cut(stripes_, count);
        stripeCount_ = count;
    }
    waitingCount_ = 0;
    if (painter) {
        // A painter is for one thread at a time.
        for (std::size_t i = 0; i < stripeCount_; ++i) {
            stripes_[i].painter = painter;
            layStripe(stripes_[i]);
            stripes_[i].painter = nullptr;
        }
    } else if (stripeCount_ == 1) {
        layStripe(stripes_[0]);
    } else {
        layingRun_ = WorkerPool::shared().start(stripeCount_, [this](std::size_t i) { layStripe(stripes_[i]); });
    }
    if (last) {
        finishLaying();
        stripeCount_ = 0;
    }
}

void MarkBatch::finishLaying() {
    if (layingRun_) {
        if (std::string failure = WorkerPool::shared().wait(layingRun_); !failure.empty())
            failures_.push_back(std::move(failure));
        layingRun_.reset();
    }
    std::vector<std::vector<Waiting>>& spare = spareChunks();
    for (std::vector<Waiting>& marks : laying_) {
        if (spare.size() == spareLimit) break;
        marks.clear();
        spare.push_back(std::move(marks));
    }
    laying_.clear();
    layingReach_.clear();
    layingStrokes_.clear();
}

void MarkBatch::paint() {
    if (bits_) layWaiting(nullptr, true);
    bits_ = nullptr;
    marks_.clear();
    count_ = 0;
}

void MarkBatch::paint(const ImagePixels& image, const QRect& clip) {
    paintInto(image, clip);
    paint();
}

}  // namespace vorn
