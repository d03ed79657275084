/*
 * Presses, drags and double clicks on the column and row rulers of a scroll view, then checks the
 * sizes, the read-out, the overlay and the log of selections. A press near an edge, as decided by
 * edgeAt(), starts a resize, and a press elsewhere on a heading starts a selection. Columns start
 * out 72 points wide, so B covers 72 to 143 and C begins at 144; the points used below follow from
 * that.
 */
#include "SyncScrollViewTestSupport.h"

#include "view/FixedRuler.h"
#include "view/InstanceOverlay.h"
#include "view/Ruler.h"
#include "view/SizeReadout.h"
#include "view/SizeUnits.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <string>

namespace vorn {

namespace {

class RulerTest : public ScrollViewFixture {
protected:
    Ruler* columns() const { return scroll->horRuler(); }
    Ruler* rows() const { return scroll->vertRuler(); }
    Size& widths() { return sheet.cells.columnSizes(); }
    // A point on the column ruler's headings (above the split-bar border).
    static QPoint onColumns(int x) { return QPoint(x, 8); }
    static QPoint onRows(int y) { return QPoint(20, y); }
    // The overlay pixel over a content point.
    bool overlayDrawnAt(QPoint contentPoint) {
        // The layer is read in the scroll view's coordinates, so the content point is mapped there
        // first. Any alpha above 0 counts as drawn.
        const QPoint p = mapped(content, scroll, contentPoint);
        return qAlpha(scroll->overlay()->layer().pixel(p)) != 0;
    }
};

TEST_F(RulerTest, TheEdgeUnderAPress) {
    struct Case {
        const char* what;
        double x;
        int edge;
    };
    sheet.setColSizeOfRange(2, at(0, 6), at(0, 6), 0);  // G is 2 points wide
    // The first two points of a column belong to the edge on its left and its last point to its
    // own edge. In G, only 2 points wide, 433 is both, and the left edge wins. A has no column to
    // its left, so its first points give -1.
    const Case cases[] = {
        {"first point of F: right edge of E", 360, 4},
        {"second point of F: right edge of E", 361, 4},
        {"last point of E", 359, 4},
        {"inside E", 330, -1},
        {"first point of A: none", 0, -1},
        {"second point of A", 1, -1},
        {"first point of G: right edge of F", 432, 5},
        {"second point of G, which is its last", 433, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(columns()->edgeAt(c.x), c.edge) << c.what;

    // Hidden columns are passed over leftwards.
    widths().hide(4, 1);
    // Brings the starts up to date after hiding E: F now begins at 4 * 72 = 288, and the nearest
    // shown column to its left is D, number 3.
    widths().recalcStarts();
    EXPECT_EQ(columns()->edgeAt(288), 3) << "first point of F with E hidden";
    // Column A two points wide: its second point is its last.
    sheet.setColSizeOfRange(2, at(0, 0), at(0, 0), 0);
    EXPECT_EQ(columns()->edgeAt(1), 0);
}

TEST_F(RulerTest, DraggingAColumnEdgeResizesItWithAReadOut) {
    // The new width is the pointer's position less the start of B, so the press alone already
    // reads 143 - 72 = 71, and a move to 173 gives 101.
    const QPoint from = onColumns(143);  // last point of B
    press(columns(), from);
    ASSERT_NE(columns()->readout(), nullptr);
    EXPECT_EQ(columns()->readout()->text(), "71.00 pts");
    const int paintsBefore = content->paints;

    move(columns(), onColumns(173));
    ASSERT_NE(columns()->readout(), nullptr);
    EXPECT_EQ(columns()->readout()->text(), "101.00 pts");
    EXPECT_TRUE(columns()->readout()->isVisible());
    // The edge line is drawn over the cells in the overlay, not by
    // painting the cells again.
    EXPECT_TRUE(overlayDrawnAt(QPoint(173, 100)));
    EXPECT_FALSE(overlayDrawnAt(QPoint(143, 100)));
    // Delivers any pending repaint before the count is compared.
    QApplication::processEvents();
    EXPECT_EQ(content->paints, paintsBefore);

    release(columns(), onColumns(173));
    EXPECT_EQ(columns()->readout(), nullptr);
    EXPECT_FALSE(scroll->overlay()->hasDrawing());
    EXPECT_EQ(widths().sizeOf(1), 101);
    EXPECT_EQ(widths().sizeOf(0), 72);
    EXPECT_EQ(widths().sizeOf(2), 72);
}

TEST_F(RulerTest, AClickOnAnEdgeWithoutMovingFollowsThePointer) {
    struct Case {
        int x;
        int width;
    };
    // Last point of B, first and second points of C.
    for (const Case c : {Case{143, 71}, Case{144, 72}, Case{145, 73}}) {
        // The previous pass left another width, so B is set back to 72 to put its edge at 144
        // again.
        sheet.setColSizeOfRange(72, at(0, 1), at(0, 1), 0);
        press(columns(), onColumns(c.x));
        release(columns(), onColumns(c.x));
        EXPECT_EQ(widths().sizeOf(1), c.width) << c.x;
    }
}

TEST_F(RulerTest, ADraggedSizeIsHeldWithinItsBounds) {
    // The pointer ends left of the start of B, which would give a negative width; the least
    // allowed is 1.
    drag(columns(), onColumns(143), onColumns(-400));
    EXPECT_EQ(widths().sizeOf(1), 1);
    sheet.setColSizeOfRange(72, at(0, 1), at(0, 1), 0);
    // 4000 - 72 = 3928 is held at 2300.
    drag(columns(), onColumns(144), onColumns(4000));
    EXPECT_EQ(widths().sizeOf(1), 2300);
    // Rows are held at 512 points.
    drag(rows(), onRows(35), onRows(1500));
    EXPECT_EQ(sheet.cells.rowSizes().sizeOf(1), 512);
}

TEST_F(RulerTest, WithCtrlTheSelectedColumnsAreResizedTogether) {
    rangeStart = at(0, 1);
    rangeEnd = at(4, 3);
    // The selection runs from B to D. C begins at 144, so releasing at 235 makes it 91 wide, and B
    // and D take the same width.
    drag(columns(), onColumns(215), onColumns(235), Qt::ControlModifier);  // edge of C
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(widths().sizeOf(c), 91) << c;
    EXPECT_EQ(widths().sizeOf(4), 72);

    // An edge outside the selection changes its column alone.
    drag(columns(), onColumns(widths().startOf(6) - 1), onColumns(widths().startOf(6) + 9), Qt::ControlModifier);
    EXPECT_EQ(widths().sizeOf(5), 81);
    EXPECT_EQ(widths().sizeOf(3), 91);
}

TEST_F(RulerTest, ADoubleClickOnAnEdgeFitsTheColumn) {
    sheet.setCellString("abcdefghijkl", at(3, 1), 0, nullptr, nullptr, 0, 0);  // 90 points
    // The fitted width is the 90 points of text plus 6. A plain click at 144 would leave B at 72,
    // so the 96 can only come from the double click.
    QTest::mouseDClick(columns(), Qt::LeftButton, Qt::NoModifier, onColumns(144));
    EXPECT_EQ(widths().sizeOf(1), 96);
    // An empty column keeps its width.
    QTest::mouseDClick(columns(), Qt::LeftButton, Qt::NoModifier, onColumns(int(widths().startOf(3))));
    EXPECT_EQ(widths().sizeOf(2), 72);
}

TEST_F(RulerTest, ClickingHeadingsSelectsWholeColumnsAndRows) {
    // Both points are well away from an edge, so the drag selects instead of resizing. The
    // selection covers all 100 rows.
    drag(columns(), onColumns(180), onColumns(330));  // C to E
    ASSERT_GE(selections.size(), 3u);
    EXPECT_EQ(selections.front(), "setup C1 C100 C1");
    EXPECT_EQ(selections.back(), "end C1 E100");
    EXPECT_NE(std::find(selections.begin(), selections.end(), "next E100"), selections.end());

    selections.clear();
    press(rows(), onRows(40));  // row 3
    release(rows(), onRows(40));
    // AN is the 40th column, so the selection spans the whole row.
    EXPECT_EQ(selections, (std::vector<std::string>{"setup A3 AN3 A3", "end A3 AN3"}));
}

TEST_F(RulerTest, TheReadOutShowsTheUsersUnit) {
    struct Case {
        const char* setting;
        const char* text;
    };
    for (const Case c : {Case{"Inches", "1.00\""}, Case{"Points", "72.00 pts"}, Case{"Centimeters", "2.54 cm"},
                         Case{"", "2.54 cm"}}) {
        setUnitsFromSetting(c.setting);
        EXPECT_EQ(sizeReadoutText(72.0), c.text) << c.setting;
    }
}

TEST_F(RulerTest, AFrozenPanesRulerOnlyBeeps) {
    FixedRuler ruler(QRect(0, 0, 600, 18), 0, &window);
    ruler.setSheet(&sheet);
    ruler.show();
    // 143 is on the edge of B, where an ordinary ruler would start a resize. Here the press and
    // release together beep once and change neither a width nor the selection.
    press(&ruler, onColumns(143));
    release(&ruler, onColumns(200));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(widths().sizeOf(1), 72);
    EXPECT_TRUE(selections.empty());
}

}  // namespace

}  // namespace vorn
