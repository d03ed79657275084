/*
 * Checks how a Perspective maps model points to page points with a depth, and how it records,
 * orders and drops surfaces. A surface enters through doSurface, gets its sort key from setZ under
 * the index handed back, and changes place when sortForFlush runs. The tests then read the list by
 * position, using the row number to tell which surface ended up where. The case tables build a
 * fresh object per case, so no state carries over.
 */
#include "charts/Perspective.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace vorn {

namespace {

// A surface of up to four vertices at page (i, 0) with the given depths
// under the identity matrix; its row names it.
int addFlat(Perspective& mp, std::vector<double> depths, double key, int name) {
    std::vector<double> points;
    for (std::size_t i = 0; i < depths.size(); ++i) {
        points.push_back(double(i));
        points.push_back(0);
        points.push_back(depths[i]);
    }
    int index = -1;
    EXPECT_TRUE(mp.doSurface(points.data(), static_cast<int>(depths.size()), 1, 0, name, 0, index));
    mp.setZ(index, key);
    return index;
}

// Sorts the list itself in drawing mode (0), so reading the rows by index afterwards gives the
// painting sequence. With wireFrame set, that mode would leave the recording order.
std::vector<int> paintingOrder(Perspective& mp) {
    mp.sortForFlush(0);
    std::vector<int> order;
    for (int i = 0; i < mp.surfaceCount(); ++i) order.push_back(mp.surface(i).row);
    return order;
}

}  // namespace

TEST(Perspective, TheMatrixMapsModelPointsOntoThePage) {
    struct Case {
        const char* what;
        std::function<void(Perspective&)> build;
        double x, y, z;
        double pageX, pageY, depth;
    } cases[] = {
        {"the unit square lands on the rectangle", [](Perspective& m) { m.setup(10, 20, 200, 100); }, 1, 1, 3, 210,
         120, 3},
        {"its middle", [](Perspective& m) { m.setup(10, 20, 200, 100); }, 0.5, 0.5, 0, 110, 70, 0},
        {"a translation after setup moves in model units",
         [](Perspective& m) {
             // Page x becomes 10 + 200 * (0 + 1) = 210; a step in page units would give 11.
             m.setup(10, 20, 200, 100);
             m.translate(1, 0, 2);
         },
         0, 0, 0, 210, 20, 2},
        {"the step made last acts first: scale, then translate",
         [](Perspective& m) {
             // x = 1 is doubled first and then moved by 5, giving 7; the other order would give (1
             // + 5) * 2 = 12.
             m.translate(5, 0, 0);
             m.scale(2, 3, 4);
         },
         1, 1, 1, 7, 3, 4},
        {"rotateX turns y toward the depth", [](Perspective& m) { m.rotateX(90); }, 0, 1, 0, 0, 0, -1},
        {"rotateX turns the depth toward y", [](Perspective& m) { m.rotateX(90); }, 0, 0, 1, 0, 1, 0},
        {"rotateY turns x into the depth", [](Perspective& m) { m.rotateY(90); }, 1, 0, 0, 0, 0, 1},
        {"rotateY by 30", [](Perspective& m) { m.rotateY(30); }, 1, 0, 0, std::sqrt(3.0) / 2, 0, 0.5},
        {"setup starts again from the identity",
         [](Perspective& m) {
             m.rotateX(33);
             m.setup(0, 0, 2, 2);
         },
         1, 1, 1, 2, 2, 1},
    };
    for (const Case& t : cases) {
        Perspective mp;
        t.build(mp);
        double px, py, depth;
        mp.project(t.x, t.y, t.z, px, py, depth);
        EXPECT_NEAR(px, t.pageX, 1e-12) << t.what;
        EXPECT_NEAR(py, t.pageY, 1e-12) << t.what;
        EXPECT_NEAR(depth, t.depth, 1e-12) << t.what;
    }
}

TEST(Perspective, DepthsOfASurfaceSortDownWithRepeatsMarkedAtTheEnd) {
    struct Case {
        std::vector<double> depths, sorted;
    } cases[] = {
        {{1, 3, 2, 0}, {3, 2, 1, 0}},
        {{3, 3, 3, 1}, {3, 1, -100000, -100000}},
        {{2, 5, 2, 5}, {5, 2, -100000, -100000}},
        {{-100000, -100000, 4}, {4, -100000, -100000}},
    };
    for (const Case& t : cases) {
        // The vertex count is set before the depths are filled in. For {2, 5, 2, 5} the sort keeps
        // 5 and 2 once and puts -100000 in the two freed places, while pointCount stays 4.
        Surface s;
        s.init(static_cast<int>(t.depths.size()));
        for (std::size_t i = 0; i < t.depths.size(); ++i) s.z[i] = t.depths[i];
        s.sortSurface();
        EXPECT_EQ(s.zSorted, 1);
        EXPECT_EQ(std::vector<double>(s.z, s.z + s.pointCount), t.sorted);
    }
}

TEST(Perspective, TheFlushSortPaintsTheFartherFirst) {
    struct Flat {
        std::vector<double> depths;
        double key;
    };
    // A later rule decides only after the earlier ones tie. {2, 1, 1} sorts to 2, 1, -100000, yet
    // its smallest depth counts as 1, or it would lose to the 0 of {2, 0, 1}. {5, 5, 0} sorts to
    // 5, 0, -100000, so its second place holds 0 and loses to 4.
    struct Case {
        const char* what;
        std::vector<Flat> surfaces;
        std::vector<int> order;  // by recording position
    } cases[] = {
        {"the larger key first", {{{0, 0, 0}, 1}, {{0, 0, 0}, 3}, {{0, 0, 0}, 2}}, {1, 2, 0}},
        {"equal keys: the larger largest depth", {{{1, 0, 0}, 1}, {{2, 0, 0}, 1}}, {1, 0}},
        {"then the larger smallest depth", {{{2, 0, 1}, 1}, {{2, 1, 1}, 1}}, {1, 0}},
        {"then the second-largest depth", {{{5, 2, 0}, 1}, {{5, 3, 0}, 1}}, {1, 0}},
        {"a repeated depth compares below every real one", {{{5, 5, 0}, 1}, {{5, 4, 0}, 1}}, {1, 0}},
        {"a list that runs out keeps the order", {{{5, 0}, 1}, {{5, 0, 0}, 1}}, {0, 1}},
        {"identical surfaces keep their order", {{{1, 2, 3}, 1}, {{1, 2, 3}, 1}}, {0, 1}},
        // The Shell sort is not stable: the gap of 2 carries the farthest over
        // the first, which then lies behind its equal.
        {"equal surfaces as the Shell sort leaves them",
         {{{0, 0, 0}, 1}, {{0, 0, 0}, 1}, {{0, 0, 0}, 2}, {{0, 0, 0}, 1}},
         {2, 1, 0, 3}},
    };
    for (const Case& t : cases) {
        Perspective mp;
        for (std::size_t i = 0; i < t.surfaces.size(); ++i) addFlat(mp, t.surfaces[i].depths, t.surfaces[i].key, int(i));
        EXPECT_EQ(paintingOrder(mp), t.order) << t.what;
    }
}

TEST(Perspective, WireFrameKeepsTheRecordingOrderOnlyWhenDrawing) {
    Perspective mp;
    mp.wireFrame = 1;
    addFlat(mp, {0, 0, 0}, 1, 0);
    addFlat(mp, {0, 0, 0}, 2, 1);
    // Mode 0 draws and leaves the wire frame's list alone; mode 1 looks for a hit and sorts all
    // the same, bringing row 1 with the larger key to the front.
    mp.sortForFlush(0);
    EXPECT_EQ(mp.surface(0).row, 0);
    mp.sortForFlush(1);
    EXPECT_EQ(mp.surface(0).row, 1);
}

TEST(Perspective, TheListGrowsByDoublingAndEmptiesAtTheEndOfAFlush) {
    Perspective mp;
    EXPECT_EQ(mp.surfaceCapacity(), 64);
    for (int i = 0; i < 64; ++i) addFlat(mp, {double(i), 0}, 0, i);
    EXPECT_EQ(mp.surfaceCapacity(), 64);
    // This surface finds all 64 places taken and forces the growth; the loop below checks that the
    // earlier entries kept their order.
    EXPECT_EQ(addFlat(mp, {64, 0}, 0, 64), 64);
    EXPECT_EQ(mp.surfaceCapacity(), 128);
    for (int i = 0; i < 65; ++i) ASSERT_EQ(mp.surface(i).row, i);

    // Red sits in the lowest byte, 0x99, and blue in the third, 0x33.
    mp.setBkgColor(0x03336699);
    mp.bkgUnderPattern = 0;
    EXPECT_FLOAT_EQ(mp.bkgRed, 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(mp.bkgBlue, 0x33 / 255.0f);
    mp.endFlush();
    EXPECT_EQ(mp.surfaceCount(), 0);
    EXPECT_EQ(mp.surfaceCapacity(), 128);
    EXPECT_EQ(mp.bkgUnderPattern, 1);
    EXPECT_EQ(mp.bkgRed + mp.bkgGreen + mp.bkgBlue, 3.0f);
}

TEST(Perspective, ASurfaceHasTwoToFourFiniteVertices) {
    Perspective mp;
    const double points[15] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0};
    int index = -1;
    for (int count : {0, 1, 5}) EXPECT_FALSE(mp.doSurface(points, count, 1, 0, 0, 0, index)) << count;
    EXPECT_EQ(mp.surfaceCount(), 0);
    EXPECT_TRUE(mp.doSurface(points, 2, 0, 0, 0, 0, index));
    const Surface& s = mp.surface(index);
    EXPECT_EQ(s.pointCount, 2);
    EXPECT_EQ(s.sortZ, 0);

    const double bad[6] = {0, 0, 0, NAN, 0, 0};
    // One NaN coordinate refuses the whole surface and appends nothing, so the count stays at the
    // one recorded above.
    EXPECT_FALSE(mp.doSurface(bad, 2, 0, 0, 0, 0, index));
    EXPECT_EQ(mp.surfaceCount(), 1);
}

}  // namespace vorn
