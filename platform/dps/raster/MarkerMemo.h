#pragma once
// What a chart's point marker ("gsave newpath x y moveto, sides, closepath,
// a fill in its own colour, an outline, grestore") last laid down, at each
// quarter-pixel phase of its first point: the picture of its fill and
// outline together, and where it lies from the whole pixel of that point.
// A series repeats one marker by the thousand; with everything the picture
// depends on the same, the next one is that picture laid at its own place.

#include "platform/dps/raster/StampCache.h"

#include <QColor>
#include <QPoint>

#include <array>
#include <cstddef>
#include <cstring>

namespace vorn {

struct MarkerMemo {
    // A move, the sides and a close stay within an inline path.
    static constexpr std::size_t maxSides = 10;

    // Everything the picture depends on besides the place, compared exactly.
    struct Key {
        std::size_t sides = 0;
        double deltas[2 * maxSides] = {};
        double linear[4] = {};
        std::array<float, 3> fill{};
        quint64 outline = 0; // the state's colour (pattern 0), as QRgba64
        double lineWidth = 0, miterLimit = 0;
        int lineCap = 0, lineJoin = 0;

        // Whether this is the key of a marker of these operands, the state
        // giving the rest.
        bool holds(const double* otherDeltas, std::size_t otherSides, const double* otherLinear,
                   const std::array<float, 3>& otherFill, quint64 otherOutline, double otherWidth, double otherMiter,
                   int otherCap, int otherJoin) const {
            return sides == otherSides && std::memcmp(deltas, otherDeltas, sizeof(double) * 2 * sides) == 0 &&
                   std::memcmp(linear, otherLinear, sizeof(linear)) == 0 && fill == otherFill &&
                   outline == otherOutline && lineWidth == otherWidth && miterLimit == otherMiter &&
                   lineCap == otherCap && lineJoin == otherJoin;
        }
    };
    struct Entry {
        Key key;
        StampCache::Picture picture;
        QPoint offset; // of the picture from the first point's whole pixel
    };
    // By the quarter-pixel phase of the first point, x * 4 + y.
    Entry entries[16];
    // The stamp cache's generation the entries were made in.
    std::uint64_t generation = 0;

    void clear() {
        for (Entry& e : entries) e.picture.reset();
    }
};

}  // namespace vorn
