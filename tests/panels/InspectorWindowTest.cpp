// The shared inspector window: one window, its row of buttons, and pages
// taking turns in its box.
#include "panels/FrontWorkbookCommand.h"
#include "panels/InspectorController.h"
#include "panels/InspectorMatrix.h"
#include "platform/foundation/UserDefaults.h"

#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {

namespace {

// The inspector window is shared by the whole process, so it is destroyed both before and after
// each test. Without that, a window, page or pressed button left by one test would show up in the
// next.
class InspectorWindowTest : public ::testing::Test {
protected:
    InspectorWindowTest() { InspectorController::destroyShared(); }
    ~InspectorWindowTest() override {
        InspectorController::destroyShared();
        // The routes set in the tests capture locals of the test body by reference. Those are gone
        // by now, so the route must not outlive the test.
        setFrontWorkbookCommandRoute(nullptr);
    }
};

}  // namespace

TEST_F(InspectorWindowTest, StartingTwiceKeepsOneWindowAndAsksForTheSheetInspectorOnce) {
    std::vector<std::string> sent;
    setFrontWorkbookCommandRoute([&](const std::string& name, QObject*) {
        sent.push_back(name);
        return true;
    });
    InspectorController::startInspectorsForBook(nullptr);
    QWidget* window = InspectorController::inspectorWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowFlags() & Qt::Tool);
    // Hidden by hand, so that the second start has to bring the same window back and not merely
    // find it showing.
    window->hide();
    InspectorController::startInspectorsForBook(nullptr);
    EXPECT_EQ(InspectorController::inspectorWindow(), window);
    EXPECT_TRUE(window->isVisible());
    // Two starts, but a single command: the second one finds the window already there and asks for
    // nothing more.
    EXPECT_EQ(sent, std::vector<std::string>{"globalFormatInspector:"});
}

TEST_F(InspectorWindowTest, SelectingATagLeavesExactlyOneButtonPressed) {
    InspectorMatrix* matrix = InspectorController::inspectorMatrix();
    ASSERT_EQ(matrix->buttons().size(), 9u);
    // All nine are pressed first, so selecting one tag has to release the others as well as press
    // its own.
    for (QToolButton* button : matrix->buttons()) button->setChecked(true);
    EXPECT_TRUE(matrix->selectCellWithTag(0x01000035));
    EXPECT_EQ(matrix->numberOn(), 1);
    EXPECT_EQ(matrix->selectedTag(), 0x01000035u);
    // An unknown tag is refused and the earlier selection stays as it was.
    EXPECT_FALSE(matrix->selectCellWithTag(0x01000001));
    EXPECT_EQ(matrix->selectedTag(), 0x01000035u);
}

TEST_F(InspectorWindowTest, ButtonsCarryHelpTextsAndEachSendsItsCommand) {
    std::vector<std::string> sent;
    setFrontWorkbookCommandRoute([&](const std::string& name, QObject*) {
        sent.push_back(name);
        return true;
    });
    InspectorMatrix* matrix = InspectorController::inspectorMatrix();
    std::vector<QString> tips;
    // The help texts are looked for on child widgets other than the tool buttons themselves.
    for (QWidget* child : matrix->findChildren<QWidget*>())
        if (!qobject_cast<QToolButton*>(child) && !child->toolTip().isEmpty()) tips.push_back(child->toolTip());
    EXPECT_NE(std::find(tips.begin(), tips.end(), QStringLiteral("Sheet Inspector")), tips.end());
    EXPECT_NE(std::find(tips.begin(), tips.end(), QStringLiteral("Event Inspector")), tips.end());
    std::vector<std::string> expected;
    for (const InspectorButtonInfo& info : inspectorButtons()) {
        QToolButton* button = matrix->buttonWithTag(info.tag);
        ASSERT_NE(button, nullptr);
        // Checked before the click, since click() does nothing on a disabled button and the
        // command would simply be absent from the list.
        EXPECT_TRUE(button->isEnabled()) << info.command;
        button->click();
        expected.push_back(info.command);
        // The command, not the click, decides which button is on.
        EXPECT_FALSE(button->isChecked()) << info.command;
    }
    // Comparing whole lists proves one command for each button, in the order of
    // inspectorButtons().
    EXPECT_EQ(sent, expected);
}

TEST_F(InspectorWindowTest, EachPageShownReplacesTheOneBefore) {
    InspectorController& controller = InspectorController::shared();
    auto* first = new QLabel(QStringLiteral("first"));
    auto* second = new QLabel(QStringLiteral("second"));
    // Only the addresses of these two are used, as distinct owner marks for the pages.
    int a = 0, b = 0;
    controller.showPage(first, &a, "Sheet Inspector");
    controller.showPage(second, &b, "Label Inspector");
    QWidget* window = InspectorController::inspectorWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Label Inspector"));
    EXPECT_EQ(controller.owner(), &b);
    EXPECT_TRUE(second->isVisibleTo(window));
    EXPECT_FALSE(first->isVisibleTo(window));
    // The replaced page is detached, not deleted. That is what lets the same label be shown again
    // below, and it leaves the caller to delete it.
    EXPECT_EQ(first->parent(), nullptr);
    controller.showPage(first, &a, "Sheet Inspector");
    EXPECT_TRUE(first->isVisibleTo(window));
    EXPECT_FALSE(second->isVisibleTo(window));
    // Both labels are deleted while the window still exists. A QWidget leaves its parent when it
    // is destroyed, so the window does not delete the shown one a second time.
    delete second;
    delete first;
}

TEST_F(InspectorWindowTest, TheFrameIsKeptUnderItsName) {
    QWidget* window = InspectorController::inspectorWindow();
    window->show();
    window->setGeometry(120, 130, 300, 400);
    // Read while the window is still open: moving or resizing it must already have stored the
    // frame.
    const std::string saved = UserDefaults::standard().stringForKey("WindowFrame Vorn3InspectorWindow");
    EXPECT_FALSE(saved.empty());
    // The old window goes before the new value is written, so it cannot save its own frame over
    // it, and the next window has to be built from the stored one.
    InspectorController::destroyShared();
    UserDefaults::standard().setString("WindowFrame Vorn3InspectorWindow", "140 150 320 410");
    // The last two numbers of the stored text are width and height. The position is not compared.
    EXPECT_EQ(InspectorController::inspectorWindow()->geometry().size(), QSize(320, 410));
    // Removed so that no later test starts from this frame.
    UserDefaults::standard().removeObject("WindowFrame Vorn3InspectorWindow");
}

}  // namespace vorn
