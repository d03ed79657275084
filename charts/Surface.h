#pragma once
// One flat polygon of a three-dimensional chart, projected onto the page:
// its vertices, their depths, the keys that order it among the others, and
// the data cell it stands for.

#include "engine/TbColor.h"

namespace vorn {

struct Surface {
    static constexpr int kMaxPoints = 4;
    // Stands for each repeated depth once the depths are in sort order, so
    // a repeat compares below every real depth.
    static constexpr double kRepeatedDepth = -100000.0;

    double x[kMaxPoints] = {};
    double y[kMaxPoints] = {};
    double z[kMaxPoints] = {};
    int pointCount = 0;
    double maxZ = 0;
    double sortZ = 0;
    double minZ = 0;
    int filled = 0;
    int zSorted = 0;
    // Sorted and hit tested as any other, but not painted: a face the rest
    // of its solid covers wherever it is seen.
    int hidden = 0;
    int row = -1;     // -1 for the frame's own surfaces
    int column = -1;
    ColorWord color = 0;

    void init(int count);
    // The distinct depths from largest to smallest, then one repeat mark per
    // duplicate.
    void sortSurface();
};

}  // namespace vorn
