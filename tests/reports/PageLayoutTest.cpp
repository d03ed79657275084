// The report editor's page as data: paper, zoom, margins, grid, and what is
// done to the selected tags.
#include "reports/PageLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorn {

namespace {

// Builds a tag from its frame alone, with mode 0 and all other fields left at their defaults. x
// and y name the lower left corner in page points, y growing upwards.
ReportTag tagAt(float x, float y, float width, float height, int type = kTagText) {
    ReportTag tag;
    tag.type = type;
    tag.mode = 0;
    tag.x = x;
    tag.y = y;
    tag.width = width;
    tag.height = height;
    return tag;
}

// The first figureScale on a new page is what places the margins, so the tests start from this
// helper and not from a bare PageLayout.
PageLayout letter() {
    PageLayout page;
    page.figureScale(612, 792, 1.0);
    return page;
}

}  // namespace

// Margins are positions of lines, not widths: on 612 by 792 paper an inch in from the right is 612
// - 72 = 540, and from the top 792 - 72 = 720.
TEST(PageLayoutTest, ANewPageOnLetterGetsOneInchMarginsAndAZoomChangesNoPageValue) {
    PageLayout page = letter();
    EXPECT_EQ(page.leftMarg, 72);
    EXPECT_EQ(page.rightMarg, 540);
    EXPECT_EQ(page.topMarg, 720);
    EXPECT_EQ(page.bottomMarg, 72);
    const int id = page.addTag(tagAt(500, 700, 60, 20));
    // Same paper, half the zoom. Were page values scaled too, the left margin would read 36 and
    // the tag would sit at 250, 350.
    page.figureScale(612, 792, 0.5);
    EXPECT_EQ(page.scale, 0.5);
    EXPECT_EQ(page.leftMarg, 72);
    EXPECT_EQ(page.rightMarg, 540);
    EXPECT_EQ(page.topMarg, 720);
    EXPECT_EQ(page.bottomMarg, 72);
    EXPECT_EQ(page.getGrid(), 5);
    // A tag in the upper right of an unchanged paper stays where it is.
    EXPECT_EQ(frameOf(page.tagWithId(id)->tag), (TagFrame{500, 700, 60, 20}));
}

// Two limits meet in each setter: a line stays 5 points off the paper edge and 5 points off the
// opposite margin.
TEST(PageLayoutTest, MarginSettersApplyTheFirstRuleThatHolds) {
    PageLayout page = letter();
    // 792 - 5 = 787 is the highest a top margin can go.
    EXPECT_EQ(page.setTopMarg(790), 787);
    EXPECT_EQ(page.setTopMarg(60), 77);  // bottom at 72
    // Writing the field directly passes by the setter, which sets up two limits that disagree.
    // Staying under a top of 8 would ask for 3, staying on the paper asks for 5, and the paper
    // edge is checked first.
    page.topMarg = 8;
    EXPECT_EQ(page.setBottomMarg(2), 5);
    EXPECT_EQ(page.setLeftMarg(1000), page.rightMarg - 5);
    EXPECT_EQ(page.setRightMarg(700), 607);

    // The top goes first: a new top of 650 meets a bottom still at 700.
    PageLayout raised = letter();
    // Assigned directly again, since the starting values only have to exist, not to pass the
    // setters.
    raised.bottomMarg = 700;
    raised.topMarg = 750;
    // 650 lies under the old bottom of 700, so the top becomes 700 + 5 = 705, and only then does
    // the bottom drop to 100. With the bottom set first the top would have ended at 650.
    raised.setMargins(72, 540, 650, 100);
    EXPECT_EQ(raised.topMarg, 705);
    EXPECT_EQ(raised.bottomMarg, 100);

    // Margins far outside the paper are clamped, never refused.
    PageLayout wild = letter();
    // Each of the four values goes to the limit on its own side: 5 at the left and bottom, 612 - 5
    // = 607 at the right, 792 - 5 = 787 at the top.
    wild.setMargins(-5000, 1e6, 1e6, -40);
    EXPECT_EQ(wild.leftMarg, 5);
    EXPECT_EQ(wild.rightMarg, 607);
    EXPECT_EQ(wild.topMarg, 787);
    EXPECT_EQ(wild.bottomMarg, 5);
}

TEST(PageLayoutTest, AZoomOfZeroOrLessOrNotANumberIsIgnored) {
    // NaN needs its own case because it compares false with everything, so a plain test for zero
    // or less would let it through.
    for (double zoom : {0.0, -1.0, std::nan("")}) {
        PageLayout page = letter();
        page.figureScale(612, 792, zoom);
        EXPECT_EQ(page.scale, 1.0) << zoom;
        EXPECT_EQ(page.pageWid, 612);
    }
}

TEST(PageLayoutTest, ZoomTitlesAndGridSpacingTexts) {
    EXPECT_EQ(zoomFromTitle("75%"), 0.75);
    EXPECT_EQ(zoomFromTitle("100%"), 1.0);
    EXPECT_EQ(zoomFromTitle("400%"), 4.0);
    // A title without digits and a title whose number is not positive both give an empty result,
    // so a caller has to check before using the value.
    for (const char* bad : {"", "%", "Fit", "-50%", "0%"}) EXPECT_FALSE(zoomFromTitle(bad)) << bad;

    struct Case {
        const char* text;
        int spacing;
    };
    // Leading digits count and the rest is dropped, so "12pt" is 12. Text without a number and
    // numbers below 1 give 1, and a number too long for any integer type stops at the cap of 1000.
    for (const Case& c : {Case{"5", 5}, Case{"12pt", 12}, Case{"0", 1}, Case{"-3", 1}, Case{"abc", 1},
                          Case{"99999999999999999999", 1000}})
        EXPECT_EQ(gridSpacingFromText(c.text), c.spacing) << c.text;
    PageLayout page;
    // The setter keeps the same floor of 1 as the text reader, so a spacing of zero cannot get in
    // by this way either.
    page.setGrid(0);
    EXPECT_EQ(page.getGrid(), 1);
    page.setGrid(-3);
    EXPECT_EQ(page.getGrid(), 1);
}

TEST(PageLayoutTest, ANewPaperClampsTagsOntoItInPagePoints) {
    PageLayout page = letter();
    // The half zoom is set first to show that the clamping below works in page points and not in
    // zoomed ones.
    page.figureScale(612, 792, 0.5);
    const int high = page.addTag(tagAt(100, 760, 50, 20));
    const int wide = page.addTag(tagAt(580, 100, 30, 20));
    // The paper is now 612 high. The high tag reached 780, so it comes down to 612 - 20 = 592,
    // while the wide one ends at 610 of 792 and at 120 of 612 and stays. The margins are placed
    // anew, an inch in from the turned paper.
    page.takeOrientation(1);  // 792 by 612
    EXPECT_EQ(page.pageWid, 792);
    EXPECT_EQ(page.leftMarg, 72);
    EXPECT_EQ(page.rightMarg, 720);
    EXPECT_EQ(page.topMarg, 540);
    EXPECT_EQ(frameOf(page.tagWithId(high)->tag), (TagFrame{100, 592, 50, 20}));
    EXPECT_EQ(frameOf(page.tagWithId(wide)->tag), (TagFrame{580, 100, 30, 20}));
    for (const PageTag& item : page.tags()) EXPECT_TRUE(frameOf(item.tag).insideOf(page.paperRect()));
    // Asking for the orientation the page already has must not swap width and height back.
    page.takeOrientation(1);
    EXPECT_EQ(page.pageWid, 792);
}

TEST(PageLayoutTest, MarginLinesAreHitWithinAPointInTheirOrder) {
    PageLayout page = letter();
    // The top line is at 720, so 721 is exactly one point off and still counts, while 721.5 does
    // not.
    EXPECT_EQ(page.marginAt(300, 721), PageLayout::Margin::Top);
    EXPECT_EQ(page.marginAt(300, 721.5), PageLayout::Margin::None);
    // This point lies on both the right and the bottom line. The bottom one is tested earlier and
    // wins.
    EXPECT_EQ(page.marginAt(540, 72), PageLayout::Margin::Bottom);
    EXPECT_EQ(page.marginAt(540.5, 300), PageLayout::Margin::Right);
    EXPECT_EQ(page.marginAt(71, 300), PageLayout::Margin::Left);
    // Dragging obeys the same limit as the setter: 900 is held at 540 - 5 = 535.
    page.moveMargin(PageLayout::Margin::Left, 900, 0);
    EXPECT_EQ(page.leftMarg, 535);
}

TEST(PageLayoutTest, MakeRowAndMakeColumn) {
    PageLayout page = letter();
    const int a = page.addTag(tagAt(10, 300, 50, 20));
    const int b = page.addTag(tagAt(40, 310, 20, 20));
    const int c = page.addTag(tagAt(80, 320, 30, 20));
    // Selected out of order on purpose: the row follows the tags' positions, not the order of
    // selection.
    for (int id : {c, a, b}) page.addToSelection(id);
    std::vector<PageLayout::Moved> moved;
    // The leftmost tag a stays and lends its y to the others. It ends at 60, so b goes to 65; b
    // then ends at 85, past the 80 where c starts, so c goes to 90.
    EXPECT_TRUE(page.makeRow(moved));
    EXPECT_EQ(page.tagWithId(a)->tag.x, 10);
    EXPECT_EQ(page.tagWithId(b)->tag.x, 65);
    EXPECT_EQ(page.tagWithId(c)->tag.x, 90);
    for (int id : {a, b, c}) EXPECT_EQ(page.tagWithId(id)->tag.y, 300);
    // Only tags that really moved are listed, each with its frame from before, so a is absent and
    // b comes first.
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0].before, (TagFrame{40, 310, 20, 20}));

    // Two touching tags in a column end 5 points apart.
    PageLayout column = letter();
    const int top = column.addTag(tagAt(100, 500, 40, 20));
    const int under = column.addTag(tagAt(120, 480, 40, 20));
    column.addToSelection(under);
    column.addToSelection(top);
    moved.clear();
    // The upper tag is the anchor and gives its x. The lower one must end 5 points under 500, so
    // its y is 500 - 5 - 20 = 475.
    EXPECT_TRUE(column.makeColumn(moved));
    EXPECT_EQ(frameOf(column.tagWithId(under)->tag), (TagFrame{100, 475, 40, 20}));

    // No room: the tags before the one that does not fit stay moved.
    PageLayout tight = letter();
    const int first = tight.addTag(tagAt(500, 100, 50, 20));
    const int second = tight.addTag(tagAt(560, 100, 47, 20));
    const int third = tight.addTag(tagAt(600, 100, 10, 20));
    for (int id : {first, second, third}) tight.addToSelection(id);
    moved.clear();
    // The first tag ends at 550 and the second already starts 10 points on, so that wider gap is
    // kept. The second ends at 607, which would put the third at 612 to 622, off the 612 wide
    // paper.
    EXPECT_FALSE(tight.makeRow(moved));
    EXPECT_EQ(tight.tagWithId(second)->tag.x, 560);
    EXPECT_EQ(tight.tagWithId(third)->tag.x, 600);

    // One tag: nothing to do.
    PageLayout single = letter();
    single.addToSelection(single.addTag(tagAt(1, 2, 3, 4)));
    moved.clear();
    EXPECT_TRUE(single.makeRow(moved));
    EXPECT_TRUE(moved.empty());
}

TEST(PageLayoutTest, AlignToGridKeepsTheFractionAndTheSignOfTheRemainder) {
    PageLayout page = letter();
    const int a = page.addTag(tagAt(12.7f, 33, 10, 10));
    const int b = page.addTag(tagAt(-3.2f, 4, 10, 10));
    page.addToSelection(a);
    page.addToSelection(b);
    // The remainder is taken from the whole part and subtracted from the full value: 12 leaves 2,
    // so 12.7 becomes 10.7. For -3.2 the remainder is -3, so the tag moves right to -0.2 and not
    // left to the next grid line.
    page.alignToGrid();
    EXPECT_NEAR(page.tagWithId(a)->tag.x, 10.7f, 1e-4);
    EXPECT_EQ(page.tagWithId(a)->tag.y, 30);
    EXPECT_NEAR(page.tagWithId(b)->tag.x, -0.2f, 1e-4);
    EXPECT_EQ(page.tagWithId(b)->tag.y, 0);
}

TEST(PageLayoutTest, RestackingKeepsOrderAmongEqualsAndLeavesEveryOrderAtOne) {
    PageLayout page = letter();
    const int a = page.addTag(tagAt(0, 0, 5, 5), 0);
    const int b = page.addTag(tagAt(0, 0, 5, 5), 0);
    const int c = page.addTag(tagAt(0, 0, 5, 5), 0);
    page.addToSelection(a);
    // tags() runs from back to front, so the raised tag goes last while b and c keep their places.
    page.bringToFront();
    ASSERT_EQ(page.tags().size(), 3u);
    EXPECT_EQ(page.tags()[0].id, b);
    EXPECT_EQ(page.tags()[1].id, c);
    EXPECT_EQ(page.tags()[2].id, a);
    // With equal orders afterwards, the sequence in tags() alone carries the stacking.
    for (const PageTag& item : page.tags()) EXPECT_EQ(item.order, 1);
    // Without this a would still be selected and would go to the back together with c.
    page.clearSelection();
    page.addToSelection(c);
    page.sendToBack();
    EXPECT_EQ(page.tags()[0].id, c);
    EXPECT_EQ(page.tags()[1].id, b);
    for (const PageTag& item : page.tags()) EXPECT_EQ(item.order, 1);
}

TEST(PageLayoutTest, NudgesStopAtThePaperEdge) {
    PageLayout page = letter();
    const int touching = page.addTag(tagAt(100, 772, 50, 20));
    const int free = page.addTag(tagAt(100, 100, 50, 20));
    page.addToSelection(touching);
    page.addToSelection(free);
    // The first tag ends at 772 + 20 = 792, the paper's top. It is held alone: the other tag still
    // moves, and only that one is reported.
    const auto moved = page.nudgeSelected(0, 1);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].id, free);
    EXPECT_EQ(page.tagWithId(touching)->tag.y, 772);
    EXPECT_EQ(page.tagWithId(free)->tag.y, 101);
}

TEST(PageLayoutTest, ZonesAndDragSteps) {
    const TagFrame tag{0, 0, 60, 8};
    // A text tag shorter than ten points: the top rows win; an image tag's
    // bottom rows win.
    EXPECT_EQ(tagZone(tag, 30, 4, false), 1);
    // The tag is 8 points high, so the bands along its top and bottom edges overlap at y 4, and
    // the last argument decides between them.
    EXPECT_EQ(tagZone(tag, 30, 4, true), 6);
    const TagFrame big{0, 0, 60, 30};
    // Here y counts down from the tag's top: 5, 5 is the upper left corner and y 29 of 30 the
    // bottom edge. Zone 8 is the inside.
    EXPECT_EQ(tagZone(big, 5, 5, false), 0);
    EXPECT_EQ(tagZone(big, 55, 15, false), 4);
    EXPECT_EQ(tagZone(big, 30, 15, false), 8);
    EXPECT_EQ(tagZone(big, 30, 29, false), 6);

    const TagFrame f{100, 100, 20, 10};
    // Zone 4 drags the right edge, so only the width changes: 20 - 5 = 15.
    EXPECT_EQ(zoneStep(f, 4, -5, 0), (TagFrame{100, 100, 15, 10}));
    EXPECT_FALSE(zoneStep(f, 4, -20, 0));  // no width left
    // Zone 0 drags the left and top edges together. x and width trade 5 points, and the height
    // grows by 3 over an unchanged y.
    EXPECT_EQ(zoneStep(f, 0, 5, 3), (TagFrame{105, 100, 15, 13}));
    EXPECT_EQ(zoneStep(f, 6, 0, 4), (TagFrame{100, 104, 20, 6}));
    // Zone 8 moves the whole frame without resizing it, and nothing here holds it to the paper.
    EXPECT_EQ(zoneStep(f, 8, 500, -500), (TagFrame{600, -400, 20, 10}));
}

TEST(PageLayoutTest, ClearDeletesTheSelectedTagsAndRubberBandsIntersectNothingWhenFlat) {
    PageLayout page = letter();
    const int a = page.addTag(tagAt(10, 10, 10, 10));
    const int b = page.addTag(tagAt(30, 10, 10, 10));
    page.addToSelection(a);
    // Deleting also empties the selection, so no id of a deleted tag is left in it.
    page.clearSelected();
    ASSERT_EQ(page.tags().size(), 1u);
    EXPECT_EQ(page.tags()[0].id, b);
    EXPECT_TRUE(page.selection().empty());
    EXPECT_EQ(page.tagAt(35, 15), b);
    // An id of 0 means that no tag is under the point.
    EXPECT_EQ(page.tagAt(15, 15), 0);
    // The band at x 35 runs right through b, which spans 30 to 40, yet without width it selects
    // nothing.
    EXPECT_FALSE((TagFrame{35, 0, 0, 100}).intersects(frameOf(page.tags()[0].tag)));
}

}  // namespace vorn
