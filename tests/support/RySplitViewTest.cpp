// The split view of a document window: how it frames its two views, where
// the knob takes a drag, and what a drag of the divider does to the editor.
// Frames are in the view's own coordinates, y up from its bottom edge.

#include "support/RySplitView.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vorn {

namespace {

struct CountingDelegate : RySplitViewDelegate {
    void splitViewDidResize(RySplitView* sender) override {
        ++calls;
        editorWanted = sender->needsEditor();
    }
    int calls = 0;
    bool editorWanted = false;
};

} // namespace

class RySplitViewTest : public ::testing::Test {
protected:
    // A 300 by 200 view holding a bottom view and a 20-point editor with a
    // 12-point font.
    RySplitViewTest() : split(QRect(0, 0, 300, 200)) {
        bottom = new QWidget;
        top = new QWidget;
        top->resize(100, 20);
        QFont font = top->font();
        font.setPointSizeF(12);
        top->setFont(font);
        split.setDelegate(&delegate);
        split.addSubview(bottom);
        split.addSubview(top);
        split.show();
    }

    // A point given with y up, as Qt wants it.
    QPoint qt(double x, double y) const { return QPoint(static_cast<int>(x), static_cast<int>(split.height() - y)); }

    void drag(QPointF from, QPointF to) {
        QTest::mousePress(&split, Qt::LeftButton, Qt::NoModifier, qt(from.x(), from.y()));
        QTest::mouseMove(&split, qt(to.x(), to.y()));
        QTest::mouseRelease(&split, Qt::LeftButton, Qt::NoModifier, qt(to.x(), to.y()));
    }

    RySplitView split;
    QWidget* bottom;
    QWidget* top;
    CountingDelegate delegate;
};

TEST_F(RySplitViewTest, AddingViewsFramesThemAndAThirdOnlyTakesTheTopPlace) {
    RySplitView fresh(QRect(0, 0, 300, 200));
    EXPECT_TRUE(fresh.needsEditor());
    EXPECT_FALSE(fresh.hasEditor());
    auto* first = new QWidget;
    fresh.addSubview(first);
    EXPECT_EQ(fresh.frameOf(first), QRectF(1, 5, 298, 186));
    EXPECT_FALSE(fresh.hasEditor());

    EXPECT_EQ(split.frameOf(top), QRectF(2, 179, 296, 20));
    EXPECT_EQ(split.frameOf(bottom), QRectF(1, 2, 298, 167));
    EXPECT_TRUE(split.hasEditor());
    EXPECT_TRUE(split.needsEditor());

    auto* third = new QWidget;
    third->setGeometry(5, 6, 7, 8);
    split.addSubview(third);
    EXPECT_EQ(split.topView(), third);
    EXPECT_EQ(third->geometry(), QRect(5, 6, 7, 8));
    EXPECT_EQ(split.frameOf(top), QRectF(2, 179, 296, 20));
    EXPECT_TRUE(split.hasEditor());
    EXPECT_FALSE(split.needsEditor());
}

TEST_F(RySplitViewTest, FrameChangeLaysBothViewsOutWithATenPointGap) {
    split.setFrame(QRect(0, 0, 400, 300));
    EXPECT_EQ(split.frameOf(top), QRectF(2, 279, 396, 20));
    EXPECT_EQ(split.frameOf(bottom), QRectF(1, 2, 398, 267));
    EXPECT_FALSE(split.needsEditor());

    // A resize by the window does the same.
    split.resize(500, 250);
    EXPECT_EQ(split.frameOf(top), QRectF(2, 229, 496, 20));
    EXPECT_EQ(split.frameOf(bottom), QRectF(1, 2, 498, 217));
}

TEST_F(RySplitViewTest, OnlyTheKnobTakesADrag) {
    // The bottom view's top edge is at 169, its half width 149.
    struct Case {
        double x, y;
        bool on;
    };
    const Case cases[] = {
        {149, 170, true},   {149, 178.5, true}, {144.5, 172, true}, {153.5, 172, true},
        {149, 169, false},  // the bottom view's edge itself
        {149, 179, false},  {144, 172, false}, {154, 172, false}, {20, 172, false},
    };
    for (const Case& c : cases) EXPECT_EQ(split.isOnKnob(QPointF(c.x, c.y)), c.on) << c.x << "," << c.y;

    // A press beside the knob moves nothing and tells nobody.
    drag({20, 172}, {20, 100});
    EXPECT_EQ(delegate.calls, 0);
    EXPECT_EQ(split.frameOf(bottom), QRectF(1, 2, 298, 167));
}

TEST_F(RySplitViewTest, DraggingTheKnobMovesTheBoundary) {
    drag({149, 172}, {149, 105}); // band at 100
    EXPECT_EQ(delegate.calls, 1);
    EXPECT_TRUE(delegate.editorWanted);
    EXPECT_EQ(split.frameOf(top), QRectF(2, 111, 296, 87));
    EXPECT_EQ(split.frameOf(bottom), QRectF(1, 2, 298, 97));
    EXPECT_LT(split.bandY(), 0.0);
}

TEST_F(RySplitViewTest, TheBandStopsBelowTheTopAndDropsToTheBottom) {
    QTest::mousePress(&split, Qt::LeftButton, Qt::NoModifier, qt(149, 172));
    EXPECT_EQ(split.bandY(), 169.0);
    QTest::mouseMove(&split, qt(149, 400));
    EXPECT_EQ(split.bandY(), 190.0); // H - 10
    QTest::mouseMove(&split, qt(149, 14));
    EXPECT_EQ(split.bandY(), 1.0);   // below 10
    QTest::mouseRelease(&split, Qt::LeftButton, Qt::NoModifier, qt(149, 14));
    // The bottom view is left no height; the editor takes the rest.
    EXPECT_EQ(split.frameOf(bottom).height(), 0.0);
    EXPECT_EQ(split.frameOf(top), QRectF(2, 12, 296, 186));
    EXPECT_TRUE(split.needsEditor());
}

TEST_F(RySplitViewTest, EditorWithoutRoomIsLaidOutOfTheWayAndComesBack) {
    // Band at 186: the editor would get 200 - 197 - 2 = 1 point, less than
    // 12 + 4.
    drag({149, 172}, {149, 191});
    EXPECT_FALSE(split.hasEditor());
    EXPECT_FALSE(split.needsEditor());
    EXPECT_FALSE(delegate.editorWanted);
    EXPECT_EQ(split.frameOf(top), QRectF(2, 179, 296, 20)); // left as it was
    EXPECT_EQ(split.frameOf(bottom), QRectF(1, 2, 298, 187)); // H - 11 - B.y

    // The knob now sits at the bottom view's new top edge (189).
    drag({149, 192}, {149, 105});
    EXPECT_TRUE(split.hasEditor());
    EXPECT_TRUE(split.needsEditor());
    EXPECT_EQ(delegate.calls, 2);
    EXPECT_EQ(split.frameOf(top), QRectF(2, 111, 296, 87));
    EXPECT_EQ(split.frameOf(bottom), QRectF(1, 2, 298, 97));

    // A frame change clears what the drag answered.
    split.setFrame(QRect(0, 0, 300, 200));
    EXPECT_FALSE(split.needsEditor());
}

TEST_F(RySplitViewTest, KnobIsDrawnAboveTheBottomViewEvenWithoutItsImageFile) {
    ASSERT_FALSE(split.dividerIcon().isNull());
    const QImage picture = split.grab().toImage();
    // Lower-left corner at (149 - 3, 169 + 2), y up.
    const int left = 146;
    const int bottomEdge = split.height() - 171;
    bool drawn = false;
    for (int y = bottomEdge - split.dividerIcon().height(); y < bottomEdge; ++y)
        for (int x = left; x < left + split.dividerIcon().width(); ++x)
            if (qGray(picture.pixel(x, y)) < 128) drawn = true;
    EXPECT_TRUE(drawn);
}

TEST_F(RySplitViewTest, AViewDeletedByItsOwnerLeavesItsPlaceEmpty) {
    delete top;
    EXPECT_EQ(split.topView(), nullptr);
    split.setFrame(QRect(0, 0, 300, 200));
    EXPECT_EQ(split.frameOf(bottom), QRectF(1, 2, 298, 187));
    drag({149, 192}, {149, 105});
    EXPECT_EQ(split.frameOf(bottom), QRectF(1, 2, 298, 97));
    EXPECT_EQ(delegate.calls, 1);
}

}  // namespace vorn
