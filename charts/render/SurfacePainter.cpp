#include "charts/render/SurfacePainter.h"

#include "charts/Perspective.h"
#include "engine/TbColor.h"
#include "view/DPSChat.h"
#include "view/DrawingGlobals.h"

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
    projection.sortForFlush(hitMode);
    if (!hitMode) {
        if (projection.surfaceCount() > 0) paint(projection);
    } else if (point) {
        hit(projection, *point, outRow, outColumn);
    }
    projection.endFlush();
}

}  // namespace vorn
