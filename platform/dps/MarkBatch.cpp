#include "platform/dps/MarkBatch.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// The coverage of the pixels a span [from, to] touches: the first and last
// partly, those between wholly.
struct Span {
    int first = 0, last = -1;  // pixel indices, inclusive
    double firstCover = 0, lastCover = 0;
};

Span spanOf(double from, double to) {
    Span s;
    if (!(to > from)) return s;
    s.first = static_cast<int>(std::floor(from));
    s.last = static_cast<int>(std::ceil(to)) - 1;
    if (s.first == s.last) {
        s.firstCover = s.lastCover = to - from;
    } else {
        s.firstCover = (s.first + 1) - from;
        s.lastCover = to - s.last;
    }
    return s;
}

}  // namespace

void MarkBatch::add(const QRect& pixels, QColor color) {
    if (pixels.isEmpty() || color.alpha() == 0) return;
    if (color.alpha() == 255) {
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
                    if (i >= from && pixels.contains(m.pixels)) {
                        m.pixels = QRect();
                        continue;
                    }
                    column[kept++] = column[i];
                }
                column.resize(kept);
            }
        } else {
            const std::size_t stop = marks_.size() > coverWindow ? marks_.size() - coverWindow : 0;
            for (std::size_t i = marks_.size(); i-- > stop;) {
                if (pixels.contains(marks_[i].pixels)) marks_[i].pixels = QRect();
            }
        }
    }
    const int left = pixels.left();
    if (left >= 0 && left < maxColumn) {
        if (static_cast<std::size_t>(left) >= columns_.size()) columns_.resize(static_cast<std::size_t>(left) + 1);
        std::vector<std::uint32_t>& column = columns_[static_cast<std::size_t>(left)];
        if (column.empty()) touched_.push_back(left);
        column.push_back(static_cast<std::uint32_t>(marks_.size()));
    }
    marks_.push_back({pixels, color});
}

void MarkBatch::clear() {
    marks_.clear();
    for (int x : touched_) columns_[static_cast<std::size_t>(x)].clear();
    touched_.clear();
}

void MarkBatch::addCoverage(const QRectF& band, QColor color) {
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
    const double alpha = color.alphaF();
    for (int r = 0; r < nr; ++r) {
        for (int c = 0; c < nc; ++c) {
            const int a = static_cast<int>(std::lround(alpha * columns[c].cover * rows[r].cover * 255.0));
            if (a <= 0) continue;
            QColor shade = color;
            shade.setAlpha(std::min(a, 255));
            add(QRect(QPoint(columns[c].from, rows[r].from), QPoint(columns[c].to, rows[r].to)), shade);
        }
    }
}

void MarkBatch::paint(QPainter& painter) {
    for (const Mark& m : marks_) {
        if (!m.pixels.isNull()) painter.fillRect(m.pixels, m.color);
    }
    clear();
}

void MarkBatch::paint(QImage& image, const QRect& clip) {
    const QRect area = clip.intersected(image.rect());
    const bool opaqueImage = image.format() == QImage::Format_RGB32;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (const Mark& m : marks_) {
        const QRect r = m.pixels.intersected(area);
        if (r.isEmpty()) continue;
        const QRgb src = qPremultiply(m.color.rgba());
        const uint a = qAlpha(src);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
            if (a == 255) {
                std::fill(line + r.left(), line + r.right() + 1, src);
                continue;
            }
            const uint keep = 255 - a;
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb d = line[x];
                // Each channel as src + dst * (255 - alpha) / 255, rounded.
                auto mix = [keep](uint s, uint t) {
                    const uint v = t * keep + 128;
                    return s + ((v + (v >> 8)) >> 8);
                };
                const uint alpha = opaqueImage ? 255u : mix(a, qAlpha(d));
                line[x] = qRgba(static_cast<int>(mix(qRed(src), qRed(d))), static_cast<int>(mix(qGreen(src), qGreen(d))),
                                static_cast<int>(mix(qBlue(src), qBlue(d))), static_cast<int>(alpha));
            }
        }
    }
    clear();
}

}  // namespace vorn
