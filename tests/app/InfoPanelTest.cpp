// The info panel and the application commands reached by name.
#include "tests/app/AppTestSupport.h"

#include "app/InfoPanel.h"
#include "panels/TbFontPanel.h"
#include "platform/kit/CommandTable.h"
#include "platform/kit/ResourceLocator.h"
#include "window/WorkbookWindow.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace vorn {

namespace {

using InfoPanelTest = AppFixture;

// Opens the info panel from the Help menu, runs its animation and sends application commands by
// name. A double click starts the animation and another one stops it, and the view's animated flag
// and timer are checked together, since neither may stay on without the other. Longer runs call
// tick() directly and so do not wait for the real timer. The command test looks names up in the
// command table and performs those that neither block nor quit.
QAction* helpItem(QMenuBar* bar, const QString& title) {
    for (QAction* top : bar->actions())
        if (top->text() == QStringLiteral("&Help") && top->menu())
            for (QAction* entry : top->menu()->actions())
                if (entry->text() == title) return entry;
    return nullptr;
}

void doubleClick(QWidget* view) { QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50)); }

TEST_F(InfoPanelTest, HelpAboutShowsThePanelThatAnimatesOnADoubleClick) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    QAction* about = helpItem(window->menuBar(), QStringLiteral("&About Vorn"));
    ASSERT_NE(about, nullptr);
    about->trigger();
    settle();
    InfoPanel* panel = delegate->infoPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->vstr()->text(), QStringLiteral("version 12288.64.0 Beta"));

    AnimatedView* view = panel->view();
    // A single click must not start anything; only the double click below does.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_FALSE(view->isAnimated());
    doubleClick(view);
    EXPECT_TRUE(view->isAnimated());
    EXPECT_TRUE(view->timerIsRunning());
    doubleClick(view);
    EXPECT_FALSE(view->isAnimated());
    EXPECT_FALSE(view->timerIsRunning());

    doubleClick(view);
    ASSERT_TRUE(view->timerIsRunning());
    // Closing the panel in the middle of the animation has to stop the timer as well, or it would
    // tick on for a hidden view.
    panel->close();
    EXPECT_FALSE(view->timerIsRunning());
    EXPECT_FALSE(view->isAnimated());
    // Shown again, the same panel.
    about->trigger();
    EXPECT_EQ(delegate->infoPanel(), panel);
    panel->hide();
}

TEST_F(InfoPanelTest, ThePictureShowsTheImagesAndTheTimerRunsItToTheEnd) {
    InfoPanel panel(aboutImages());
    AnimatedView* view = panel.view();
    QImage still(view->size(), QImage::Format_ARGB32_Premultiplied);
    // Both images start out black, so painted pixels stand out here and the comparison at the end
    // is not upset by leftover memory.
    still.fill(Qt::black);
    {
        // The inner block ends the painter before the image is read; Qt needs painting to be
        // finished by then.
        QPainter painter(&still);
        view->paintFrame(painter);
    }
    // The number's place, in the picture's y-up coordinates from (165, 125).
    EXPECT_NE(still.pixelColor(10, 10), QColor(Qt::black));
    view->animate();
    int ticks = 0;
    // The limit of 5000 keeps a run that never ends from hanging the test. The check for more than
    // 300 ticks rules out one that stops almost at once.
    while (view->isAnimated() && ticks < 5000) {
        view->tick();
        ++ticks;
    }
    EXPECT_FALSE(view->isAnimated());
    EXPECT_FALSE(view->timerIsRunning());
    EXPECT_GT(ticks, 300);
    QImage after(view->size(), QImage::Format_ARGB32_Premultiplied);
    after.fill(Qt::black);
    {
        QPainter painter(&after);
        view->paintFrame(painter);
    }
    // After the last tick the view must paint the same picture as before the start.
    EXPECT_EQ(after, still);
}

TEST_F(InfoPanelTest, APanelMissingAnyOneImageOpensAndAnimates) {
    const std::optional<std::filesystem::path> resources = resourceDirectory();
    ASSERT_TRUE(resources);
    const char* names[] = {"Background.png", "Stars.png", "Foreground.png", "VornIILogo.png", "VornIINumber.png",
                           "Credits.png"};
    for (const char* missing : names) {
        // Six images, each spoiled in three ways, make 18 panels: the file is absent, has no
        // bytes, or holds text that is no picture.
        for (const char* broken : {"none", "empty", "garbage"}) {
            // A new folder for each round, removed when the round ends, so one spoiled file does
            // not carry over to the next.
            QTemporaryDir copy;
            for (const char* name : names) {
                const std::filesystem::path to = std::filesystem::path(copy.path().toStdString()) / name;
                if (std::string(name) != missing)
                    std::filesystem::copy_file(*resources / name, to);
                else if (std::string(broken) == "empty")
                    std::ofstream(to.string()).flush();
                else if (std::string(broken) == "garbage")
                    std::ofstream(to.string()) << "not a picture";
            }
            InfoPanel panel(aboutImages(std::filesystem::path(copy.path().toStdString())));
            panel.show();
            AnimatedView* view = panel.view();
            doubleClick(view);
            ASSERT_TRUE(view->isAnimated()) << missing;
            int ticks = 0;
            while (view->isAnimated() && ticks < 5000) {
                view->tick();
                // repaint() draws at once, so each step of the animation is also painted with the
                // image missing; update() could merge several steps into one.
                view->repaint();
                ++ticks;
            }
            EXPECT_FALSE(view->isAnimated()) << missing << " " << broken;
            EXPECT_FALSE(view->timerIsRunning()) << missing << " " << broken;
        }
    }
}

// The commands of the application delegate, each found in the command
// table and performed when the front window allows it.
TEST_F(InfoPanelTest, TheApplicationCommandsAreInTheTableAndReachAResponder) {
    struct Case {
        const char* name;
        bool performedWithoutAPanel;  // false: it would block on a modal panel or quit
    };
    const Case cases[] = {
        {"newDocument:", true},   {"open:", false},        {"importTabText:", false}, {"fontPanel:", true},
        {"doInfoPanel:", true},   {"sendFeedback:", true}, {"terminate:", false},
    };
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    delegate->setTopManager(window);
    for (const Case& c : cases) {
        // All seven names are looked up, but "open:", "importTabText:" and "terminate:" go no
        // further than this check.
        EXPECT_TRUE(isCommandName(c.name)) << c.name;
        if (c.performedWithoutAPanel) {
            EXPECT_TRUE(delegate->sendMenuCommand(c.name, nullptr)) << c.name;
        }
    }
    settle();
    // Hides what the commands opened, so no panel stays on screen after the test. Either pointer
    // may be null, hence the conditions.
    if (InfoPanel* panel = delegate->infoPanel()) panel->hide();
    if (TbFontPanel* fonts = TbFontPanel::existing()) fonts->hide();
}

}  // namespace

}  // namespace vorn
