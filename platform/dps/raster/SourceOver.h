#pragma once
// Premultiplied "source over", the one blend the short cuts do by hand: a
// pixel laid on another is itself plus the one below times what it leaves
// uncovered, (255 - its alpha) / 255, the product rounded as Qt rounds it,
// (t + (t >> 8) + 128) >> 8 with t = c * k, as the painter blends fills,
// spans and images; the pictures of small shapes and the marks are held
// exactly to it (Rounding::byteMul, the one rounding kept).
//
// Spread over:
//   SourceOver.h      the one-pixel forms
//   SourceOverRun.h   a run of pixels, four at a time with SSE2

#include <QRgb>

namespace vorn {

enum class Rounding { byteMul };

// Each channel of a premultiplied pixel times factor / 255, two channels at
// a time; no channel carries into the next.
template <Rounding rounding>
inline QRgb timesAlpha(QRgb pixel, uint factor) {
    uint t = (pixel & 0xff00ffu) * factor;
    t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    uint u = ((pixel >> 8) & 0xff00ffu) * factor;
    u = (u + ((u >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return u | t;
}

// src over below, both premultiplied. No channel carries into the next:
// each stays at most its alpha, and the alphas sum to at most 255.
template <Rounding rounding>
inline QRgb sourceOver(QRgb src, QRgb below) {
    return src + timesAlpha<rounding>(below, 255 - qAlpha(src));
}

}  // namespace vorn
