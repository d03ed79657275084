// The shared inspector window as the Tools menu opens it and its buttons
// reach the front workbook.

#include "panels/InspectorController.h"
#include "panels/InspectorMatrix.h"
#include "panels/TbFontPanel.h"
#include "tests/app/AppTestSupport.h"
#include "window/WorkbookWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vorn {

namespace {

// The fixture owns the cleanup of the inspector, which is shared by the whole process. The tests
// also destroy it at their start, so one left by another fixture can't be taken for one they
// opened.
class InspectorMenuTest : public AppFixture {
protected:
    // A derived destructor runs before the base's, so the inspector goes while AppFixture's
    // members still exist.
    ~InspectorMenuTest() override { InspectorController::destroyShared(); }
};

// Qt lists hidden top-level widgets too, so a second inspector window is counted even when it
// isn't on screen.
int inspectorWindowCount() {
    int count = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("Vorn3InspectorWindow")) ++count;
    return count;
}

TEST_F(InspectorMenuTest, OpenInspectorsTwiceGivesOneWindow) {
    InspectorController::destroyShared();
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    QAction* open = menuItem(window, QStringLiteral("&Tools"), QStringLiteral("Open &Inspectors"));
    ASSERT_NE(open, nullptr);
    open->trigger();
    settle();
    ASSERT_NE(InspectorController::existing(), nullptr);
    QWidget* first = InspectorController::inspectorWindow();
    EXPECT_TRUE(first->isVisible());
    // Hidden, not destroyed: the second trigger has to bring back this very window, which the
    // pointer comparison below checks.
    first->hide();
    // The user comes back to the workbook window for the menu.
    delegate->setTopManager(window);
    // Triggering a disabled QAction does nothing, so a menu item that stayed disabled is told
    // apart here from a command that failed.
    ASSERT_TRUE(open->isEnabled());
    open->trigger();
    settle();
    EXPECT_EQ(InspectorController::inspectorWindow(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(inspectorWindowCount(), 1);
}

TEST_F(InspectorMenuTest, EventButtonPressesItselfAndKeepsThePreviousPage) {
    InspectorController::destroyShared();
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    window->show();
    delegate->setTopManager(window);
    InspectorController& controller = InspectorController::shared();
    auto* page = new QLabel(QStringLiteral("page"));
    // Just the address of this int is used, to give the page an owner; no owner object is needed.
    int owner = 0;
    controller.showPage(page, &owner, "Some Inspector");
    InspectorMatrix* matrix = InspectorController::inspectorMatrix();
    QToolButton* event = matrix->buttonWithTag(0x01000086);
    ASSERT_NE(event, nullptr);
    ASSERT_TRUE(event->isEnabled());
    event->click();
    // The click must neither replace the page nor retitle the window, so the checks below repeat
    // what showPage was given.
    settle();
    EXPECT_TRUE(event->isChecked());
    EXPECT_EQ(matrix->numberOn(), 1);
    EXPECT_EQ(controller.contentView(), page);
    // isVisibleTo asks whether the page would show if the inspector window did, so the check
    // doesn't depend on the window being on screen.
    EXPECT_TRUE(page->isVisibleTo(InspectorController::inspectorWindow()));
    EXPECT_EQ(InspectorController::inspectorWindow()->windowTitle(), QStringLiteral("Some Inspector"));
    // A QWidget takes itself out of its parent when deleted, so destroying the inspector later
    // doesn't delete the page twice.
    delete page;
}

TEST_F(InspectorMenuTest, ScriptInspectorOpensNothingAndFontOpensTheSharedPanel) {
    InspectorController::destroyShared();
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    delegate->setTopManager(window);
    // The command counts as handled, yet no inspector may come into being, which existing() shows.
    EXPECT_TRUE(delegate->sendMenuCommand("scriptInspector:", nullptr));
    EXPECT_EQ(InspectorController::existing(), nullptr);
    QAction* font = menuItem(window, QStringLiteral("F&ormat"), QStringLiteral("&Font..."));
    ASSERT_NE(font, nullptr);
    font->trigger();
    settle();
    ASSERT_NE(TbFontPanel::existing(), nullptr);
    EXPECT_TRUE(TbFontPanel::existing()->isVisible());
    font->trigger();
    EXPECT_EQ(TbFontPanel::existing(), &TbFontPanel::sharedFontPanel());
    // The fixture destroys the inspector but not the font panel, so the panel is hidden before the
    // next test.
    TbFontPanel::existing()->hide();
}


// Each button runs its page's command on the front workbook: the page shows
// under its title and its button alone is on.
TEST_F(InspectorMenuTest, EveryButtonShowsItsPageWithItsButtonAloneOn) {
    InspectorController::destroyShared();
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    window->show();
    delegate->setTopManager(window);
    InspectorMatrix* matrix = InspectorController::inspectorMatrix();
    for (const InspectorButtonInfo& info : inspectorButtons()) {
        if (!info.title) continue;  // the Event Inspector, above
        QToolButton* button = matrix->buttonWithTag(info.tag);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled()) << info.title;
        button->click();
        settle();
        // From the second round on, the previous page's button was on before the click. One button
        // on, with this tag, shows that the old one was released.
        EXPECT_EQ(matrix->numberOn(), 1) << info.title;
        EXPECT_EQ(matrix->selectedTag(), info.tag) << info.title;
        EXPECT_TRUE(InspectorController::inspectorWindow()->isVisible()) << info.title;
        EXPECT_EQ(InspectorController::inspectorWindow()->windowTitle(), QString::fromUtf8(info.title));
    }
}

// Two workbooks tell closing the front one from closing the last one: the inspector window has to
// outlive the first and go with the second.
TEST_F(InspectorMenuTest, ClosingTheLastWorkbookClosesTheInspectorWindow) {
    InspectorController::destroyShared();
    WorkbookWindow* first = newWorkbook();
    WorkbookWindow* second = newWorkbook();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->show();
    second->show();
    delegate->setTopManager(first);
    ASSERT_TRUE(delegate->sendMenuCommand("globalFormatInspector:", nullptr));
    settle();
    QWidget* inspectors = InspectorController::inspectorWindow();
    ASSERT_TRUE(inspectors->isVisible());
    first->close();
    settle();
    EXPECT_TRUE(inspectors->isVisible());
    second->close();
    settle();
    EXPECT_FALSE(inspectors->isVisible());
}

}  // namespace

}  // namespace vorn
