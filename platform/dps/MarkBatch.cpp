#include "platform/dps/MarkBatch.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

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

}  // namespace

void MarkBatch::push(const QRect& pixels, QRgb color, bool join) {
    if (pixels.isEmpty() || qAlpha(color) == 0) return;
    // A partial mark laid over an earlier one of the same colour on the
    // same pixels, with nothing between them touching those pixels, is one
    // mark of the two alphas joined: c*a + (1 - a)*c*b = c*(a + b - a*b).
    const uint a = qAlpha(color);
    if (join && a < 255) {
        const std::size_t n = marks_.size();
        const std::size_t stop = n > mergeWindow ? n - mergeWindow : 0;
        for (std::size_t i = n; i-- > stop;) {
            Mark& m = marks_[i];
            if (m.pixels == pixels) {
                if (((m.color ^ color) & 0xffffffu) != 0) break;
                const uint b = qAlpha(m.color);
                const uint joined = a + b - (a * b + 127) / 255;
                m.color = (color & 0xffffffu) | (std::min(joined, 255u) << 24);
                return;
            }
            if (overlap(m.pixels, pixels)) break;
        }
    }
    marks_.push_back({pixels, color});
}

void MarkBatch::add(const QRect& pixels, QColor color) { push(pixels, color.rgba(), false); }

void MarkBatch::addCoverage(const QRectF& band, QColor color, bool join) {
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
    const QRgb rgba = color.rgba();
    const QRgb rgb = rgba & 0xffffffu;
    const double alpha = qAlpha(rgba) * (1.0 / 255.0);
    for (int r = 0; r < nr; ++r) {
        for (int c = 0; c < nc; ++c) {
            // Rounded half away from zero; the product is never negative.
            const int a = static_cast<int>(alpha * columns[c].cover * rows[r].cover * 255.0 + 0.5);
            if (a <= 0) continue;
            push(QRect(QPoint(columns[c].from, rows[r].from), QPoint(columns[c].to, rows[r].to)),
                 rgb | (static_cast<QRgb>(std::min(a, 255)) << 24), join);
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
    dropHidden();
    for (const Mark& m : marks_) {
        if (!m.pixels.isNull()) painter.fillRect(m.pixels, QColor::fromRgba(m.color));
    }
    marks_.clear();
}

std::size_t MarkBatch::splitAt(std::vector<Run>& runs, std::size_t from, int y) {
    // Columns hold few runs; a plain walk beats a binary search on them.
    std::size_t k = from;
    const std::size_t n = runs.size();
    while (k < n && runs[k].bottom <= y) ++k;
    if (k == n || runs[k].top >= y) return k;
    Run tail = runs[k];
    tail.top = y;
    runs[k].bottom = y;
    runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(k) + 1, tail);
    return k + 1;
}

void MarkBatch::addToColumn(std::vector<Run>& runs, int top, int bottom, QRgb color) {
    const std::size_t i = splitAt(runs, 0, top);
    const std::size_t j = splitAt(runs, i, bottom);
    const auto begin = runs.begin();
    const auto di = static_cast<std::ptrdiff_t>(i), dj = static_cast<std::ptrdiff_t>(j);
    if (qAlpha(color) == 255) {
        // What was under it no longer shows; a neighbour of the same colour
        // takes it in.
        std::ptrdiff_t at = di;
        if (i < j) {
            runs[i] = {top, bottom, color};
            runs.erase(begin + di + 1, begin + dj);
        } else {
            runs.insert(begin + di, Run{top, bottom, color});
        }
        if (at + 1 < static_cast<std::ptrdiff_t>(runs.size()) && runs[static_cast<std::size_t>(at) + 1].top == bottom &&
            runs[static_cast<std::size_t>(at) + 1].color == color) {
            runs[static_cast<std::size_t>(at)].bottom = runs[static_cast<std::size_t>(at) + 1].bottom;
            runs.erase(runs.begin() + at + 1);
        }
        if (at > 0 && runs[static_cast<std::size_t>(at) - 1].bottom == top &&
            runs[static_cast<std::size_t>(at) - 1].color == color) {
            runs[static_cast<std::size_t>(at) - 1].bottom = runs[static_cast<std::size_t>(at)].bottom;
            runs.erase(runs.begin() + at);
        }
        return;
    }
    bool gaps = false;
    int y = top;
    for (std::size_t k = i; k < j && !gaps; ++k) {
        gaps = runs[k].top != y;
        y = runs[k].bottom;
    }
    if (!gaps && y == bottom) {
        for (std::size_t k = i; k < j; ++k) runs[k].color = over(color, runs[k].color);
        return;
    }
    // Rows no earlier mark reached get runs of their own.
    scratch_.clear();
    y = top;
    for (std::size_t k = i; k < j; ++k) {
        if (runs[k].top > y) scratch_.push_back({y, runs[k].top, color});
        scratch_.push_back({runs[k].top, runs[k].bottom, over(color, runs[k].color)});
        y = runs[k].bottom;
    }
    if (y < bottom) scratch_.push_back({y, bottom, color});
    runs.erase(begin + di, begin + dj);
    runs.insert(runs.begin() + di, scratch_.begin(), scratch_.end());
}

void MarkBatch::paint(QImage& image, const QRect& clip) {
    // Marks under a later opaque one would cost blends for nothing.
    dropHidden();
    const QRect area = clip.intersected(image.rect());
    const QRgb opaque = image.format() == QImage::Format_RGB32 ? 0xff000000u : 0u;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    if (runs_.size() < static_cast<std::size_t>(image.width())) runs_.resize(static_cast<std::size_t>(image.width()));
    auto pixel = [&](int x, int y) { return reinterpret_cast<QRgb*>(bits + y * stride) + x; };
    // Each run written once: a fill where the marks hide the backdrop, else
    // the marks over each pixel of it.
    auto flush = [&](int x) {
        std::vector<Run>& column = runs_[static_cast<std::size_t>(x)];
        for (const Run& run : column) {
            const uint keep = 255 - qAlpha(run.color);
            QRgb* p = pixel(x, run.top);
            for (int y = run.top; y < run.bottom; ++y, p = reinterpret_cast<QRgb*>(reinterpret_cast<uchar*>(p) + stride))
                *p = keep == 0 ? run.color : (run.color + timesKeep(*p, keep)) | opaque;
        }
        column.clear();
    };
    for (const Mark& m : marks_) {
        if (m.pixels.isNull()) continue;
        const QRect r(QPoint(std::max(m.pixels.left(), area.left()), std::max(m.pixels.top(), area.top())),
                      QPoint(std::min(m.pixels.right(), area.right()), std::min(m.pixels.bottom(), area.bottom())));
        if (r.isEmpty()) continue;
        const QRgb src = qPremultiply(m.color);
        if (r.width() <= runWidth) {
            for (int x = r.left(); x <= r.right(); ++x) {
                std::vector<Run>& column = runs_[static_cast<std::size_t>(x)];
                if (column.empty()) pending_.push_back(x);
                addToColumn(column, r.top(), r.bottom() + 1, src);
            }
            continue;
        }
        // Source over depends on order: what waits in runs under a wide
        // mark goes down first.
        for (int x = r.left(); x <= r.right(); ++x) {
            if (!runs_[static_cast<std::size_t>(x)].empty()) flush(x);
        }
        const uint a = qAlpha(src);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            QRgb* line = pixel(0, y);
            if (a == 255) {
                std::fill(line + r.left(), line + r.right() + 1, src);
                continue;
            }
            const uint keep = 255 - a;
            for (int x = r.left(); x <= r.right(); ++x) line[x] = (src + timesKeep(line[x], keep)) | opaque;
        }
    }
    for (int x : pending_) flush(x);
    pending_.clear();
    marks_.clear();
}

}  // namespace vorn
