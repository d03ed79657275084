#pragma once
// The run form of sourceOver<Rounding::byteMul>: a picture's rows are laid
// down by the thousand, four pixels at a time where SSE2 is there; inline,
// as a call for each row of a marker costs a tenth of laying it.

#include "platform/dps/raster/SourceOver.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorn {

// Lays n premultiplied pixels from over to, rounded as byteMul, each result
// or-ed with opaque (0xff000000 for an image without alpha, else 0).
inline void sourceOverRun(QRgb* to, const QRgb* from, int n, QRgb opaque) {
    int i = 0;
#if defined(__SSE2__)
    // Each channel in a 16-bit lane: c * a stays within 65025, so the lanes
    // round exactly as the pairs of timesAlpha<Rounding::byteMul>.
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(255), half = _mm_set1_epi16(0x80);
    const __m128i keep = _mm_set1_epi32(static_cast<int>(opaque));
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        const __m128i left = _mm_sub_epi32(full, _mm_srli_epi32(s, 24));
        const __m128i twice = _mm_or_si128(left, _mm_slli_epi32(left, 16));
        __m128i low = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(twice, twice));
        __m128i high = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(twice, twice));
        low = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(low, _mm_srli_epi16(low, 8)), half), 8);
        high = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(high, _mm_srli_epi16(high, 8)), half), 8);
        // Added as whole words, as the one-pixel form adds them.
        const __m128i sum = _mm_add_epi32(s, _mm_packus_epi16(low, high));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_or_si128(sum, keep));
    }
#endif
    for (; i < n; ++i) to[i] = sourceOver<Rounding::byteMul>(from[i], to[i]) | opaque;
}

}  // namespace vorn
