// Clicks and sweeps on the sheet view: a click makes a cell current, Shift
// and a drag select a range, and while a formula is typed a click puts the
// cell's reference into the formula instead.

#include "SheetViewTestSupport.h"

#include "engine/Sheet.h"
#include "platform/foundation/NotificationCenter.h"

#include <QTest>

namespace vorn {

class SheetViewMouseTest : public SheetViewFixture {};

TEST_F(SheetViewMouseTest, AClickMakesTheCellCurrent) {
    QTest::mouseClick(view, Qt::LeftButton, {}, centreOf(at(3, 2)));
    EXPECT_EQ(view->theCellAddress(), at(3, 2));
    EXPECT_EQ(sheet->currentCell, at(3, 2));
    EXPECT_TRUE(view->upperLeftCorner().isNone());
}

TEST_F(SheetViewMouseTest, ShiftClickExtendsFromTheCurrentCell) {
    makeCurrent(at(2, 2));
    QTest::mouseClick(view, Qt::LeftButton, {}, centreOf(at(0, 0)));
    makeCurrent(at(2, 2));
    // Released with Shift held: the range's upper-left cell becomes current.
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, centreOf(at(0, 0)));
    EXPECT_EQ(view->upperLeftCorner(), at(0, 0));
    EXPECT_EQ(view->lowerRightCorner(), at(2, 2));
    EXPECT_EQ(view->theCellAddress(), at(0, 0));
}

TEST_F(SheetViewMouseTest, ADragSelectsTheSweptRangeAndKeepsTheAnchorCurrent) {
    QTest::mousePress(view, Qt::LeftButton, {}, centreOf(at(3, 3)));
    QTest::mouseMove(view, centreOf(at(2, 2)));
    QTest::mouseMove(view, centreOf(at(1, 1)));
    QTest::mouseRelease(view, Qt::LeftButton, {}, centreOf(at(1, 1)));
    EXPECT_EQ(view->upperLeftCorner(), at(1, 1));
    EXPECT_EQ(view->lowerRightCorner(), at(3, 3));
    EXPECT_EQ(view->theCellAddress(), at(3, 3));
}

TEST_F(SheetViewMouseTest, AClickWhileAFormulaIsTypedInsertsTheReference) {
    makeCurrent(at(0, 0));
    std::string posted;
    auto observer = NotificationCenter::defaultCenter().observe(
        "VornSelectionDidChange", view, [&posted](const Notification& n) {
            if (const auto* text = n.info<std::string>("NewSelection")) posted = *text;
        });
    field->setFocus();
    QTest::keyClicks(field, "+");
    QTest::mouseClick(view, Qt::LeftButton, {}, centreOf(at(3, 2)));
    EXPECT_EQ(field->stringValue(), "+C4");
    EXPECT_EQ(posted, "C4");
    // The pick changes neither the current cell nor the focus.
    EXPECT_EQ(view->theCellAddress(), at(0, 0));
    EXPECT_TRUE(field->hasFocus());

    // A sweep from C3 to A1 with Command held gives the absolute range,
    // anchor first.
    QTest::keyClicks(field, "+");
    QTest::mousePress(view, Qt::LeftButton, {}, centreOf(at(2, 2)));
    QTest::mouseMove(view, centreOf(at(0, 0)));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::ControlModifier, centreOf(at(0, 0)));
    EXPECT_EQ(field->stringValue(), "+C4+$C$3:$A$1");
}

}  // namespace vorn
