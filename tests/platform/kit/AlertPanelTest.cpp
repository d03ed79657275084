/*
 * Checks where runAlert gets its answer. A TestAlertResponder in scope answers and records the
 * request; without one the real Qt panel is shown, and without an application object the alert is
 * logged and answered as an error. The responder in force, the log sink and the application object
 * are shared by the whole process, so each test sets up its own and takes it away again.
 */
#include "platform/foundation/Log.h"
#include "platform/kit/AlertPanel.h"
#include "platform/kit/TestAlertResponder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace vorn {

namespace {

TEST(TestAlertResponder, AnswersInTurnAndRecordsTheTexts) {
    // The constructor's answer is the fallback. The queued one is used up by the first alert, so
    // the second and third both get AlertAlternateReturn.
    TestAlertResponder responder(AlertAlternateReturn);
    responder.queueAnswer(AlertOtherReturn);
    EXPECT_EQ(runAlert("", "There are unsaved Sheets", "Save...", "Cancel", "Close Anyway"), AlertOtherReturn);
    EXPECT_EQ(runAlert("Vorn", "You will lose all unsaved changes", "Continue", "Cancel"), AlertAlternateReturn);
    EXPECT_EQ(runAlert("File IO Error:", "disk full"), AlertAlternateReturn);

    ASSERT_EQ(responder.alerts().size(), 3u);
    const AlertRequest& first = responder.alerts()[0];
    EXPECT_EQ(first.title, "");
    EXPECT_EQ(first.message, "There are unsaved Sheets");
    EXPECT_EQ(first.defaultButton, "Save...");
    EXPECT_EQ(first.alternateButton, "Cancel");
    EXPECT_EQ(first.otherButton, "Close Anyway");
    const AlertRequest& last = responder.alerts()[2];
    EXPECT_EQ(last.title, "File IO Error:");
    EXPECT_EQ(last.defaultButton, "OK") << "the default button always exists";
    EXPECT_EQ(last.alternateButton, "");
}

TEST(TestAlertResponder, NestedRespondersGiveWayInTurn) {
    TestAlertResponder outer;
    {
        TestAlertResponder inner(AlertOtherReturn);
        // The innermost responder answers, and outer hears nothing of this alert.
        EXPECT_EQ(runAlert("", "inner"), AlertOtherReturn);
    }
    // The end of the block destroyed inner, which puts outer back in force; made without an
    // argument, it gives the default answer.
    EXPECT_EQ(runAlert("", "outer"), AlertDefaultReturn);
    ASSERT_EQ(outer.alerts().size(), 1u);
    EXPECT_EQ(outer.alerts()[0].message, "outer");
}

TEST(AlertPanel, WithoutAWindowSystemOrResponderItIsLoggedAndAnsweredAsAnError) {
    // This case holds only while no Qt application exists, so the test stops here if one does.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    std::vector<std::string> lines;
    const LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(runAlert("Vorn", "Cannot open file /tmp/x"), AlertErrorReturn);
    // Put back before the next ASSERT, which may leave the test early: the sink refers to lines,
    // which ends with this function.
    setLogSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Cannot open file /tmp/x"), std::string::npos);
}

// The real panel, on the offscreen platform, answered by clicking the
// button with the given text as soon as the panel is up.
int answerPanelBy(const QString& buttonText, QString* shownText = nullptr) {
    // The timer must be set before runAlert, which blocks until the panel is answered. It fires
    // inside the panel's own event loop, when the box is the active modal widget.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (shownText) *shownText = box->windowTitle() + "|" + box->text();
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == buttonText) {
                button->click();
                return;
            }
        }
        // No button has that text, so the box is closed; otherwise runAlert would wait for ever.
        box->close();
    });
    return runAlert("Vorn", "Save & quit?", "Save...", "Cancel", "Close Anyway");
}

TEST(AlertPanel, EachButtonOfTheRealPanelGivesItsAnswer) {
    // QApplication keeps using argc and argv, so they are declared before it and outlive it.
    int argc = 1;
    char name[] = "test_kit";
    char* argv[] = {name, nullptr};
    // Qt picks its platform while the application is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<QApplication>(argc, argv);

    QString shown;
    EXPECT_EQ(answerPanelBy("Save...", &shown), AlertDefaultReturn);
    EXPECT_EQ(shown, "Vorn|Save & quit?");
    EXPECT_EQ(answerPanelBy("Cancel"), AlertAlternateReturn);
    EXPECT_EQ(answerPanelBy("Close Anyway"), AlertOtherReturn);
    // Closing the panel another way takes the alternate answer.
    EXPECT_EQ(answerPanelBy("no such button"), AlertAlternateReturn);
}

}  // namespace

}  // namespace vorn
