#include "charts/render/SurfacePainter.h"

#include "charts/Perspective.h"
#include "engine/TbColor.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"

namespace vorn {

namespace {

void surfacePath(const Surface& s) {
    dpsc->moveto(float(s.x[0]), float(s.y[0]));
    for (int i = 1; i < s.pointCount; ++i) dpsc->lineto(float(s.x[i]), float(s.y[i]));
    dpsc->closepath();
}

void paint(Perspective& mp) {
    dpsc->gsave();
    dpsc->setlinejoin(2);
    dpsc->newpath();
    for (int i = 0; i < mp.surfaceCount(); ++i) {
        const Surface& s = mp.surface(i);
        if (s.hidden) continue;
        surfacePath(s);
        if (s.filled && !mp.wireFrame) {
            dpsc->gsave();
            float red, green, blue;
            int pattern;
            TbGetRGB(s.color, red, green, blue, pattern);
            if (pattern != 0 && mp.bkgUnderPattern) {
                dpsc->gsave();
                dpsc->setrgbcolor(mp.bkgRed, mp.bkgGreen, mp.bkgBlue, 0);
                dpsc->fill();
                dpsc->grestore();
            }
            dpsc->setrgbcolor(red, green, blue, pattern);
            dpsc->fill();
            dpsc->grestore();
        }
        dpsc->stroke();
    }
    dpsc->grestore();
}

void hit(const Perspective& mp, VPoint point, int* outRow, int* outColumn) {
    for (int i = mp.surfaceCount() - 1; i >= 0; --i) {
        const Surface& s = mp.surface(i);
        if (!pointInPolygon(point, s.x, s.y, s.pointCount)) continue;
        if (outRow) *outRow = s.row;
        if (outColumn) *outColumn = s.column;
        return;
    }
}

// The surface the sort would put last among those holding point, found
// without sorting: with every surface of one vertex count the comparison
// orders them all consistently, so one that must come after every other
// holding the point is the last of them however the sort runs. False when
// that does not settle it (a tie, or counts that differ), the outs then
// untouched.
bool hitUnsorted(Perspective& mp, VPoint point, int* outRow, int* outColumn) {
    const int count = mp.surfaceCount();
    for (int i = 1; i < count; ++i) {
        if (mp.surface(i).pointCount != mp.surface(0).pointCount) return false;
    }
    int best = -1;
    bool tied = false;
    for (int i = 0; i < count; ++i) {
        Surface& s = mp.surface(i);
        if (!pointInPolygon(point, s.x, s.y, s.pointCount)) continue;
        if (best < 0) {
            best = i;
            continue;
        }
        Surface& b = mp.surface(best);
        if (Perspective::comesFirst(b, s)) continue;  // s goes before best
        if (Perspective::comesFirst(s, b)) {
            best = i;
            tied = false;
        } else {
            tied = true;
        }
    }
    if (tied) return false;
    if (best >= 0) {
        if (outRow) *outRow = mp.surface(best).row;
        if (outColumn) *outColumn = mp.surface(best).column;
    }
    return true;
}

}  // namespace

bool pointInPolygon(VPoint p, const double* x, const double* y, int count) {
    if (count < 3) return false;
    int winding = 0;
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        const double cross = (x[j] - x[i]) * (p.y - y[i]) - (p.x - x[i]) * (y[j] - y[i]);
        if (y[i] <= p.y) {
            if (y[j] > p.y && cross > 0) ++winding;
        } else if (y[j] <= p.y && cross < 0) {
            --winding;
        }
    }
    return winding != 0;
}

void flushPerspective(Perspective& projection, int hitMode, const VPoint* point, int* outRow, int* outColumn) {
    if (!hitMode) {
        projection.sortForFlush(hitMode);
        if (projection.surfaceCount() > 0) paint(projection);
    } else if (point && !hitUnsorted(projection, *point, outRow, outColumn)) {
        projection.sortForFlush(hitMode);
        hit(projection, *point, outRow, outColumn);
    }
    projection.endFlush();
}

}  // namespace vorn
