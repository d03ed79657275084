#include "ViewTestSupport.h"

#include "engine/Sheet.h"
#include "view/ClipView.h"
#include "view/FixedSheetView.h"
#include "view/Ruler.h"
#include "view/SheetView.h"
#include "view/SyncScrollView.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

namespace vorn {

namespace {

// The scroll view of a workbook window around a real sheet view.
class SyncScrollViewSheetViewTest : public DrawingFixture {
protected:
    SyncScrollViewSheetViewTest() {
        sheet.init();
        sheet.setMaxNumberOfRows(200);
        sheet.setMaxNumberOfColumns(40);
        window.resize(600, 400);
        view = new SheetView;
        view->setCellNum(nullptr, nullptr, nullptr, &sheet, nullptr);
        scroll = makeWorkbookScrollView(view, &window);
        scroll->setGeometry(0, 0, 600, 400);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ~SyncScrollViewSheetViewTest() override {
        delete scroll;
        sheet.free();
    }

    Sheet sheet;
    QWidget window;
    SheetView* view = nullptr;
    SyncScrollView* scroll = nullptr;
};

TEST_F(SyncScrollViewSheetViewTest, ARulerSelectsWholeColumnsInTheSheetView) {
    Ruler* columns = scroll->horRuler();
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(columns->sheet(), &sheet);
    QTest::mousePress(columns, Qt::LeftButton, Qt::NoModifier, QPoint(180, 8));  // C
    QTest::mouseMove(columns, QPoint(255, 8));
    QTest::mouseMove(columns, QPoint(330, 8));  // E
    QTest::mouseRelease(columns, Qt::LeftButton, Qt::NoModifier, QPoint(330, 8));
    EXPECT_EQ(view->upperLeftCorner(), makeAddress(0, 2));
    EXPECT_EQ(view->lowerRightCorner(), makeAddress(199, 4));
    // The sweep does not take the cells down to the last row.
    EXPECT_EQ(scroll->contentOrigin().y(), 0);

    Ruler* rows = scroll->vertRuler();
    QTest::mousePress(rows, Qt::LeftButton, Qt::NoModifier, QPoint(20, 40));
    QTest::mouseRelease(rows, Qt::LeftButton, Qt::NoModifier, QPoint(20, 40));
    EXPECT_EQ(view->upperLeftCorner(), makeAddress(2, 0));
    EXPECT_EQ(view->lowerRightCorner(), makeAddress(2, 39));
}

TEST_F(SyncScrollViewSheetViewTest, FrozenRowsStayWhileTheSheetViewScrolls) {
    scroll->verticalScrollBar()->setValue(180);
    EXPECT_EQ(view->corner(), makeAddress(10, 0));
    // The split bar released 54 points into the cell area freezes three
    // rows from the one at the top.
    scroll->verticalScrollBar()->setValue(0);
    Ruler* columns = scroll->horRuler();
    const QPoint top = scroll->contentClip()->geometry().topLeft();
    QTest::mousePress(columns, Qt::LeftButton, Qt::NoModifier, QPoint(100, 17));
    const QPoint end = columns->mapFromGlobal(scroll->mapToGlobal(top + QPoint(100, 54)));
    QTest::mouseMove(columns, end);
    QTest::mouseRelease(columns, Qt::LeftButton, Qt::NoModifier, end);
    CellAddress hBase;
    int hSize = 0;
    scroll->getSplitInfo(&hBase, &hSize, nullptr, nullptr);
    EXPECT_EQ(hBase, makeAddress(0, 0));
    EXPECT_EQ(hSize, 54);

    // Moving the current cell far down scrolls the sheet view; rows 1-3
    // stay in the pane, and the row ruler follows the cells.
    view->setCellAd(makeAddress(150, 0));
    QApplication::processEvents();
    EXPECT_GT(scroll->contentOrigin().y(), 2000);
    EXPECT_EQ(scroll->hSplitClip()->boundsOrigin().y(), 0);
    EXPECT_EQ(scroll->verticalRulerClip()->boundsOrigin().y(), scroll->contentOrigin().y());
    EXPECT_EQ(view->visibleRect().y, double(scroll->contentOrigin().y()));
}

}  // namespace

}  // namespace vorn
