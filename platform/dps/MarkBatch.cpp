#include "platform/dps/MarkBatch.h"

#include <QImage>
#include <QPainter>

#include "platform/dps/PaintWorkers.h"
#include "platform/dps/PathGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorn {

namespace {

constexpr double maxCoordinate = 1 << 28;

// The coverage of the pixels a span [from, to] touches: the first and last
// partly, those between wholly.
struct Span {
    int first = 0, last = -1;  // pixel indices, inclusive
    double firstCover = 0, lastCover = 0;
};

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

Span spanOf(double from, double to) {
    Span s;
    if (!(to > from)) return s;
    // Far outside any image: nothing to paint, and no int to overflow.
    if (!(from > -maxCoordinate && to < maxCoordinate)) {
        if (to <= -maxCoordinate || from >= maxCoordinate || !(to > from)) return s;
        from = std::max(from, -maxCoordinate);
        to = std::min(to, maxCoordinate);
    }
    s.first = floorOf(from);
    s.last = ceilOf(to) - 1;
    if (s.first == s.last) {
        s.firstCover = s.lastCover = to - from;
    } else {
        s.firstCover = (s.first + 1) - from;
        s.lastCover = to - s.last;
    }
    return s;
}

// Each channel of a pixel as c * keep / 255, rounded, two channels at a
// time: (v + (v >> 8)) >> 8 with v = c * keep + 128.
inline QRgb timesKeep(QRgb pixel, uint keep) {
    const uint low = (pixel & 0xff00ffu) * keep + 0x800080u;
    const uint high = ((pixel >> 8) & 0xff00ffu) * keep + 0x800080u;
    return (((low + ((low >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu) |
           ((high + ((high >> 8) & 0xff00ffu)) & 0xff00ff00u);
}

// src over what is there, both premultiplied. No channel carries into the
// next: each stays at most its alpha, and the alphas sum to at most 255.
inline QRgb over(QRgb src, QRgb below) { return src + timesKeep(below, 255 - qAlpha(src)); }

// QRect::intersects, inline.
inline bool overlap(const QRect& a, const QRect& b) {
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

// QRect::contains of a rectangle, inline; a null inner one is never held.
inline bool holds(const QRect& outer, const QRect& inner) {
    return !inner.isNull() && outer.left() <= inner.left() && inner.right() <= outer.right() &&
           outer.top() <= inner.top() && inner.bottom() <= outer.bottom();
}

// One colour laid twice at shares a and b of 255 covers a + b - ab:
// c*a + (1 - a)*c*b = c*(a + b - a*b).
inline uint joinedShare(uint a, uint b) { return std::min(a + b - (a * b + 127) / 255, 255u); }

// The four sides of an outline round the box [l, r] x [t, b] as bands h
// either side of its edges: bottom, top, right, left; the long ones own the
// corners.
void outlineBands(double l, double t, double r, double b, double h, QRectF* out) {
    out[0] = QRectF(QPointF(l - h, b - h), QPointF(r + h, b + h));
    out[1] = QRectF(QPointF(l - h, t - h), QPointF(r + h, t + h));
    out[2] = QRectF(QPointF(r - h, t + h), QPointF(r + h, b - h));
    out[3] = QRectF(QPointF(l - h, t + h), QPointF(l + h, b - h));
}

// Rows [from, to) of one pixel column at a share of 255.
struct Share {
    int from, to;
    uint a;
};

// Rows [from, to) at the share cover of them a span covers: the first and
// last partly, those between wholly; cut to [top, bottom).
struct Part {
    int from, to;
    double cover;
};

int rowParts(const Span& s, Part* out, int top, int bottom) {
    int n = 0;
    auto part = [&](int from, int to, double cover) {
        from = std::max(from, top);
        to = std::min(to, bottom);
        if (from < to) out[n++] = {from, to, cover};
    };
    if (s.last < s.first) return 0;
    if (s.first == s.last) {
        part(s.first, s.first + 1, s.firstCover);
        return n;
    }
    int from = s.first, to = s.last + 1;
    if (s.firstCover < 1) part(from, from + 1, s.firstCover), ++from;
    const bool lastPartial = s.lastCover < 1;
    if (lastPartial) --to;
    if (to > from) part(from, to, 1.0);
    if (lastPartial) part(s.last, s.last + 1, s.lastCover);
    return n;
}

// Two sorted lists of rows apart as one: where they meet, one colour laid
// twice, a + b - ab.
int joinShares(const Share* a, int na, const Share* b, int nb, Share* out) {
    if (na == 0) {
        std::copy(b, b + nb, out);
        return nb;
    }
    if (nb == 0) {
        std::copy(a, a + na, out);
        return na;
    }
    int n = 0, i = 0, j = 0;
    int y = std::min(a[0].from, b[0].from);
    constexpr int end = std::numeric_limits<int>::max();
    while (i < na || j < nb) {
        const bool inA = i < na && a[i].from <= y;
        const bool inB = j < nb && b[j].from <= y;
        const int nextA = i == na ? end : (inA ? a[i].to : a[i].from);
        const int nextB = j == nb ? end : (inB ? b[j].to : b[j].from);
        const int next = std::min(nextA, nextB);
        if (inA || inB) {
            const uint sa = inA ? a[i].a : 0, sb = inB ? b[j].a : 0;
            const uint joined = joinedShare(sa, sb);
            if (n > 0 && out[n - 1].to == y && out[n - 1].a == joined) {
                out[n - 1].to = next;
            } else {
                out[n++] = {y, next, joined};
            }
        }
        y = next;
        if (i < na && a[i].to <= y) ++i;
        if (j < nb && b[j].to <= y) ++j;
    }
    return n;
}

// joinShares for the lists an outline makes: one after the other, meeting
// at most on one row, or on the same rows.
int chainShares(const Share* a, int na, const Share* b, int nb, Share* out) {
    if (na == 0 || nb == 0 || a[na - 1].to <= b[0].from) {
        int n = 0;
        for (int i = 0; i < na; ++i) out[n++] = a[i];
        for (int j = 0; j < nb; ++j) {
            if (n > 0 && out[n - 1].to == b[j].from && out[n - 1].a == b[j].a) {
                out[n - 1].to = b[j].to;
            } else {
                out[n++] = b[j];
            }
        }
        return n;
    }
    if (na == nb) {
        // The two upright sides of an outline in one column: the same rows.
        bool same = true;
        for (int i = 0; i < na && same; ++i) same = a[i].from == b[i].from && a[i].to == b[i].to;
        if (same) {
            for (int i = 0; i < na; ++i) out[i] = {a[i].from, a[i].to, joinedShare(a[i].a, b[i].a)};
            return na;
        }
    }
    const Share& last = a[na - 1];
    const bool oneRow = last.from == b[0].from && last.to == b[0].to && (na < 2 || a[na - 2].to <= last.from) &&
                        (nb < 2 || b[1].from >= last.to);
    if (!oneRow) return joinShares(a, na, b, nb, out);
    int n = 0;
    for (int i = 0; i + 1 < na; ++i) out[n++] = a[i];
    out[n++] = {last.from, last.to, joinedShare(last.a, b[0].a)};
    for (int j = 1; j < nb; ++j) out[n++] = b[j];
    return n;
}

}  // namespace

void MarkBatch::push(const QRect& pixels, QRgb color, bool join) {
    if (pixels.isEmpty() || qAlpha(color) == 0) return;
    if (image_) {
        ++count_;
        write(pixels.left(), pixels.top(), pixels.right(), pixels.bottom(), color);
        return;
    }
    // A partial mark laid over an earlier one of the same colour on the
    // same pixels, with nothing between them touching those pixels, is one
    // mark of the two alphas joined.
    const uint a = qAlpha(color);
    if (join && a < 255) {
        const std::size_t n = marks_.size();
        const std::size_t stop = n > mergeWindow ? n - mergeWindow : 0;
        for (std::size_t i = n; i-- > stop;) {
            Mark& m = marks_[i];
            if (m.pixels == pixels) {
                if (((m.color ^ color) & 0xffffffu) != 0) break;
                m.color = (color & 0xffffffu) | (joinedShare(a, qAlpha(m.color)) << 24);
                return;
            }
            if (overlap(m.pixels, pixels)) break;
        }
    }
    marks_.push_back({pixels, color});
    ++count_;
}

void MarkBatch::add(const QRect& pixels, QRgb color) { push(pixels, color, false); }

void MarkBatch::addCoverage(const QRectF& band, QRgb color, bool join) {
    const Span xs = spanOf(band.left(), band.right());
    const Span ys = spanOf(band.top(), band.bottom());
    if (xs.last < xs.first || ys.last < ys.first) return;
    // Up to three columns of pixels (partial, whole, partial) by up to three
    // rows, each of one coverage.
    struct Part {
        int from, to;
        double cover;
    };
    auto parts = [](const Span& s, Part* out) {
        int n = 0;
        if (s.first == s.last) {
            out[n++] = {s.first, s.first, s.firstCover};
            return n;
        }
        int from = s.first, to = s.last;
        if (s.firstCover < 1) out[n++] = {s.first, s.first, s.firstCover}, ++from;
        const bool lastPartial = s.lastCover < 1;
        if (lastPartial) --to;
        if (to >= from) out[n++] = {from, to, 1.0};
        if (lastPartial) out[n++] = {s.last, s.last, s.lastCover};
        return n;
    };
    Part columns[3], rows[3];
    const int nc = parts(xs, columns), nr = parts(ys, rows);
    const QRgb rgb = color & 0xffffffu;
    const double alpha = qAlpha(color) * (1.0 / 255.0);
    if (alpha <= 0) return;
    for (int r = 0; r < nr; ++r) {
        for (int c = 0; c < nc; ++c) {
            // Rounded half away from zero; the product is never negative.
            const int a = static_cast<int>(alpha * columns[c].cover * rows[r].cover * 255.0 + 0.5);
            if (a <= 0) continue;
            const QRgb shade = rgb | (static_cast<QRgb>(std::min(a, 255)) << 24);
            if (image_) {
                // Laid over the same pixels in one colour, a joining mark
                // composites as the joined one would.
                ++count_;
                write(columns[c].from, rows[r].from, columns[c].to, rows[r].to, shade);
                continue;
            }
            push(QRect(QPoint(columns[c].from, rows[r].from), QPoint(columns[c].to, rows[r].to)), shade, join);
        }
    }
}

void MarkBatch::addOutline(const QRectF& box, double h, QRgb color) {
    const double l = box.left(), t = box.top(), r = box.right(), b = box.bottom();
    // The four sides as bands h either side of the edge; the long ones own
    // the corners. The upright sides come together, the second joining the
    // first where they share pixels. An outline a few pixels wide waits
    // whole, to be laid column by column.
    const Span across = spanOf(l - h, r + h);
    const bool small = image_ && qAlpha(color) > 0 && across.last >= across.first &&
                       across.last - across.first < runWidth && t - h > -maxCoordinate && b + h < maxCoordinate &&
                       t <= b && h > 0;
    if (!small) {
        QRectF bands[4];
        outlineBands(l, t, r, b, h, bands);
        for (int k = 0; k < 4; ++k) addCoverage(bands[k], color, k == 3);
        return;
    }
    ++count_;
    const int left = std::max(across.first, area_.left()), right = std::min(across.last, area_.right());
    if (left > right) return;
    keep({left, right, 0, 0, color, Kind::outline, l, t, r, b, h});
}

void MarkBatch::layOutline(Stripe& stripe, const Waiting& mark) {
    // An outline a few pixels wide is laid down column by column: in each,
    // what its sides put on each row, the sides over one another joined
    // (one colour composited twice is its two alphas joined), and laid over
    // the column's runs in one sweep.
    const double l = mark.l, t = mark.t, r = mark.r, b = mark.b, h = mark.h;
    QRectF bands[4];
    outlineBands(l, t, r, b, h, bands);
    const QRgb rgb = mark.color & 0xffffffu;
    const double alpha = qAlpha(mark.color);
    const int top = area_.top(), bottom = area_.bottom() + 1;
    // Each side's pixel columns, and its rows at the share of them it covers.
    Span xs[4];
    Part rows[4][3];
    int nRows[4];
    // The long sides span the same columns, the upright ones the same rows.
    xs[0] = xs[1] = spanOf(l - h, r + h);
    xs[2] = spanOf(bands[2].left(), bands[2].right());
    xs[3] = spanOf(bands[3].left(), bands[3].right());
    nRows[0] = rowParts(spanOf(bands[0].top(), bands[0].bottom()), rows[0], top, bottom);
    nRows[1] = rowParts(spanOf(bands[1].top(), bands[1].bottom()), rows[1], top, bottom);
    nRows[2] = rowParts(spanOf(bands[2].top(), bands[2].bottom()), rows[2], top, bottom);
    nRows[3] = nRows[2];
    std::copy(rows[2], rows[2] + nRows[2], rows[3]);
    auto cover = [](const Span& s, int i) {
        if (i < s.first || i > s.last) return 0.0;
        if (i == s.first) return s.firstCover;
        return i == s.last ? s.lastCover : 1.0;
    };
    // Band k over column x, as shares of 255 (rounded half away from zero,
    // as a band of its own).
    auto shares = [&](int k, double cx, Share* out) {
        int n = 0;
        for (int row = 0; row < nRows[k]; ++row) {
            const Part& part = rows[k][row];
            const int a = std::min(static_cast<int>(alpha * cx * part.cover + 0.5), 255);
            if (a > 0) out[n++] = {part.from, part.to, static_cast<uint>(a)};
        }
        return n;
    };
    const int left = std::max(mark.left, stripe.left), right = std::min(mark.right, stripe.right);
    for (int x = left; x <= right; ++x) {
        // Joining two lists cuts each row run at most once for every end of
        // the other.
        Share bottomSide[3], topSide[3], rightSide[3], leftSide[3], upright[12], upper[32], all[72];
        const int nb = shares(0, cover(xs[0], x), bottomSide);
        const int nt = shares(1, cover(xs[1], x), topSide);
        const int nr = shares(2, cover(xs[2], x), rightSide);
        const int nl = shares(3, cover(xs[3], x), leftSide);
        const int nu = chainShares(rightSide, nr, leftSide, nl, upright);
        const int nUpper = chainShares(topSide, nt, upright, nu, upper);
        const int n = chainShares(upper, nUpper, bottomSide, nb, all);
        if (n == 0) continue;
        Run laid[72];
        for (int p = 0; p < n; ++p) laid[p] = {all[p].from, all[p].to, qPremultiply(rgb | (all[p].a << 24))};
        std::vector<Run>& column = runs_[static_cast<std::size_t>(x)];
        if (column.empty()) stripe.pending.push_back(x);
        lay(column, laid, static_cast<std::size_t>(n), stripe.scratch);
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
    if (image_) {
        // What waits for an image the painter no longer reaches goes down
        // through the painter: narrow marks as the runs they make.
        layWaiting(&painter, true);
        image_ = nullptr;
        bits_ = nullptr;
    }
    dropHidden();
    for (const Mark& m : marks_) {
        if (!m.pixels.isNull()) painter.fillRect(m.pixels, QColor::fromRgba(m.color));
    }
    marks_.clear();
    count_ = 0;
}

void MarkBatch::lay(std::vector<Run>& runs, const Run* pieces, std::size_t count, std::vector<Run>& scratch) {
    if (count == 0) return;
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
                put(y, next, over(pieces[p].color, k->color));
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

void MarkBatch::paintInto(QImage& image, const QRect& clip) {
    if (paintsInto(&image, clip)) return;
    if (image_) paint();
    image_ = &image;
    clip_ = clip;
    area_ = clip.intersected(image.rect());
    opaque_ = image.format() == QImage::Format_RGB32 ? 0xff000000u : 0u;
    format_ = image.format();
    width_ = image.width();
    height_ = image.height();
    bits_ = image.bits();
    stride_ = image.bytesPerLine();
    if (runs_.size() < static_cast<std::size_t>(image.width())) runs_.resize(static_cast<std::size_t>(image.width()));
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
        const uint keep = 255 - qAlpha(run.color);
        uchar* p = bits_ + run.top * stride_ + x * qsizetype(sizeof(QRgb));
        for (int y = run.top; y < run.bottom; ++y, p += stride_) {
            QRgb& pixel = *reinterpret_cast<QRgb*>(p);
            pixel = keep == 0 ? run.color : (run.color + timesKeep(pixel, keep)) | opaque_;
        }
    }
    column.clear();
}

void MarkBatch::write(int left, int top, int right, int bottom, QRgb color) {
    left = std::max(left, area_.left());
    top = std::max(top, area_.top());
    right = std::min(right, area_.right());
    bottom = std::min(bottom, area_.bottom());
    if (left > right || top > bottom) return;
    keep({left, right, top, bottom, qPremultiply(color), Kind::rectangle, 0, 0, 0, 0, 0});
}

void MarkBatch::layRectangle(Stripe& stripe, const Waiting& mark) {
    const int left = std::max(mark.left, stripe.left), right = std::min(mark.right, stripe.right);
    const QRgb src = mark.color;
    if (mark.right - mark.left < runWidth) {
        const Run piece{mark.top, mark.bottom + 1, src};
        for (int x = left; x <= right; ++x) {
            std::vector<Run>& column = runs_[static_cast<std::size_t>(x)];
            if (column.empty()) stripe.pending.push_back(x);
            lay(column, &piece, 1, stripe.scratch);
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
        const uint keep = 255 - a;
        for (int x = left; x <= right; ++x) line[x] = (src + timesKeep(line[x], keep)) | opaque_;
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
        PaintWorkers::shared().done(layingRun_))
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
    if (!image_ || count <= 0) return;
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
    keep({left, right, static_cast<int>(strokes_.size()), 0, 0, Kind::stroke, 0, 0, 0, 0, 0});
    strokes_.push_back({std::move(elements), count, toDevice, pen, antialias, ordered, reach});
    // A stroke of many lines waiting alone is laid at once, while marks
    // after it gather, rather than keep the threads idle until they come.
    if (waitingCount_ == 1 && PaintWorkers::shared().done(layingRun_)) layWaiting(nullptr, false);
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
    const std::size_t threads = PaintWorkers::shared().width();
    if (!painter && !last && threads > 1 && columns > 0 && !laying_.empty() && layingStrokes_.size() == waitingCount_) {
        waitingCount_ = 0;
        const std::size_t count = std::min(threads, static_cast<std::size_t>(columns));
        cut(strokeStripes_, count);
        layingRun_ = PaintWorkers::shared().start(count, [this](std::size_t i) { layStripe(strokeStripes_[i]); });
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
        layingRun_ = PaintWorkers::shared().start(stripeCount_, [this](std::size_t i) { layStripe(stripes_[i]); });
    }
    if (last) {
        finishLaying();
        stripeCount_ = 0;
    }
}

void MarkBatch::finishLaying() {
    if (layingRun_) {
        if (std::string failure = PaintWorkers::shared().wait(layingRun_); !failure.empty())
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
    if (image_) layWaiting(nullptr, true);
    image_ = nullptr;
    bits_ = nullptr;
    marks_.clear();
    count_ = 0;
}

void MarkBatch::paint(QImage& image, const QRect& clip) {
    paintInto(image, clip);
    paint();
}

}  // namespace vorn
