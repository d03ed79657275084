/*
 * Quits the program by asking the delegate directly, from the menu and by closing the menu window,
 * then checks which alerts came up and what is still open. Answers are queued before the quit, in
 * the order the alerts will ask for them, and a function stands in for the save panel. The first
 * alert offers a review, a cancel or quitting anyway; the review then asks about unsaved workbooks
 * by name. applicationShouldTerminate() gives the decision, while terminate() also closes the
 * windows when the answer is yes.
 */
#include "AppTestSupport.h"

#include "engine/CellAddress.h"
#include "engine/Sheet.h"
#include "platform/kit/AlertPanel.h"
#include "workbook/WorkbookMgr.h"
#include "window/WorkbookWindow.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

namespace {

class QuitTest : public AppFixture {
protected:
    // Lists the alert texts in the order they appeared, so one comparison checks their number,
    // order and wording.
    std::vector<std::string> messages() const {
        std::vector<std::string> list;
        for (const AlertRequest& alert : alerts.alerts()) list.push_back(alert.message);
        return list;
    }
    void savePanelGives(std::optional<std::string> path) {
        // The path is captured by value because the panel function outlives this call. An empty
        // optional acts as a cancelled panel.
        WorkbookWindow::setSavePanel([path](WorkbookWindow&) { return path; });
    }
};

TEST_F(QuitTest, QuittingWithEverythingSavedAsksNothing) {
    ASSERT_NE(newWorkbook(), nullptr);
    EXPECT_TRUE(delegate->applicationShouldTerminate());
    EXPECT_TRUE(alerts.alerts().empty());
}

TEST_F(QuitTest, CancelKeepsEveryWorkbookOpenWithItsChanges) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    editA1(window, "7");
    // Without unsaved changes the quit would ask nothing, so the test makes sure of them first.
    ASSERT_FALSE(window->bookCanClose());

    // File > Quit from the workbook's own menu, which the window passes on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Queued before the trigger, since the alert needs its answer while the quit is running.
    alerts.queueAnswer(AlertAlternateReturn);
    delegate->mainMenu().itemFor("terminate:")->trigger();
    settle();
    EXPECT_EQ(messages(), std::vector<std::string>{"There are unsaved Workbooks"});
    EXPECT_EQ(alerts.alerts()[0].defaultButton, "Review Unsaved");
    EXPECT_EQ(alerts.alerts()[0].alternateButton, "Cancel");
    EXPECT_EQ(alerts.alerts()[0].otherButton, "Quit Anyway");
    ASSERT_EQ(delegate->openSheets().size(), 1u);
    EXPECT_FALSE(window->bookCanClose());
    EXPECT_EQ(window->theSheet()->getCellString(makeAddress(0, 0)), "7");
    // A cancelled quit must also take back the terminating state, not just keep the windows.
    EXPECT_FALSE(delegate->isTerminating());
    EXPECT_TRUE(delegate->menuWindow()->isVisible());

    // Closing the menu window is quitting, and asks the same.
    alerts.clear();
    // The earlier alert was cleared, so the list below holds only what this second attempt asks.
    alerts.queueAnswer(AlertAlternateReturn);
    EXPECT_FALSE(delegate->menuWindow()->close());
    EXPECT_EQ(messages(), std::vector<std::string>{"There are unsaved Workbooks"});
    EXPECT_TRUE(delegate->menuWindow()->isVisible());
    EXPECT_EQ(delegate->openSheets().size(), 1u);
}

TEST_F(QuitTest, QuitAnywayClosesEveryWindowWithoutAskingAgain) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    editA1(window, "7");
    // One answer is enough: Quit Anyway must skip the review, which the single message below
    // confirms.
    alerts.queueAnswer(AlertOtherReturn);
    EXPECT_TRUE(delegate->terminate());
    settle();
    EXPECT_EQ(messages(), std::vector<std::string>{"There are unsaved Workbooks"});
    EXPECT_TRUE(delegate->openSheets().empty());
    EXPECT_FALSE(delegate->menuWindow()->isVisible());
}

TEST_F(QuitTest, TheReviewAsksOnlyAboutUnsavedWorkbooksAndQuitsOnceAllAreSaved) {
    // The untouched workbook is made first and takes the name Untitled, so the edited one is
    // Untitled1. The review's "Untitled1 unsaved" therefore shows that it passed over the other.
    WorkbookWindow* saved = newWorkbook();
    WorkbookWindow* unsaved = newWorkbook();
    ASSERT_NE(saved, nullptr);
    ASSERT_NE(unsaved, nullptr);
    editA1(unsaved, "3");
    const std::string path = pathIn("Kept.Vorn3");
    savePanelGives(path);

    alerts.queueAnswer(AlertDefaultReturn);  // Review Unsaved
    alerts.queueAnswer(AlertDefaultReturn);  // Save
    EXPECT_TRUE(delegate->applicationShouldTerminate());
    EXPECT_EQ(messages(), (std::vector<std::string>{"There are unsaved Workbooks", "Untitled1 unsaved"}));
    EXPECT_EQ(alerts.alerts()[1].defaultButton, "Save");
    EXPECT_EQ(alerts.alerts()[1].alternateButton, "Cancel");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
    EXPECT_TRUE(unsaved->bookCanClose());
}

// A save that does not happen, or the review's Cancel, once quit anyway and
// lost the workbook's changes.
TEST_F(QuitTest, AWorkbookTheReviewDidNotSaveKeepsTheProgramRunning) {
    struct Case {
        const char* what;
        int answer;                       // to "Untitled unsaved"
        std::optional<std::string> path;  // what the save panel gives
    };
    // The cases share one window, so each must leave it open and unsaved for the next to have
    // something to review.
    const std::vector<Case> cases = {
        {"Save As cancelled", AlertDefaultReturn, std::nullopt},
        {"review cancelled", AlertAlternateReturn, std::nullopt},
        // Last: a failed Save As leaves the workbook named after the path.
        {"save failed", AlertDefaultReturn, std::string("/nonexistent-folder/of/Book.Vorn3")},
    };
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    editA1(window, "12");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that indexes 0 and 1 below are this case's alerts.
        alerts.clear();
        savePanelGives(c.path);
        alerts.queueAnswer(AlertDefaultReturn);  // Review Unsaved
        alerts.queueAnswer(c.answer);
        EXPECT_FALSE(delegate->terminate());
        settle();
        // At least two, because a failed save may raise an alert of its own after them.
        ASSERT_GE(alerts.alerts().size(), 2u);
        EXPECT_EQ(alerts.alerts()[0].message, "There are unsaved Workbooks");
        EXPECT_EQ(alerts.alerts()[1].message, "Untitled unsaved");
        ASSERT_EQ(delegate->openSheets().size(), 1u);
        EXPECT_EQ(delegate->openSheets()[0], window);
        EXPECT_FALSE(window->bookCanClose());
        EXPECT_EQ(window->theSheet()->getCellString(makeAddress(0, 0)), "12");
        EXPECT_FALSE(delegate->isTerminating());
    }
}

TEST_F(QuitTest, ASecondWindowOnAWorkbookIsReviewedWithIt) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    delegate->mainMenu().itemFor("anotherWindow:")->trigger();
    settle();
    ASSERT_EQ(delegate->openSheets().size(), 2u);
    editA1(window, "5");
    savePanelGives(pathIn("Both.Vorn3"));
    alerts.queueAnswer(AlertDefaultReturn);
    // Two answers serve two windows: one starts the review and one saves the workbook, which is
    // asked about once and not once per window.
    alerts.queueAnswer(AlertDefaultReturn);
    EXPECT_TRUE(delegate->applicationShouldTerminate());
    EXPECT_EQ(messages(), (std::vector<std::string>{"There are unsaved Workbooks", "Untitled unsaved"}));
}

}  // namespace

}  // namespace vorn
