// The cell format inspector as the Format and Data menus reach it, and as
// the sheet view loads it on every move of the current cell.

#include "engine/Sheet.h"
#include "panels/CellFormatPanel.h"
#include "panels/InspectorController.h"
#include "panels/InspectorMatrix.h"
#include "tests/app/AppTestSupport.h"
#include "view/SheetView.h"
#include "window/WorkbookWindow.h"
#include "workbook/WorkbookMgr.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vorn {

namespace {

class CellFormatMenuTest : public AppFixture {
protected:
    // The inspector is shared and outlives a single test unless it is destroyed. This destructor
    // runs before the fixture's own, so the inspector goes while the delegate still exists.
    ~CellFormatMenuTest() override { InspectorController::destroyShared(); }
};

}  // namespace

TEST_F(CellFormatMenuTest, FormatMenuOpensTheStyleAndBorderViews) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    window->show();
    // The top window is set directly, so the commands below do not depend on the window system
    // activating it.
    delegate->setTopManager(window);
    QAction* style = menuItem(window, QStringLiteral("F&ormat"), QStringLiteral("Cell Forma&t Inspector"));
    QAction* border = menuItem(window, QStringLiteral("F&ormat"), QStringLiteral("Border Inspector"));
    ASSERT_NE(style, nullptr);
    ASSERT_NE(border, nullptr);
    ASSERT_NE(menuItem(window, QStringLiteral("&Data"), QStringLiteral("S&ort...")), nullptr);
    style->trigger();
    settle();
    // Fetched only after the menu command has run, because that command is what brings the panel
    // into being.
    CellFormatPanel* panel = CellFormatPanel::existing();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(InspectorController::inspectorWindow()->windowTitle(), QStringLiteral("Cell Format Inspector"));
    EXPECT_EQ(InspectorController::existing()->contentView(), panel->view());
    EXPECT_EQ(panel->currentSubview(), panel->styleView());
    QToolButton* button = InspectorController::inspectorMatrix()->buttonWithTag(0x010000DF);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(panel->isActive());
    // The user comes back to the workbook window for the menu.
    delegate->setTopManager(window);
    ASSERT_TRUE(border->isEnabled());
    border->trigger();
    settle();
    EXPECT_EQ(InspectorController::inspectorWindow()->windowTitle(), QStringLiteral("Border Inspector"));
    // The pointer from the first command is still used here: the second command switches the
    // subview of the same panel and retitles the same inspector window.
    EXPECT_EQ(panel->currentSubview(), panel->borderView());
    EXPECT_TRUE(delegate->sendMenuCommand("cellFormat:", nullptr));
}

TEST_F(CellFormatMenuTest, CursorMovesWithThePanelOpenCreateNoCells) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    window->show();
    delegate->setTopManager(window);
    ASSERT_TRUE(delegate->sendMenuCommand("cellStyleInspector:", nullptr));
    settle();
    Sheet* sheet = window->mgr().theSheet();
    ASSERT_NE(sheet, nullptr);
    // Six diagonal steps, each loading the panel from a cell that does not exist. The count of 0
    // below shows that reading a cell for display must not create it.
    for (int step = 0; step < 6; ++step) window->sheetView()->moveCellBy(1, 1);
    EXPECT_EQ(sheet->cells.cellCount(), 0u);
    // The panel follows the current cell.
    EXPECT_EQ(plainAddress(CellFormatPanel::existing()->sampleCell().address), plainAddress(sheet->currentCell));
}

TEST_F(CellFormatMenuTest, SortAsksThePanelForItsChoices) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    delegate->setTopManager(window);
    Sheet* sheet = window->mgr().theSheet();
    // The values start in descending order, 2 above 1, so only a sort that really ran can put 1
    // into A1.
    sheet->setCellString("2", makeAddress(0, 0), 0, nullptr, nullptr, 0, 0);
    sheet->setCellString("1", makeAddress(1, 0), 0, nullptr, nullptr, 0, 0);
    window->selectRange(makeAddress(0, 0), makeAddress(1, 0));
    CellFormatPanel& panel = CellFormatPanel::cellFormatInspector();
    bool shown = false;
    // Queued before the menu item is triggered, because the sort dialog holds up the trigger until
    // it is answered. The timer fires inside the dialog's event loop, makes the choice and
    // confirms it; queued afterwards, it would never get its turn. The locals captured by
    // reference are still alive then.
    QTimer::singleShot(0, [&] {
        // Visibility is recorded here and checked after the trigger, since the dialog is closed by
        // that time.
        shown = panel.sortDialog()->isVisible();
        // The choice has to be made before sortOk(), which acts on the state of the buttons.
        panel.sortByGroup()->button(1)->setChecked(true);
        panel.sortOk();
    });
    QAction* sort = menuItem(window, QStringLiteral("&Data"), QStringLiteral("S&ort..."));
    ASSERT_NE(sort, nullptr);
    sort->trigger();
    settle();
    // Stays false if the callback ran without a visible dialog, or never ran at all.
    EXPECT_TRUE(shown);
    EXPECT_EQ(sheet->getCellString(makeAddress(0, 0)), "1");
}

}  // namespace vorn
