/*
 * Drives whole workbook windows with typed text, key presses, mouse drags and direct calls, then
 * compares frames, focus, field texts and cell entries with fixed expectations. Input goes through
 * the focused or named widget, on to the sheet and its undo list, and comes back through the entry
 * field, the rulers and the scroll view. The start frame and the set-up counter are shared by the
 * windows of the program, so the placement tests first close a window at a chosen frame and use up
 * fillers until the counter is a multiple of 60. Where a result may arrive by way of a posted
 * event, the tests run processEvents before reading it.
 */
#include "WindowTestSupport.h"

#include "engine/Sheet.h"
#include "view/InspectorView.h"
#include "view/Ruler.h"
#include "view/SheetView.h"
#include "view/SizeReadout.h"
#include "view/SyncScrollView.h"
#include "view/TbEditView.h"
#include "view/ClipView.h"
#include "support/ScreenFit.h"
#include "workbook/MiscUndoManager.h"
#include "workbook/WorkbookMgr.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace vorn {

namespace {

using WorkbookWindowSetupTest = WindowTest;

// The asserts on the rulers and the tab count end the test early, so the later lines neither
// follow a null ruler nor ask for a tab that is not there.
TEST_F(WorkbookWindowSetupTest, ANewWindowShowsRulersTabsFieldsAndButtons) {
    WorkbookWindow* window = newWindow("Book");
    SyncScrollView* scroll = window->scrollView();
    ASSERT_NE(scroll->horRuler(), nullptr);
    ASSERT_NE(scroll->vertRuler(), nullptr);
    EXPECT_TRUE(scroll->horRuler()->isVisible());
    EXPECT_TRUE(scroll->vertRuler()->isVisible());
    EXPECT_EQ(scroll->horRuler()->sheet(), window->theSheet());
    EXPECT_EQ(scroll->documentView(), window->sheetView());
    EXPECT_TRUE(window->sheetView()->isVisible());

    ASSERT_EQ(window->tabView()->tabCount(), 1);
    EXPECT_EQ(window->tabView()->tabAt(0).name(), "Sheet 1");
    EXPECT_TRUE(window->tabView()->hasTabs());

    // The sheet below, the entry field above it, both in the split view.
    EXPECT_EQ(window->splitView()->bottomView(), scroll);
    EXPECT_EQ(window->splitView()->topView(), window->editView());
    EXPECT_TRUE(window->editView()->isVisible());
    // Qt's y grows downwards, so a smaller bottom than the sheet's top means the field lies wholly
    // above it. The two frames can be compared because both are positions within the split view.
    EXPECT_LT(window->editView()->geometry().bottom(), scroll->geometry().top());
    EXPECT_TRUE(window->addressField()->isVisible());
    EXPECT_EQ(window->addressField()->text(), "A1");
    EXPECT_TRUE(window->modeField()->isVisible());
    EXPECT_TRUE(window->buttonBar()->isVisible());
    // With no focus policy a click on the button leaves the keyboard where it was, so typing still
    // reaches the sheet.
    EXPECT_EQ(window->outlets().helpButton->focusPolicy(), Qt::NoFocus);

    EXPECT_EQ(window->inputMode(), 1);
    EXPECT_EQ(window->mgr().inputMode(), 1);
    // Addresses count rows and columns from zero, row first: makeAddress(0, 0) is the A1 that the
    // address field shows.
    EXPECT_EQ(window->sheetView()->theCellAddress(), makeAddress(0, 0));
    EXPECT_EQ(QApplication::focusWidget(), window->sheetView());
    // Qt keeps the "[*]" placeholder in windowTitle() as it was set; on the screen it turns into
    // the modified mark or into nothing, depending on isWindowModified.
    EXPECT_EQ(window->windowTitle().toStdString(), "Book[*]");
}

// Follows one entry from the keyboard to the cell and on to the next cell. The entry keeps the
// formula text "=1+2", while the shown text is its result, "3".
TEST_F(WorkbookWindowSetupTest, TypingAFormulaIntoA1AndReturnShowsItsValue) {
    WorkbookWindow* window = newWindow();
    type("=1+2");
    // The first character typed has moved the focus from the sheet view to the entry field, so the
    // Return below ends an edit and is not a plain cell movement.
    EXPECT_EQ(QApplication::focusWidget(), window->editView());
    key(Qt::Key_Return);
    EXPECT_EQ(entry(window, 0, 0), "=1+2");
    EXPECT_EQ(shown(window, 0, 0), "3");
    EXPECT_EQ(window->sheetView()->theCellAddress(), makeAddress(1, 0)) << "Return moves down";
    EXPECT_TRUE(window->isWindowModified());
    // Return went from A1 to A2, which is row 1, column 0; one step right makes it row 1, column
    // 1, or B2.
    key(Qt::Key_Right);
    QApplication::processEvents();
    EXPECT_EQ(window->addressField()->text(), "B2") << "the address field follows the current cell";
}

// Return must judge an entry by its text and not by the mere fact that an edit was open. The undo
// count and the modified flag are the two witnesses, both taken after a first real entry of "5".
TEST_F(WorkbookWindowSetupTest, ReturnOnAnEntryLeftAsItWasFilesNothingAndChangesNothing) {
    WorkbookWindow* window = newWindow();
    window->sheetView()->setFocus();
    type("5");
    key(Qt::Key_Return);
    ASSERT_EQ(entry(window, 0, 0), "5");
    // Return has left A1, so Up brings the current cell back to it; without this the next edit
    // would fall on the empty A2.
    key(Qt::Key_Up);
    // The first entry marked the window as modified. Clearing that here lets the flag below speak
    // only for the two unchanged entries.
    window->setChanged(false);
    MiscUndoManager& undo = window->mgr().undoMgr();
    // Taken as a baseline, so the check does not depend on how many undos the first entry filed.
    const std::size_t filed = undo.numberOfUndos();

    // A click into the field, then Return.
    QTest::mouseClick(window->editView(), Qt::LeftButton);
    // A click alone already sets didEdit, with no character typed. That state therefore says that
    // editing began, not that the text differs.
    ASSERT_TRUE(window->editView()->didEdit());
    key(Qt::Key_Return);
    EXPECT_EQ(window->sheetView()->theCellAddress(), makeAddress(1, 0)) << "Return still moves";
    // The same text typed over it again.
    key(Qt::Key_Up);
    type("5");
    key(Qt::Key_Return);

    EXPECT_EQ(entry(window, 0, 0), "5");
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(undo.numberOfUndos(), filed);

    // A changed entry is still entered and filed.
    key(Qt::Key_Up);
    type("6");
    key(Qt::Key_Return);
    EXPECT_EQ(entry(window, 0, 0), "6");
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(undo.undoName(), "Undo Cell Edit");
}

// Works on column B, index 1, in two stages: a drag of its right edge, then a double click on the
// edge where the drag left it.
TEST_F(WorkbookWindowSetupTest, DraggingAColumnEdgeResizesItAndADoubleClickFitsIt) {
    WorkbookWindow* window = newWindow();
    Ruler* columns = window->scrollView()->horRuler();
    // A reference to the sheet's own sizes, so each later sizeOf or startOf shows what the mouse
    // has done so far.
    Size& widths = window->theSheet()->cells.columnSizes();
    const int before = widths.sizeOf(1);
    // Column C begins at startOf(2), so one less is still inside B and close enough to the edge to
    // grab it.
    const int edge = int(widths.startOf(2)) - 1;  // last point of B

    QTest::mousePress(columns, Qt::LeftButton, {}, QPoint(edge, 8));
    // The read-out exists only while the button is held: it is there after the press and null
    // again after the release. It is asserted anew after the move, before its text is read.
    ASSERT_NE(columns->readout(), nullptr);
    EXPECT_TRUE(columns->readout()->isVisible());
    // Copied as a string before the move, since the text is expected to change while the pointer
    // travels.
    const std::string first = columns->readout()->text();
    QTest::mouseMove(columns, QPoint(edge + 30, 8));
    ASSERT_NE(columns->readout(), nullptr);
    EXPECT_NE(columns->readout()->text(), first) << "the read-out follows the size";
    QTest::mouseRelease(columns, Qt::LeftButton, {}, QPoint(edge + 30, 8));
    EXPECT_EQ(columns->readout(), nullptr);
    // The edge follows the pointer: the column is about 30 points wider.
    EXPECT_NEAR(widths.sizeOf(1), before + 30, 1);
    // The fit is measured against the dragged width, not the first one, so the long text must make
    // B wider than the extra 30 points already did.
    const int dragged = widths.sizeOf(1);

    window->theSheet()->enterCellString("a long text that needs a wide column", makeAddress(2, 1), 0, nullptr,
                                        nullptr);
    // The drag moved the edge by about 30 points, so the position is worked out again; the old one
    // would now lie in the middle of B.
    const int wideEdge = int(widths.startOf(2)) - 1;
    QTest::mouseDClick(columns, Qt::LeftButton, {}, QPoint(wideEdge, 8));
    EXPECT_GT(widths.sizeOf(1), dragged);
}

// Freezes rows by dragging, then scrolls both ways and compares the frozen band with the cells
// below it.
TEST_F(WorkbookWindowSetupTest, FrozenRowsStayInPlaceWhileTheRestScrolls) {
    WorkbookWindow* window = newWindow();
    SyncScrollView* scroll = window->scrollView();
    // Drag the column ruler's border down over the cells: rows freeze.
    Ruler* columns = scroll->horRuler();
    const QPoint border(100, int(Ruler::width()) - 1);
    // The target is 54 points down in the clip that shows the cells, but the events are sent to
    // the ruler. Going through global coordinates turns the one into the other wherever the two
    // widgets lie.
    const QPoint below = columns->mapFromGlobal(scroll->contentClip()->mapToGlobal(QPoint(100, 54)));
    QTest::mousePress(columns, Qt::LeftButton, {}, border);
    // The stop halfway gives the drag an intermediate position, as a hand would, before the final
    // one.
    QTest::mouseMove(columns, (border + below) / 2);
    QTest::mouseMove(columns, below);
    QTest::mouseRelease(columns, Qt::LeftButton, {}, below);
    ASSERT_NE(scroll->hSplitClip(), nullptr);
    CellAddress hBase;
    CellAddress vBase;
    int hSize = 0;
    int vSize = 0;
    scroll->getSplitInfo(&hBase, &hSize, &vBase, &vSize);
    EXPECT_EQ(hBase, makeAddress(0, 0));
    // The band is as high as the pointer was below the top of the clip, 54 points, and its base is
    // A1.
    EXPECT_EQ(hSize, 54);

    const int down = scroll->verticalScrollBar()->maximum();
    // With nothing to scroll, the vertical checks below would pass without proving that the band
    // stays in place.
    ASSERT_GT(down, 0);
    scroll->verticalScrollBar()->setValue(down);
    scroll->horizontalScrollBar()->setValue(90);
    QApplication::processEvents();
    EXPECT_EQ(scroll->hSplitClip()->boundsOrigin(), QPoint(90, 0)) << "sideways only";
    // Scrolling moves the sheet view under its clip, so its position is the negative of both
    // scroll values.
    EXPECT_EQ(window->sheetView()->pos(), QPoint(-90, -down)) << "the cells scroll both ways";
    // The window may not shrink below the frozen band.
    EXPECT_EQ(window->minimumSize(), QSize(500, 254));
}

// The least size is 500 by 200 without panes, and each frozen band adds its own extent: 500 + 120
// = 620 across and 200 + 60 = 260 down. windowWillResize answers at once, while minimumSize is
// read after the events have run.
TEST_F(WorkbookWindowSetupTest, TheSmallestSizeFollowsTheFrozenPanes) {
    WorkbookWindow* window = newWindow();
    EXPECT_EQ(window->windowWillResize(QSize(100, 50)), QSize(500, 200));
    EXPECT_EQ(window->windowWillResize(QSize(800, 600)), QSize(800, 600)) << "a larger size stands";

    SyncScrollView* scroll = window->scrollView();
    scroll->setVSplit(makeAddress(0, 0), 120);  // a frozen band of columns 120 wide
    scroll->setHSplit(makeAddress(0, 0), 60);   // and of rows 60 high
    EXPECT_EQ(window->windowWillResize(QSize(100, 50)), QSize(620, 260));
    QApplication::processEvents();
    EXPECT_EQ(window->minimumSize(), QSize(620, 260));
    // Qt holds a widget's resize to its minimum size, so asking for 300 by 100 must still leave at
    // least 620 by 260.
    window->resize(300, 100);
    EXPECT_GE(window->width(), 620);
    EXPECT_GE(window->height(), 260);

    // An address of none with size 0 takes a split away, and the least size must drop back with
    // it.
    scroll->setVSplit(CellAddress::none(), 0);
    scroll->setHSplit(CellAddress::none(), 0);
    QApplication::processEvents();
    EXPECT_EQ(window->minimumSize(), QSize(500, 200));
}

// Window n of a run lies (n % 10) * 20 points left of the start and (n % 12) * 20 below it. The
// two cycles meet again after 60 windows, which is why the counter is brought to a multiple of 60
// first.
TEST_F(WorkbookWindowSetupTest, NewWindowsStaggerLeftAndDownAndWrap) {
    // A start from which every step stays on the screen.
    WorkbookWindow* closed = newWindow();
    // Nine steps of 20 to the left take x from 200 to 20, and eleven steps down take y from 20 to
    // 240, so this start leaves room for the whole pattern.
    closed->setGeometry(200, 20, 580, 300);
    ASSERT_TRUE(closed->close());
    // The counter is the program's: bring it to a point where the next
    // window is placed as the program's first one is.
    while (WorkbookWindow::setupCount() % 60 != 0) delete WorkbookWindow::initNew("Filler");
    std::vector<QPoint> origins;
    // Thirteen windows, n from 0 to 12, are the fewest that show both wraps: the horizontal one at
    // n = 10 and the vertical one at n = 12.
    for (int i = 0; i < 13; ++i)
        origins.push_back(keep(WorkbookWindow::initNew("Book" + std::to_string(i)))->geometry().topLeft());
    // Read after all the windows were opened: opening them has not moved the start, only the
    // closed window set it.
    const QPoint start = WorkbookWindow::startFrame().topLeft();
    ASSERT_EQ(start, QPoint(200, 20));
    EXPECT_EQ(origins[0], start) << "the first keeps the interface's origin";
    EXPECT_EQ(origins[1], start + QPoint(-20, 20));
    EXPECT_EQ(origins[9], start + QPoint(-180, 180));
    EXPECT_EQ(origins[10], start + QPoint(0, 200)) << "the eleventh: back at the horizontal origin, 200 lower";
    EXPECT_EQ(origins[11], start + QPoint(-20, 220));
    EXPECT_EQ(origins[12], start + QPoint(-40, 0)) << "the thirteenth: back at the vertical origin";
}

// A start near an edge of the screen (a window closed there) puts no new
// window partly off it: the steps stop at the edge, and a frame larger than
// the screen shrinks to it.
TEST_F(WorkbookWindowSetupTest, NewWindowsOpenWhollyOnTheScreen) {
    // The available geometry leaves out what the desktop keeps for itself, such as a task bar.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    WorkbookWindow* closed = newWindow();
    // Both directions soon run out of room. From left + 30 one step of 20 fits and a second would
    // end 10 points outside; a frame 300 high that begins at bottom - 300 has one point to spare,
    // less than a single step down.
    closed->setGeometry(screen.left() + 30, screen.bottom() - 300, 580, 300);
    ASSERT_TRUE(closed->close());
    while (WorkbookWindow::setupCount() % 60 != 0) delete WorkbookWindow::initNew("Filler");
    // Twelve windows go through every vertical offset, 0 to 220, and every horizontal one, 0 to
    // 180.
    for (int i = 0; i < 12; ++i) {
        const QRect frame = keep(WorkbookWindow::initNew("Book" + std::to_string(i)))->geometry();
        EXPECT_TRUE(screen.contains(frame)) << i << ": " << frame.x() << "," << frame.y();
        EXPECT_EQ(frame.size(), QSize(580, 300));
    }
    // A frame that fits is moved and keeps its size; only one larger than the screen is cut down,
    // as the next check shows.
    EXPECT_EQ(frameOnScreen(QRect(-70, -20, 580, 300)), QRect(screen.left(), screen.top(), 580, 300));
    EXPECT_EQ(frameOnScreen(QRect(10, 10, screen.width() + 300, screen.height() + 50)), screen);
    const QRect inside(screen.left() + 10, screen.top() + 10, 200, 100);
    EXPECT_EQ(frameOnScreen(inside), inside);
    // A least width larger than the screen: at its left edge, that wide.
    EXPECT_EQ(frameOnScreen(QRect(300, 200, 400, 300), QSize(screen.width() + 100, 200)),
              QRect(screen.left(), 200, screen.width() + 100, 300));
}

// The first check needs a start frame that no window closed earlier has changed.
TEST_F(WorkbookWindowSetupTest, AClosedWindowsFrameIsWhereTheNextOneStarts) {
    EXPECT_EQ(WorkbookWindow::startFrame(), kWorkbkMgrNibFrame);
    WorkbookWindow* window = newWindow();
    window->setGeometry(200, 40, 580, 300);
    ASSERT_TRUE(window->close());
    EXPECT_EQ(WorkbookWindow::startFrame(), QRect(200, 40, 580, 300));
    // Read before the next window is made, because that window is placed by the count so far. With
    // a count of 13 it would lie 3 * 20 = 60 points to the left and 1 * 20 = 20 down.
    const int count = WorkbookWindow::setupCount();
    WorkbookWindow* next = newWindow();
    EXPECT_EQ(next->geometry(), QRect(200, 40, 580, 300).translated(-(count % 10) * 20, (count % 12) * 20));
}

TEST_F(WorkbookWindowSetupTest, HidingAndShowingTheButtonBarRestoresEveryFrame) {
    WorkbookWindow* window = newWindow();
    const QRect tabs = window->tabView()->geometry();
    const QRect split = window->splitView()->geometry();
    const QRect field = window->editView()->geometry();
    const QRect scroll = window->scrollView()->geometry();
    QAction item(QStringLiteral("Hide Button Bar"));

    // The same call hides and shows; the menu item is passed along so that its title can name the
    // opposite action.
    window->retile(&item);
    EXPECT_FALSE(window->hasTop());
    EXPECT_FALSE(window->buttonBar()->isVisible());
    EXPECT_EQ(item.text(), "Show Button Bar");
    // Only the top edge moves up by 47, the bottom stays, so tabs and split view grow into the
    // space the bar gave up.
    EXPECT_EQ(window->tabView()->geometry(), tabs.adjusted(0, -47, 0, 0));
    EXPECT_EQ(window->splitView()->geometry(), split.adjusted(0, -47, 0, 0));

    window->retile(&item);
    EXPECT_TRUE(window->buttonBar()->isVisible());
    EXPECT_EQ(item.text(), "Hide Button Bar");
    EXPECT_EQ(window->tabView()->geometry(), tabs);
    EXPECT_EQ(window->splitView()->geometry(), split);
    // The entry field and the sheet lie inside the split view, which has grown and shrunk again.
    // Their exact frames show that no rounding or redistribution is left over.
    EXPECT_EQ(window->editView()->geometry(), field);
    EXPECT_EQ(window->scrollView()->geometry(), scroll);
}

// A new workbook has one sheet, so two additions make three. Each added sheet becomes the current
// one, which leaves the last tab, index 2, selected.
TEST_F(WorkbookWindowSetupTest, AWorkbookOfThreeSheetsHasThreeTabsInOrder) {
    WorkbookWindow* window = newWindow();
    window->mgr().addSheet();
    window->mgr().addSheet();
    InspectorView* tabs = window->tabView();
    ASSERT_EQ(tabs->tabCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tabs->tabAt(i).name(), "Sheet " + std::to_string(i + 1));
    EXPECT_EQ(tabs->lastTab(), 2);
    EXPECT_EQ(window->theSheet()->name.value_or(""), "Sheet 3");

    // A second window gets the same tabs.
    WorkbookWindow* second = keep(window->anotherWindow());
    ASSERT_EQ(second->tabView()->tabCount(), 3);
    EXPECT_EQ(second->tabView()->tabAt(1).name(), "Sheet 2");
}

// The tag here is 0x7F010055: shifted right by 16 and cut to eight bits it gives 1, and the set
// bits above and below must not count.
TEST_F(WorkbookWindowSetupTest, TheModeIsBitsSixteenToTwentyThreeOfTheTag) {
    WorkbookWindow* window = newWindow();
    window->changeView((1 << 16) | (0x7f << 24) | 0x55);
    EXPECT_EQ(window->inputMode(), 1);
    window->changeView(0);
    // One change has to reach three holders of the mode: the window, its manager and the sheet
    // view.
    EXPECT_EQ(window->inputMode(), 0);
    EXPECT_EQ(window->mgr().inputMode(), 0);
    EXPECT_EQ(window->sheetView()->inputMode(), 0);
    window->setProperMode(1);
    EXPECT_EQ(window->sheetView()->inputMode(), 1);
    EXPECT_EQ(window->splitView()->topView(), window->editView());

    // The start values tell a written result from an untouched one: minimum must keep its 3.0,
    // while maximum is replaced by the split view's height plus 48.
    double minimum = 3.0;
    double maximum = 0.0;
    window->splitViewConstrain(&minimum, &maximum, 0);
    EXPECT_EQ(minimum, 3.0);
    EXPECT_EQ(maximum, window->splitView()->height() + 48.0);
}

}  // namespace

}  // namespace vorn
