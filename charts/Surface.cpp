#include "charts/Surface.h"

#include <algorithm>
#include <functional>

namespace vorn {

void Surface::init(int count) {
    pointCount = count;
    maxZ = sortZ = minZ = 0.0;
    filled = 0;
    zSorted = 0;
    hidden = 0;
}

void Surface::sortSurface() {
    double* const end = z + pointCount;
    std::sort(z, end, std::greater<>());
    // Each depth is compared with its predecessor as it stood before this
    // pass marked it, so a run of three equal depths keeps one.
    double previous = pointCount > 0 ? z[0] : 0.0;
    for (int i = 1; i < pointCount; ++i) {
        const double here = z[i];
        if (here != kRepeatedDepth && here == previous) z[i] = kRepeatedDepth;
        previous = here;
    }
    std::sort(z, end, std::greater<>());
    zSorted = 1;
}

}  // namespace vorn
