// The labelled buttons of a workbook window's button bar each run the main
// menu's command their label names, on that window.

#include "panels/InspectorController.h"
#include "tests/app/AppTestSupport.h"
#include "window/WorkbookWindow.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include <set>

namespace vorn {

namespace {

class WindowButtonsTest : public AppFixture {
protected:
    // The shared inspector would otherwise outlive this fixture and its windows could turn up in a
    // later test.
    ~WindowButtonsTest() override { InspectorController::destroyShared(); }

    // The workbook and the menu window are left out, as they are on screen whatever a command
    // does. This relies on the book being set first.
    std::set<QWidget*> shownWindows() const {
        std::set<QWidget*> shown;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != book && top != delegate->menuWindow()) shown.insert(top);
        return shown;
    }
    // The windows the step brings up, hidden again afterwards.
    template <typename Step>
    std::set<QWidget*> windowsShownBy(Step step) {
        // Hidden first, so that a window already open counts only if the step brings it up again.
        for (QWidget* top : shownWindows()) top->hide();
        step();
        settle();
        std::set<QWidget*> shown = shownWindows();
        for (QWidget* top : shown) top->hide();
        return shown;
    }

    WorkbookWindow* book = nullptr;
};

TEST_F(WindowButtonsTest, EachLabelledButtonRunsTheMenuCommandItNames) {
    book = newWorkbook();
    ASSERT_NE(book, nullptr);
    book->show();
    // Makes this workbook the one that menu commands act on.
    delegate->setTopManager(book);
    const WorkbkMgrNib& bar = book->outlets();
    // The label and the menu item's title can differ: "Help" stands for the About item.
    const struct {
        QPushButton* button;
        const char* label;
        QString menu;
        QString item;
    } cases[] = {
        {bar.helpButton, "Help", QStringLiteral("&Help"), QStringLiteral("&About Vorn")},
        {bar.inspectorButton, "Inspector", QStringLiteral("&Tools"), QStringLiteral("Open &Inspectors")},
        {bar.toolButton, "Tools", QStringLiteral("&Tools"), QStringLiteral("Tool &Bar")},
        {bar.reportButton, "Report", QStringLiteral("F&ormat"), QStringLiteral("Rep&ort...")},
        {bar.formulaButton, "Formula", QStringLiteral("&Tools"), QStringLiteral("&Formula Builder")},
        {bar.chartButton, "Chart", QStringLiteral("&Tools"), QStringLiteral("C&hart Types...")},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.button, nullptr) << c.label;
        EXPECT_EQ(c.button->text(), QString::fromUtf8(c.label));
        QAction* item = menuItem(book, c.menu, c.item);
        ASSERT_NE(item, nullptr) << c.label;
        // Windows are compared by address, so the button must bring up the very windows the menu
        // does, not merely similar ones.
        const std::set<QWidget*> byMenu = windowsShownBy([&] { item->trigger(); });
        const std::set<QWidget*> byButton = windowsShownBy([&] { c.button->click(); });
        // Two empty sets would be equal, so a button and an item that both do nothing must fail
        // here.
        EXPECT_FALSE(byButton.empty()) << c.label << " showed nothing";
        EXPECT_EQ(byButton, byMenu) << c.label;
    }
}

}  // namespace

}  // namespace vorn
