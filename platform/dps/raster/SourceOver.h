#pragma once
// Premultiplied "source over", the one blend the short cuts do by hand: a
// pixel laid on another is itself plus the one below times what it leaves
// uncovered, (255 - its alpha) / 255. The product is rounded two ways, and
// each caller names the one it keeps:
//   Rounding::byteMul  Qt's own, (t + (t >> 8) + 128) >> 8 with t = c * k,
//                      as the painter blends fills, spans and images: the
//                      pictures of small shapes, held exactly to it
//   Rounding::nearest  c * k / 255 to the nearest whole number: the marks,
//                      whose runs stand for several marks and so round once
//                      where the painter rounds for each, a level or two
//                      from it whichever rounding they use
// They differ for 24 of the 65536 pairs of channel and factor, byteMul one
// below (253 * 191 / 255 = 189.502 gives 189, not 190).
//
// Spread over:
//   SourceOver.h      the one-pixel forms
//   SourceOverRun.h   a run of pixels, four at a time with SSE2

#include <QRgb>

namespace vorn {

enum class Rounding { nearest, byteMul };

// Each channel of a premultiplied pixel times factor / 255, two channels at
// a time; no channel carries into the next.
template <Rounding rounding>
inline QRgb timesAlpha(QRgb pixel, uint factor) {
    if constexpr (rounding == Rounding::nearest) {
        const uint low = (pixel & 0xff00ffu) * factor + 0x800080u;
        const uint high = ((pixel >> 8) & 0xff00ffu) * factor + 0x800080u;
        return (((low + ((low >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu) |
               ((high + ((high >> 8) & 0xff00ffu)) & 0xff00ff00u);
    } else {
        uint t = (pixel & 0xff00ffu) * factor;
        t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
        uint u = ((pixel >> 8) & 0xff00ffu) * factor;
        u = (u + ((u >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
        return u | t;
    }
}

// src over below, both premultiplied. No channel carries into the next:
// each stays at most its alpha, and the alphas sum to at most 255.
template <Rounding rounding>
inline QRgb sourceOver(QRgb src, QRgb below) {
    return src + timesAlpha<rounding>(below, 255 - qAlpha(src));
}

}  // namespace vorn
