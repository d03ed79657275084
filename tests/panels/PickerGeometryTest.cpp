// The hit rules and shapes of the alignment and border pickers and the
// layout of the cell previewer and the font well, without widgets.
#include "panels/FontWellLayout.h"
#include "panels/PickerGeometry.h"
#include "panels/PreviewerLayout.h"

#include <gtest/gtest.h>

namespace vorn {

namespace {

// Compares side by side, so a failure shows which of the four numbers is off.
void expectRect(const VRect& r, double x, double y, double w, double h) {
    EXPECT_DOUBLE_EQ(r.x, x);
    EXPECT_DOUBLE_EQ(r.y, y);
    EXPECT_DOUBLE_EQ(r.width, w);
    EXPECT_DOUBLE_EQ(r.height, h);
}

}  // namespace

TEST(AlignmentGrid, SixtyPointPickerHasNineteenPointCellsWithRowZeroAtTheBottom) {
    const AlignmentGrid grid = alignmentGrid(60, 60);
    EXPECT_EQ(grid.wid, 19);
    EXPECT_EQ(grid.hi, 19);
    // Three cells of 19 take 57 of the 60 points. The rows are set against the bottom, y growing
    // downwards, so cell 0 starts at 60 - 19 = 41 and cell 8 at 60 - 57 = 3; the spare three
    // points lie at the top and right.
    expectRect(grid.quadrants[0], 0, 41, 19, 19);
    expectRect(grid.quadrants[8], 38, 3, 19, 19);
    // The middle cell covers x from 19 to 38 and y from 22 to 41. Tags run along a row and then
    // upwards, so row 1, column 1 is 3 + 1 = 4.
    EXPECT_EQ(alignmentTagAt(grid, 28, 31, 1), 4);
    // The last argument is the tag handed back on a miss; a hit ignores it.
    EXPECT_EQ(alignmentTagAt(grid, 5, 45, 7), 0);
    EXPECT_EQ(alignmentTagAt(grid, 59, 1, 7), 7);  // outside every rectangle
}

TEST(AlignmentGrid, TagsOutsideTheGridShowNoCrossHair) {
    const AlignmentGrid grid = alignmentGrid(60, 60);
    // Tags outside 0 to 8 must give no origin, as there is no rectangle to place it in.
    for (int tag : {-1, 9, 10, 1000}) EXPECT_FALSE(crossHairOrigin(grid, tag, 11, 11)) << tag;
    for (int tag = 0; tag <= 8; ++tag) EXPECT_TRUE(crossHairOrigin(grid, tag, 11, 11)) << tag;
    const VPoint middle = *crossHairOrigin(grid, 4, 11, 11);
    // An 11 point cross hair leaves a margin of (19 - 11) / 2 = 4 in the cell. x is 19 + 4 + 3 =
    // 26, and y is counted up from the cell's bottom edge: 41 - 4 - 1 = 36.
    EXPECT_DOUBLE_EQ(middle.x, 19 + 4 + 3);
    EXPECT_DOUBLE_EQ(middle.y, 22 + 19 - 4 - 1);
}

TEST(BorderEdges, ClicksNearEdgesToggleThemIndependently) {
    struct Case {
        double x, y;
        std::uint8_t toggled;
    } cases[] = {
        {2, 2, kTopEdge | kLeftEdge}, {30, 30, 0},          {30, 58, kBottomEdge},
        {58, 30, kRightEdge},         {58, 58, kBottomEdge | kRightEdge},
    };
    // Starting from no edges, the result is just what the click toggled. Near a corner one click
    // toggles two edges, and in the middle none.
    for (const Case& c : cases) EXPECT_EQ(toggleBorderEdges(0, c.x, c.y, 60, 60), c.toggled) << c.x << "," << c.y;
    // The same click a second time takes both edges off again.
    EXPECT_EQ(toggleBorderEdges(toggleBorderEdges(0, 2, 2, 60, 60), 2, 2, 60, 60), 0);
    const auto strips = borderEdgeStrips(kBottomEdge | kRightEdge, 60, 40);
    ASSERT_EQ(strips.size(), 2u);
    // Strips are two points thick and lie inside the box: the bottom one at 40 - 2 = 38, the right
    // one at 60 - 2 = 58. They overlap in the corner.
    expectRect(strips[0], 0, 38, 60, 2);
    expectRect(strips[1], 58, 0, 2, 40);
}

TEST(PreviewerLayout, BaselinesStartsUnderlinesAndBorders) {
    const VRect cell = centredCellRect({0, 0, 200, 100}, 80, 20);
    expectRect(cell, 60, 40, 80, 20);
    // The cell's bottom edge is at 60, less 3 for the descent. The unknown value 7 below gives the
    // same baseline as 1.
    EXPECT_DOUBLE_EQ(previewBaseline(0, cell, 10, 3), 57);
    EXPECT_DOUBLE_EQ(previewBaseline(2, cell, 10, 3), 40 + 11 + 3);
    EXPECT_DOUBLE_EQ(previewBaseline(1, cell, 10, 3), 53);
    EXPECT_DOUBLE_EQ(previewBaseline(7, cell, 10, 3), 53);
    // With the cell from 60 to 140 and text 30 wide: left is 60 + 2, centred is 60 + (80 - 30) / 2
    // = 85, right is 140 - 30 - 2 = 108. An unknown value gives plain 0, not the cell's edge.
    EXPECT_DOUBLE_EQ(previewStartX(0, cell, 30), 62);
    EXPECT_DOUBLE_EQ(previewStartX(4, cell, 30), 62);
    EXPECT_DOUBLE_EQ(previewStartX(1, cell, 30), 85);
    EXPECT_DOUBLE_EQ(previewStartX(2, cell, 30), 108);
    EXPECT_DOUBLE_EQ(previewStartX(2, cell, 100), 38);  // wider than the cell: starts left of it
    EXPECT_DOUBLE_EQ(previewStartX(5, cell, 30), 0);

    EXPECT_TRUE(previewUnderlines(0, 0, 0, 30, 10, 4).empty());
    const auto one = previewUnderlines(1, 62, 57, 30, 10, 4);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_DOUBLE_EQ(one[0].y, 58);
    EXPECT_DOUBLE_EQ(one[0].lineWidth, 1);
    const auto two = previewUnderlines(2, 62, 57, 30, 10, 4);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_DOUBLE_EQ(two[1].y, 60);
    // Style 3 is one line of double width, where style 2 is two separate lines.
    const auto wide = previewUnderlines(3, 62, 57, 30, 10, 4);
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_DOUBLE_EQ(wide[0].lineWidth, 2);
    EXPECT_DOUBLE_EQ(wide[0].length, 30);

    const auto bands = previewBorderBands(cell, 3, true, true, true, true);
    ASSERT_EQ(bands.size(), 4u);
    expectRect(bands[0], 60, 60, 80, 3);  // bottom, outside
    expectRect(bands[1], 60, 40, 80, 3);  // top, inside
    expectRect(bands[2], 60, 40, 3, 20);  // left, inside
    expectRect(bands[3], 140, 40, 3, 20); // right, outside
    // A width of 0 gives no bands even with all four sides on.
    EXPECT_TRUE(previewBorderBands(cell, 0, true, true, true, true).empty());
}

TEST(FontWellLayout, CentresTextButKeepsTwoPointsFromTheCorner) {
    EXPECT_EQ(fontWellText("Helvetica", 12), "Helvetica 12 pt.");
    EXPECT_EQ(fontWellText("Courier", 10.5), "Courier 10.5 pt.");
    // (24 - 12) / 2 = 6. A text 30 high would start at -3 and is held at 2; across, 160 in a width
    // of 100 is held in the same way.
    EXPECT_DOUBLE_EQ(fontWellTextOrigin(100, 24, 60, 12).y, 6);
    EXPECT_DOUBLE_EQ(fontWellTextOrigin(100, 24, 60, 30).y, 2);
    EXPECT_DOUBLE_EQ(fontWellTextOrigin(100, 24, 60, 12).x, 20);
    EXPECT_DOUBLE_EQ(fontWellTextOrigin(100, 24, 160, 12).x, 2);
}

}  // namespace vorn
