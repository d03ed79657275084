// The Data menu's Invert Matrix, run and undone through the menus.

#include "app/MainMenu.h"
#include "engine/Sheet.h"
#include "tests/app/AppTestSupport.h"
#include "view/SheetView.h"
#include "window/WorkbookWindow.h"
#include "workbook/WorkbookMgr.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace vorn {

namespace {

using AnalysisMenuTest = AppFixture;

// Compares the texts exactly, mnemonic ampersands included, and skips top-level entries without a
// submenu. Gives null when either text has no match.
QAction* itemOfMenu(QMenuBar* bar, const QString& menuTitle, const QString& itemTitle) {
    for (QAction* top : bar->actions()) {
        if (top->text() != menuTitle || !top->menu()) continue;
        for (QAction* item : top->menu()->actions())
            if (item->text() == itemTitle) return item;
    }
    return nullptr;
}

TEST_F(AnalysisMenuTest, InvertMatrixFromTheDataMenuThenUndo) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    Sheet* sheet = window->theSheet();
    ASSERT_NE(sheet, nullptr);
    // The off-diagonal 1 in the last row shows that a real inverse is computed and not just
    // reciprocals: the inverse is {0.5, 0, 0}, {0, 0.25, 0}, {-0.5, 0, 1}.
    const double m[3][3] = {{2, 0, 0}, {0, 4, 0}, {1, 0, 1}};
    for (std::uint32_t r = 0; r < 3; ++r)
        for (std::uint32_t c = 0; c < 3; ++c) sheet->cells.setCellToNumber(makeAddress(r, c), m[r][c]);
    // The selection is A1:F3, twice as wide as the matrix. The left three columns hold the input
    // and the right three, D to F, receive the inverse, so result column c is found at sheet
    // column c + 3.
    window->sheetView()->setRange(makeAddress(0, 0), makeAddress(2, 5), makeAddress(0, 0), 0);

    QAction* invert = itemOfMenu(window->menuBar(), QStringLiteral("&Data"), QStringLiteral("&Invert Matrix"));
    ASSERT_NE(invert, nullptr);
    ASSERT_TRUE(invert->isEnabled());
    invert->trigger();
    settle();
    // A missing cell gives a number that none of the checks expects, so the test fails there
    // instead of following a null pointer.
    auto number = [&](std::uint32_t r, std::uint32_t c) {
        const ACell* cell = sheet->cells.findCell(makeAddress(r, c));
        return cell ? cell->value().number : -12345.0;
    };
    EXPECT_DOUBLE_EQ(number(0, 3), 0.5);
    EXPECT_DOUBLE_EQ(number(1, 4), 0.25);
    EXPECT_DOUBLE_EQ(number(2, 3), -0.5);
    EXPECT_DOUBLE_EQ(number(2, 5), 1.0);
    EXPECT_TRUE(alerts.alerts().empty());

    QAction* undo = delegate->mainMenu().itemFor("undo:");
    ASSERT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text().toStdString(), "Undo Invert");
    undo->trigger();
    settle();
    // Undo has to remove the result cells altogether; cells left behind empty would fail here. The
    // input matrix must still be in place, which the 4 in B2 shows.
    for (std::uint32_t r = 0; r < 3; ++r)
        for (std::uint32_t c = 3; c < 6; ++c) EXPECT_EQ(sheet->cells.findCell(makeAddress(r, c)), nullptr);
    EXPECT_EQ(number(1, 1), 4.0);

    ASSERT_NE(itemOfMenu(window->menuBar(), QStringLiteral("&Tools"), QStringLiteral("&Recalculate")), nullptr);
    ASSERT_NE(itemOfMenu(window->menuBar(), QStringLiteral("&Data"), QStringLiteral("Re&gression")), nullptr);
}

}  // namespace

}  // namespace vorn
