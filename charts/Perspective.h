#pragma once
// The projection of a three-dimensional chart and the list of flat surfaces
// it records: a 4 x 4 matrix that maps model points onto the page, and the
// far-to-near order in which the surfaces are painted over one another.
// Painting and hit testing of the ordered list draw through dpsc and live
// with the renderers (charts/render/SurfacePainter.h). Each draw or hit pass
// owns its own projection.

#include "charts/Surface.h"
#include "engine/TbColor.h"

#include <initializer_list>
#include <vector>

namespace vorn {

class Perspective {
public:
    static constexpr int kInitialCapacity = 64;

    // The identity matrix, an empty list of 64 records, a white background
    // under patterns.
    Perspective();

    // Every step post-multiplies the matrix, so the step made last acts first
    // on a point.
    // The model unit square lands on the rectangle.
    void setup(double x, double y, double width, double height);
    void translate(double tx, double ty, double tz);
    void scale(double sx, double sy, double sz);
    void rotateX(double degrees);
    void rotateY(double degrees);

    void project(double x, double y, double z, double& pageX, double& pageY) const;
    void project(double x, double y, double z, double& pageX, double& pageY, double& depth) const;
    double depthOf(double x, double y, double z) const;

    // Records count model points (x, y, z triples) as one surface; index is
    // its place in the list. False, recording nothing, for a count outside
    // 2..4 or a point that projects to no finite page point.
    bool doSurface(const double* points, int count, int filled, ColorWord color, int row, int column, int& index);
    void setZ(int index, double z);
    // Makes room at once for this many surfaces more, so that a long list
    // is not copied as it grows; the capacity the list reports is as before.
    void expect(long long surfaces);
    // The pattern number of the word is ignored.
    void setBkgColor(ColorWord color);

    // Whether surface b must be painted before surface a (a is the earlier
    // in the list): the farther first.
    static bool comesFirst(Surface& a, Surface& b);
    // The order a flush paints in: a Shell sort by comesFirst, except in draw
    // mode with wire frame set, where the recording order stands.
    void sortForFlush(int hitMode);
    // Leaves surface index unpainted (still sorted and hit tested) when each
    // of covering, seen flat, covers it together and sorts strictly after
    // it: the painting order is then the same with or without it. A tie
    // would leave their order to the sort, so index is painted then.
    void hideUnder(int index, std::initializer_list<int> covering);
    // The end of every flush: the list empties (its capacity stays), the
    // background is white again and goes under patterns.
    void endFlush();

    double matrix[4][4];
    int wireFrame = 0;
    int bkgUnderPattern = 1;
    float bkgRed = 1, bkgGreen = 1, bkgBlue = 1;

    int surfaceCount() const { return count_; }
    int surfaceCapacity() const { return capacity_; }
    Surface& surface(int index) { return surfaces_[static_cast<std::size_t>(index)]; }
    const Surface& surface(int index) const { return surfaces_[static_cast<std::size_t>(index)]; }

private:
    // Writes the product a x b into out, which may be neither.
    static void matMult(const double a[4][4], const double b[4][4], double out[4][4]);
    void postMultiply(const double t[4][4]);

    // count_ long; the list is said to hold capacity_, doubled when full.
    std::vector<Surface> surfaces_;
    int count_ = 0;
    int capacity_ = kInitialCapacity;
    // The painting order's places, and the depths it is sorted by, kept
    // between flushes.
    struct Key {
        double sortZ, maxZ, minZ;
        int place;
    };
    std::vector<int> order_;
    std::vector<Key> keys_;
};

}  // namespace vorn
