/*
 * Checks the rectangle helpers against hand-worked cases: overlap, point test, union, inset and
 * setting. Rectangles are half-open, so touching edges do not overlap, and empty or null arguments
 * have defined answers.
 */
#include "engine/RectUtils.h"

#include <gtest/gtest.h>

namespace vorn {

TEST(RectUtils, OverlapTouchAndEmpty) {
    const VRect base{0, 0, 10, 10};
    const struct { VRect other; bool intersects; VRect overlap; } cases[] = {
        {{5, 5, 10, 10}, true, {5, 5, 5, 5}},
        {{2, 2, 3, 3}, true, {2, 2, 3, 3}},
        {{10, 0, 5, 5}, false, {}},   // touching edges do not overlap
        {{0, 10, 5, 5}, false, {}},
        {{20, 20, 1, 1}, false, {}},
        {{-5, -5, 6, 6}, true, {0, 0, 1, 1}},
        {{3, 3, 0, 4}, false, {3, 3, 0, 4}},  // empty: overlaps nothing, yet has a height
    };
    for (const auto& c : cases) {
        EXPECT_EQ(intersectsRect(base, c.other), c.intersects);
        EXPECT_EQ(intersectsRect(c.other, base), c.intersects);
        EXPECT_EQ(rectIntersection(base, c.other), c.overlap);
        VRect b = c.other;
        // The pointer form reports a hit unless both sides of the overlap are zero. The last case
        // has width 0 but height 4, so it returns 1 although intersectsRect says false.
        const bool met = !(c.overlap.width == 0 && c.overlap.height == 0);
        EXPECT_EQ(intersectionRect(base, &b), met ? 1 : 0);
        EXPECT_EQ(b, met ? c.overlap : c.other);  // untouched when they miss
    }
    EXPECT_EQ(intersectionRect(base, nullptr), 0);
}

TEST(RectUtils, PointUnionInsetSet) {
    // The rectangle covers x from 10 up to but not including 40, and y from 20 up to but not
    // including 60.
    const VRect r{10, 20, 30, 40};
    const struct { VPoint p; bool in; } points[] = {
        {{10, 20}, true}, {{39.9, 59.9}, true}, {{40, 30}, false}, {{20, 60}, false}, {{9.9, 30}, false},
    };
    for (const auto& c : points) EXPECT_EQ(pointInRect(&c.p, &r), c.in) << c.p.x << "," << c.p.y;
    const VPoint p{15, 25};
    EXPECT_FALSE(pointInRect(nullptr, &r));
    EXPECT_FALSE(pointInRect(&p, nullptr));

    const VRect a{0, 0, 10, 10};
    const VRect b{20, -5, 5, 5};
    const VRect empty{100, 100, 0, 0};
    // The left edge is 0, the top -5, the right 20 + 5 = 25 and the bottom 10, hence width 25 and
    // height 15.
    EXPECT_EQ(unionRect(&a, &b), (VRect{0, -5, 25, 15}));
    EXPECT_EQ(unionRect(&a, &empty), a);
    EXPECT_EQ(unionRect(&empty, &b), b);
    EXPECT_EQ(unionRect(&empty, &empty), VRect{});
    EXPECT_EQ(a, (VRect{0, 0, 10, 10}));  // arguments unchanged

    // An inset moves both opposite edges, so the width shrinks by twice the amount: 30 - 2 * 2 =
    // 26.
    EXPECT_EQ(insetRect(r, 2, 3), (VRect{12, 23, 26, 34}));
    EXPECT_EQ(insetRect(r, -1, 0), (VRect{9, 20, 32, 40}));
    VRect out;
    doSetRect(&out, 1, 2, 3, 4);
    EXPECT_EQ(out, (VRect{1, 2, 3, 4}));
}

}  // namespace vorn
