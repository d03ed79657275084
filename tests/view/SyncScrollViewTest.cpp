#include "SyncScrollViewTestSupport.h"

#include "view/ClipView.h"
#include "view/FixedRuler.h"
#include "view/FixedSheetView.h"
#include "view/InstanceOverlay.h"
#include "view/Ruler.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

namespace vorn {

namespace {

class SyncScrollViewTest : public ScrollViewFixture {
protected:
    Ruler* columns() const { return scroll->horRuler(); }
    Ruler* rows() const { return scroll->vertRuler(); }
    std::string splitInfo() const {
        CellAddress hBase;
        CellAddress vBase;
        int hSize = -1;
        int vSize = -1;
        scroll->getSplitInfo(&hBase, &hSize, &vBase, &vSize);
        return cellText(hBase) + " " + std::to_string(hSize) + " " + cellText(vBase) + " " + std::to_string(vSize);
    }
    // The column ruler's border next to the cells, at a column ruler x.
    QPoint columnBorder(int x) const { return QPoint(x, int(Ruler::width()) - 1); }
    QPoint rowBorder(int y) const { return QPoint(int(Ruler::vertWidth()) - 1, y); }
    // Where a point of the scroll view lies in a widget.
    QPoint fromScroll(QWidget* w, QPoint p) const { return mapped(scroll, w, p); }
};

TEST_F(SyncScrollViewTest, TheRulersFollowTheScrollPosition) {
    EXPECT_TRUE(scroll->bothRulersAreVisible());
    EXPECT_EQ(scroll->verticalScrollBar()->singleStep(), 24);
    EXPECT_EQ(scroll->horizontalScrollBar()->singleStep(), 24);
    scrollTo(200, 300);
    EXPECT_EQ(scroll->contentOrigin(), QPoint(200, 300));
    EXPECT_EQ(scroll->horizontalRulerClip()->boundsOrigin(), QPoint(200, 0));
    EXPECT_EQ(scroll->verticalRulerClip()->boundsOrigin(), QPoint(0, 300));
    // A ruler point and a cell point on one screen column or line are the
    // same sheet coordinate.
    EXPECT_EQ(mapped(columns(), content, QPoint(250, 0)).x(), 250);
    EXPECT_EQ(mapped(rows(), content, QPoint(0, 340)).y(), 340);

    // Hidden and shown again, a ruler comes back at the current position.
    scroll->showHorizontalRuler(false);
    EXPECT_FALSE(columns()->isVisible());
    scrollTo(500, 300);
    scroll->showHorizontalRuler(true);
    EXPECT_EQ(mapped(columns(), content, QPoint(530, 0)).x(), 530);
    EXPECT_EQ(mapped(columns(), scroll, QPoint(0, 0)).y(), 0);
}

TEST_F(SyncScrollViewTest, RulersNeedARulerClassAndASize) {
    SyncScrollView bare(&window);
    bare.setRulerWidths(18, 45);
    EXPECT_EQ(bare.makeRulers(), nullptr);
    EXPECT_FALSE(bare.showRuler(true, true));
    bare.setRulerClass([](const QRect& frame, int orientation) { return new Ruler(frame, orientation); });
    bare.setRulerWidths(0, 0);
    EXPECT_FALSE(bare.showRuler(true, false));
    bare.setRulerWidths(18, 0);
    EXPECT_TRUE(bare.showRuler(true, true));
    EXPECT_NE(bare.horRuler(), nullptr);
    EXPECT_EQ(bare.vertRuler(), nullptr);
    // A mode outside 0..3 is refused.
    bare.setRulerOrigin(2);
    bare.setRulerOrigin(7);
    EXPECT_EQ(bare.rulerOrigin(), 2);
}

TEST_F(SyncScrollViewTest, TheColumnRulerStaysOverTheCellsWithoutTheRowRuler) {
    scroll->showVerticalRuler(false);
    EXPECT_EQ(cellAreaOrigin(), QPoint(0, int(Ruler::width())));
    EXPECT_EQ(mapped(columns(), content, QPoint(100, 0)).x(), 100);
    scroll->showHideRulers(nullptr);  // shows the hidden one
    EXPECT_TRUE(scroll->bothRulersAreVisible());
    // The window controller may hold the window at a smallest size.
    scroll->setWindowWillResize([](const QSize& size) { return size.expandedTo(QSize(700, 450)); });
    scroll->showHideRulers(nullptr);  // hides both
    EXPECT_FALSE(scroll->eitherRulerIsVisible());
    EXPECT_EQ(cellAreaOrigin(), QPoint(0, 0));
    EXPECT_EQ(window.size(), QSize(700, 450));
}

TEST_F(SyncScrollViewTest, DraggingTheColumnRulersBorderFreezesRows) {
    scrollTo(0, 180);  // row 11 at the top
    const QPoint top = cellAreaOrigin();
    press(columns(), columnBorder(100));
    // The bar follows the pointer over the views as instance drawing.
    move(columns(), fromScroll(columns(), top + QPoint(100, 30)));
    EXPECT_TRUE(scroll->overlay()->isActive());
    EXPECT_NE(qAlpha(scroll->overlay()->layer().pixel(QPoint(300, top.y() + 31))), 0);
    release(columns(), fromScroll(columns(), top + QPoint(100, 50)));
    EXPECT_FALSE(scroll->overlay()->isActive());

    EXPECT_EQ(splitInfo(), "A11 50 none 0");
    ASSERT_NE(scroll->hSplitPane(), nullptr);
    EXPECT_EQ(scroll->hSplitClip()->geometry(), QRect(top, QSize(scroll->contentClip()->width(), 50)));
    EXPECT_EQ(cellAreaOrigin(), top + QPoint(0, 50));
    int first = -1;
    int second = -1;
    scroll->getHVBase(&first, &second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 50);

    // Dragging the pane's bar back near its top removes the split.
    FixedSheetView* pane = scroll->hSplitPane();
    const QPoint bar = fromScroll(pane, top + QPoint(100, 48));
    drag(pane, bar, fromScroll(pane, top + QPoint(100, 7)));
    EXPECT_EQ(splitInfo(), "none 0 none 0");
    EXPECT_EQ(scroll->hSplitPane(), nullptr);
    EXPECT_EQ(cellAreaOrigin(), top);
}

TEST_F(SyncScrollViewTest, AFrozenPaneKeepsItsRowsWhileTheCellsScroll) {
    scroll->setHSplit(at(0, 0), 54);  // rows 1 to 3
    scrollTo(150, 900);
    ClipView* pane = scroll->hSplitClip();
    EXPECT_EQ(pane->boundsOrigin(), QPoint(150, 0)) << "sideways with the content, not up and down";
    EXPECT_EQ(scroll->horizontalRulerClip()->boundsOrigin(), QPoint(150, 0));
    // Rows 1-3 are what the pane shows, and its part of the row ruler.
    FixedSheetView* view = scroll->hSplitPane();
    EXPECT_EQ(mapped(view, scroll, QPoint(150, 0)), mapped(scroll->contentClip(), scroll, QPoint(0, -54)));
    const VRect shown = view->visibleRect();
    EXPECT_EQ(shown.y, 0.0);
    EXPECT_EQ(shown.height, 54.0);
    EXPECT_EQ(sheet.pointToAddress(VPoint{shown.x + 1, shown.maxY() - 1}), at(2, 2));
    EXPECT_EQ(content->pos(), QPoint(-150, -900));

    // A vertical split is the other way round.
    scroll->setVSplit(at(0, 1), 100);
    scrollTo(400, 300);
    EXPECT_EQ(scroll->vSplitClip()->boundsOrigin(), QPoint(72, 300));
    EXPECT_EQ(scroll->hSplitClip()->boundsOrigin(), QPoint(400, 0));
    EXPECT_EQ(splitInfo(), "A1 54 B1 100");
}

TEST_F(SyncScrollViewTest, MovingAnExistingBarChangesOnlyTheSize) {
    scroll->setHSplit(at(4, 0), 40);
    scrollTo(0, 600);
    // A second request keeps the base.
    scroll->setHSplit(at(30, 0), 80);
    EXPECT_EQ(splitInfo(), "A5 80 none 0");
    const VRect r = scroll->hSplitPane()->visibleRect();
    EXPECT_EQ(r.y, 4 * 18.0);
    // Small sizes on a window without that split only lay it out again.
    scroll->setVSplit(at(0, 3), 10);
    EXPECT_EQ(splitInfo(), "A5 80 none 0");
    scroll->setHSplit(at(0, 0), -5);
    EXPECT_EQ(splitInfo(), "none 0 none 0");
}

TEST_F(SyncScrollViewTest, TheSplitInfoOfTheWindowRecordRestoresTheSplits) {
    scroll->setHSplit(at(7, 0), 60);
    scroll->setVSplit(at(0, 3), 120);
    CellAddress hBase;
    CellAddress vBase;
    int hSize = 0;
    int vSize = 0;
    scroll->getSplitInfo(&hBase, &hSize, &vBase, &vSize);
    scroll->setHSplit(CellAddress::none(), 0);
    scroll->setVSplit(CellAddress::none(), 0);
    EXPECT_EQ(splitInfo(), "none 0 none 0");
    // Loading gives them back, the horizontal split first, each only when
    // its base is a cell.
    if (!hBase.isNone()) scroll->setHSplit(hBase, hSize);
    if (!vBase.isNone()) scroll->setVSplit(vBase, vSize);
    EXPECT_EQ(splitInfo(), "A8 60 D1 120");
    EXPECT_EQ(scroll->hSplitClip()->boundsOrigin().y(), 7 * 18);
    EXPECT_EQ(scroll->vSplitClip()->boundsOrigin().x(), 3 * 72);
    EXPECT_EQ(scroll->hSplitRuler()->parentWidget()->geometry().height(), 60);
}

TEST_F(SyncScrollViewTest, WithBothSplitsTheCornerShowsTheCellsFrozenBothWays) {
    scroll->setVSplit(at(0, 2), 80);
    scroll->setHSplit(at(3, 0), 40);
    const QPoint k(int(Ruler::vertWidth()), int(Ruler::width()));
    EXPECT_EQ(scroll->vSplitClip()->geometry().topLeft(), k + QPoint(0, 40));
    EXPECT_EQ(scroll->hSplitClip()->geometry().topLeft(), k + QPoint(80, 0));
    EXPECT_EQ(cellAreaOrigin(), k + QPoint(80, 40));
    ClipView* corner = scroll->cornerClip();
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->geometry(), QRect(k, QSize(80, 40)));
    // C4 at its top-left, wherever the cells scroll to.
    scrollTo(300, 700);
    EXPECT_EQ(corner->boundsOrigin(), QPoint(144, 54));
    int first = -1;
    int second = -1;
    scroll->getHVBase(&first, &second);
    EXPECT_EQ(first, 80);
    EXPECT_EQ(second, 40);
    // A click on the corner's bottom bar drags the horizontal split.
    auto* cells = static_cast<FixedSheetView*>(corner->documentView());
    EXPECT_EQ(cells->barAt(QPointF(150, 54 + 38)), 1);
    EXPECT_EQ(cells->barAt(QPointF(144 + 78, 60)), 0);
    EXPECT_EQ(cells->barAt(QPointF(150, 60)), -1);

    scroll->setHSplit(CellAddress::none(), 0);
    EXPECT_EQ(scroll->cornerClip(), nullptr);
}

TEST_F(SyncScrollViewTest, DraggingTheRowRulersBorderFreezesColumns) {
    const QPoint left = cellAreaOrigin();
    drag(rows(), rowBorder(100), fromScroll(rows(), left + QPoint(144, 100)));
    EXPECT_EQ(splitInfo(), "none 0 A1 144");
    // Released beyond the cell area's edge: no split.
    scroll->setVSplit(CellAddress::none(), 0);
    drag(rows(), rowBorder(100), fromScroll(rows(), left + QPoint(-20, 100)));
    EXPECT_EQ(splitInfo(), "none 0 none 0");
}

TEST_F(SyncScrollViewTest, AnotherSheetShowsInTheFrozenPaneAndItsRuler) {
    scroll->setHSplit(at(0, 0), 40);
    Sheet other;
    other.init();
    Sheet* shown = &other;
    SyncScrollView::DocumentHooks hooks;
    hooks.sheet = [&shown] { return shown; };
    scroll->setDocumentHooks(std::move(hooks));
    scroll->updateSplits();
    EXPECT_EQ(scroll->hSplitPane()->sheet(), &other);
    EXPECT_EQ(scroll->hSplitRuler()->sheet(), &other);
    scroll->updateRuler();
    EXPECT_EQ(columns()->sheet(), &other);
    scroll->setHSplit(CellAddress::none(), 0);
    other.free();
}

TEST_F(SyncScrollViewTest, AClickOnAFrozenPaneAwayFromItsBarBeeps) {
    scroll->setHSplit(at(0, 0), 60);
    FixedSheetView* pane = scroll->hSplitPane();
    press(pane, QPoint(100, 10));
    release(pane, QPoint(100, 10));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(splitInfo(), "A1 60 none 0");
}

TEST_F(SyncScrollViewTest, PanesAndRulersPaintTheSheet) {
    scroll->setHSplit(at(0, 0), 40);
    scroll->setVSplit(at(0, 0), 80);
    sheet.setCellString("hello", at(0, 0), 0, nullptr, nullptr, 0, 0);
    const QImage image = window.grab().toImage();
    // The column ruler's ground is light grey, its border black.
    const QPoint rulerPoint = mapped(columns(), &window, QPoint(200, 3));
    EXPECT_EQ(image.pixelColor(rulerPoint).rgb() & 0xffffff, 0xaaaaaau);
    const QPoint borderPoint = mapped(columns(), &window, QPoint(200, int(Ruler::width()) - 1));
    EXPECT_EQ(image.pixelColor(borderPoint).rgb() & 0xffffff, 0u);
    // The frozen rows pane ends in its black bar.
    const QRect pane = scroll->hSplitClip()->geometry();
    EXPECT_EQ(image.pixelColor(pane.x() + 10, pane.bottom() - 1).rgb() & 0xffffff, 0u);
}

}  // namespace

}  // namespace vorn
