// The editing commands through the menus and a range dragged with Meta held
// in a workbook window, each undone through the Edit menu.
#include "AppTestSupport.h"

#include "engine/CellAddress.h"
#include "engine/GlobalFormat.h"
#include "engine/Sheet.h"
#include "view/SheetView.h"
#include "window/WorkbookWindow.h"
#include "workbook/WorkbookMgr.h"

#include <QMouseEvent>
#include <QTest>

namespace vorn {

namespace {

// The helpers take rows and columns counted from 0, so row 1, column 0 is A2. Cells are read and
// written on the sheet, while the commands and the drag go through the menu and the view.
class EditingMenuTest : public AppFixture {
protected:
    // Triggering a disabled action does nothing, so the enabled state is asserted first to make
    // that case fail clearly. A failed ASSERT returns from this helper, not from the test.
    void command(const char* name) {
        QAction* item = delegate->mainMenu().itemFor(name);
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->isEnabled()) << name;
        item->trigger();
        settle();
    }
    static std::string input(WorkbookWindow* window, std::uint32_t row, std::uint32_t col) {
        return window->theSheet()->getCellString(makeAddress(row, col));
    }
    static void enter(WorkbookWindow* window, std::uint32_t row, std::uint32_t col, const char* text) {
        window->theSheet()->enterCellString(text, makeAddress(row, col), 0, nullptr, nullptr);
    }
    // The cell's rectangle serves as a position in the view. Its centre keeps the pointer well
    // away from the borders with neighbouring cells.
    static QPointF centreOf(WorkbookWindow* window, std::uint32_t row, std::uint32_t col) {
        VRect r;
        window->theSheet()->getRectForCell(&r, makeAddress(row, col));
        return QPointF(r.x + r.width / 2, r.y + r.height / 2);
    }
    static void mouse(WorkbookWindow* window, QEvent::Type type, std::uint32_t row, std::uint32_t col,
                      Qt::KeyboardModifiers keys) {
        SheetView* view = window->sheetView();
        const QPointF p = centreOf(window, row, col);
        // Qt reports the buttons held after the event. On a release the left button is already up,
        // so the set is empty, while a press or a move still has it down.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, p, view->mapToGlobal(p), Qt::LeftButton, held, keys);
        // sendEvent delivers before it returns, so an event on the stack is enough.
        QCoreApplication::sendEvent(view, &event);
    }
};

TEST_F(EditingMenuTest, InsertARowAndDragARangeWithMetaThenUndoBoth) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    enter(window, 1, 0, "7");       // A2
    enter(window, 2, 1, "8");       // B3
    enter(window, 0, 3, "=A2+B3");  // D1
    Sheet* sheet = window->theSheet();
    // numCols is a count, so the last index is one less. The selection has to reach that column to
    // cover the whole row.
    const auto lastColumn = static_cast<std::uint32_t>(sheet->getGlobalFormat()->numCols - 1);

    // Row 2 as a whole, inserted above.
    window->sheetView()->setRange(makeAddress(1, 0), makeAddress(1, lastColumn), CellAddress::none(), 0);
    command("insertCells:");
    EXPECT_EQ(input(window, 2, 0), "7");
    EXPECT_EQ(input(window, 3, 1), "8");
    // D1 lies above the new row and stays where it is, but both cells it refers to moved down by
    // one, so its formula follows them.
    EXPECT_EQ(input(window, 0, 3), "=A3+B4");

    // A3:B4 dragged with Meta so that it starts at E6.
    window->sheetView()->setRange(makeAddress(2, 0), makeAddress(3, 1), CellAddress::none(), 0);
    mouse(window, QEvent::MouseButtonPress, 2, 0, Qt::MetaModifier);
    // The drag passes over D5 before it ends on E6. Pressed on A3 and released on E6, it shifts
    // the range by 3 rows and 4 columns, which takes B4 to F7.
    mouse(window, QEvent::MouseMove, 4, 3, Qt::MetaModifier);
    mouse(window, QEvent::MouseMove, 5, 4, Qt::MetaModifier);
    mouse(window, QEvent::MouseButtonRelease, 5, 4, Qt::MetaModifier);
    settle();
    EXPECT_EQ(input(window, 5, 4), "7");
    EXPECT_EQ(input(window, 6, 5), "8");
    // The source is empty afterwards, so the range was moved and not copied, and the formula in D1
    // follows it to E6 and F7.
    EXPECT_EQ(input(window, 2, 0), "");
    EXPECT_EQ(input(window, 0, 3), "=E6+F7");

    // The drag was the later command, so it is undone first. The formula goes back from =E6+F7 to
    // =A3+B4, and with the second undo to =A2+B3.
    command("undo:");
    EXPECT_EQ(input(window, 2, 0), "7");
    EXPECT_EQ(input(window, 3, 1), "8");
    EXPECT_EQ(input(window, 5, 4), "");
    EXPECT_EQ(input(window, 0, 3), "=A3+B4");
    command("undo:");
    EXPECT_EQ(input(window, 1, 0), "7");
    EXPECT_EQ(input(window, 2, 1), "8");
    EXPECT_EQ(input(window, 0, 3), "=A2+B3");
    EXPECT_EQ(delegate->mainMenu().itemFor("redo:")->text().toStdString(), "Redo Delete");
}

}  // namespace

}  // namespace vorn
