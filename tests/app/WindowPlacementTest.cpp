// New windows open wholly on the screen: workbooks imported after a window
// was closed near the left edge, and the Report panel.

#include "reports/ui/Report.h"
#include "tests/app/AppTestSupport.h"
#include "window/TextDelimiterPanel.h"
#include "window/WorkbookWindow.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <fstream>

namespace vorn {

namespace {

class WindowPlacementTest : public AppFixture {
protected:
    ~WindowPlacementTest() override { setDelimitedTextPanel({}); }

    void command(const char* name) {
        delegate->mainMenu().itemFor(name)->trigger();
        settle();
    }
    QRect screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(WindowPlacementTest, ImportedWorkbooksAndTheReportPanelOpenOnTheScreen) {
    // The user left a window near the left edge: the next windows start there.
    WorkbookWindow* first = newWorkbook();
    ASSERT_NE(first, nullptr);
    first->setGeometry(screen().left() + 10, screen().top() + 40, 600, 300);
    first->close();
    settle();

    const std::string source = pathIn("prices.csv");
    std::ofstream(source) << "item\tcost\npen\t2.5\n";
    setDelimitedTextPanel([&](DelimitedPanelKind, QWidget*) -> std::optional<DelimitedFileChoice> {
        return DelimitedFileChoice{source, "\\t", "\\n"};
    });
    for (int i = 0; i < 4; ++i) command("importTabText:");
    ASSERT_EQ(delegate->openSheets().size(), 4u);
    for (WorkbookWindow* window : delegate->openSheets())
        EXPECT_TRUE(screen().contains(window->geometry()))
            << window->geometry().x() << "," << window->geometry().y() << " " << window->geometry().width();

    WorkbookWindow* front = delegate->openSheets().back();
    delegate->setTopManager(front);
    ASSERT_TRUE(front->performSelector("reportSetup:", nullptr));
    settle();
    ASSERT_NE(Report::existing(), nullptr);
    QWidget* panel = Report::existing()->window();
    ASSERT_TRUE(panel->isVisible());
    // Wholly on the screen, as far as its least size lets it.
    const QRect frame = panel->geometry();
    const QSize least = panel->minimumSizeHint();
    EXPECT_GE(frame.left(), screen().left());
    EXPECT_GE(frame.top(), screen().top());
    if (least.width() <= screen().width()) {
        EXPECT_LE(frame.right(), screen().right());
    }
    ASSERT_LE(least.height(), screen().height());
    EXPECT_LE(frame.bottom(), screen().bottom());
    panel->hide();
}

}  // namespace

}  // namespace vorn
