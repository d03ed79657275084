/*
 * Checks a transparent cover widget that shows a tool tip while letting clicks through to whatever
 * lies beneath it. Each test sends events straight to the cover and looks at the result elsewhere:
 * in a sibling button, in the parent widget, or in the tool tip that Qt displays. Positions are
 * given in the cover's own coordinates, so the passed-on click has to be translated.
 */
#include "support/ResourceManager.h"
#include "support/ToolTipView.h"

#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <vector>

namespace vorn {

namespace {

// A matrix-like parent that hit-tests its own cells: it records where it is pressed.
class PressRecorder : public QWidget {
public:
    // Positions in this widget's own coordinates, in the order the presses arrive.
    std::vector<QPoint> presses;
    int releases = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override { presses.push_back(event->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

TEST(ToolTipView, ClickOnACoverPressesTheButtonBelow) {
    QWidget shelf;
    shelf.resize(200, 100);
    auto* button = new QPushButton("Copy", &shelf);
    button->setGeometry(10, 10, 48, 48);
    // Created after the button under the same parent, so it is stacked above it and would take the
    // mouse first. The shelf owns both and deletes them.
    auto* cover = new ToolTipView(button->geometry(), &shelf);
    // The manager is a temporary that lives to the end of this statement, long enough for fromUtf8
    // to copy the text into a string of its own.
    cover->setToolTip(QString::fromUtf8(ResourceManager(std::nullopt).getHelp(1)));
    shelf.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shelf));

    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(cover, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(cover->isOpaque());
    EXPECT_FALSE(cover->autoFillBackground());
    EXPECT_EQ(cover->geometry(), button->geometry());
    EXPECT_EQ(cover->toolTip(), "Copy selected data");
}

TEST(ToolTipView, ClickOverACellOfTheParentReachesTheParentAtThatPoint) {
    PressRecorder matrix;
    matrix.resize(200, 100);
    auto* cover = new ToolTipView(QRect(50, 20, 40, 40), &matrix);
    matrix.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&matrix));

    // The cover starts at (50, 20) in the parent, so its point (5, 7) must arrive there as (50 +
    // 5, 20 + 7) = (55, 27).
    QTest::mouseClick(cover, Qt::LeftButton, {}, QPoint(5, 7));
    ASSERT_EQ(matrix.presses.size(), 1u);
    EXPECT_EQ(matrix.presses[0], QPoint(55, 27));
    EXPECT_EQ(matrix.releases, 1);
}

TEST(ToolTipView, ShowsItsToolTipAndNoneWithoutOne) {
    QWidget shelf;
    shelf.resize(200, 100);
    auto* withTip = new ToolTipView(QRect(0, 0, 40, 40), &shelf);
    withTip->setToolTip("Paste to selection");
    auto* without = new ToolTipView(QRect(50, 0, 40, 40), &shelf);
    shelf.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shelf));

    // The cover without a text goes first, because Qt has a single tool tip for the program and
    // one already showing would spoil the visibility check.
    QHelpEvent none(QEvent::ToolTip, QPoint(5, 5), without->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(without, &none);
    EXPECT_FALSE(none.isAccepted());
    EXPECT_FALSE(QToolTip::isVisible());

    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), withTip->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(withTip, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Paste to selection");
    QToolTip::hideText();
}

}  // namespace

}  // namespace vorn
