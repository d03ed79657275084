// The load panel: opening, messages and errors, waiting for the user only
// after errors, and the password prompt.
#include "document/ui/LoadPanel.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace vorn {

namespace {

// The panel is one shared instance reached through static calls, so it is discarded before and
// after each test to keep open state and error counts from carrying over.
class LoadPanelTest : public ::testing::Test {
protected:
    void SetUp() override { LoadPanel::discardInstanceForTests(); }
    void TearDown() override { LoadPanel::discardInstanceForTests(); }

    // Runs what once the next modal run has started; ran says it did.
    static void whenModal(std::function<void()> what, bool& ran) {
        // A zero timer fires when an event loop next runs, here the modal loop inside the call
        // under test. The flag is held by reference and must outlive that call.
        QTimer::singleShot(0, [what, &ran] {
            ran = true;
            what();
        });
    }
};

TEST_F(LoadPanelTest, ReportsBeforeOpeningDoNothingAndMakeNothing) {
    LoadPanel::setMessage("Reading");
    LoadPanel::addToError("lost\n");
    LoadPanel::closePanel();
    EXPECT_EQ(LoadPanel::instance(), nullptr);
}

TEST_F(LoadPanelTest, AClosePanelWithoutErrorsClosesAtOnce) {
    LoadPanel::openPanel();
    LoadPanel* panel = LoadPanel::instance();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isOpen());
    EXPECT_TRUE(panel->window()->isVisible());
    // The button stays disabled while loading, since there is nothing for the user to dismiss yet.
    EXPECT_FALSE(panel->button()->isEnabled());
    LoadPanel::setMessage("Reading Sheet 1");
    EXPECT_EQ(panel->info()->text(), QStringLiteral("Reading Sheet 1"));

    bool waited = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        waited = true;
        panel->done();
    });
    // If closePanel did wait for the user, this timer would end the wait after two seconds, and
    // the test would fail instead of hanging.
    guard.start(2000);
    LoadPanel::closePanel();
    EXPECT_FALSE(waited);
    EXPECT_FALSE(panel->isOpen());
    EXPECT_FALSE(panel->window()->isVisible());
}

TEST_F(LoadPanelTest, AfterErrorsTheUserClosesThePanelAndSeesThemInOrder) {
    LoadPanel::openPanel();
    LoadPanel* panel = LoadPanel::instance();
    // Nested loads share one open panel and one count.
    LoadPanel::openPanel();
    LoadPanel::addToError("first problem\n");
    LoadPanel::addToError("second problem\n");
    EXPECT_EQ(panel->errorCount(), 2);

    bool ran = false;
    QString shown;
    bool enabled = false;
    // Queued before closePanel, which blocks while it waits for the user. The text and button
    // state are sampled during that wait, and the click ends it.
    whenModal(
        [&] {
            shown = panel->errorList()->toPlainText();
            enabled = panel->button()->isEnabled();
            panel->button()->click();
        },
        ran);
    // A single close is enough even though the panel was opened twice, because opens are not
    // counted.
    LoadPanel::closePanel();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(shown, QStringLiteral("first problem\nsecond problem\n"));
    EXPECT_FALSE(panel->isOpen());

    // Opened again, it starts empty.
    LoadPanel::openPanel();
    // Reopening resets both the count and the list, so errors of an earlier load do not make a
    // later close wait.
    EXPECT_EQ(panel->errorCount(), 0);
    EXPECT_TRUE(panel->errorList()->toPlainText().isEmpty());
    LoadPanel::closePanel();
}

TEST_F(LoadPanelTest, ThePasswordPromptHidesWhatIsTypedAndAnswersIt) {
    struct Case {
        const char* typed;
        std::string answer;
    };
    for (const Case& c : {Case{"", ""}, Case{"s3cret", "s3cret"}}) {
        bool ran = false;
        QString path;
        bool hidden = false;
        whenModal(
            [&] {
                // Looked up inside the callback because no panel has been opened beforehand; the
                // prompt itself brings the instance into being.
                LoadPanel* panel = LoadPanel::instance();
                path = panel->pwPath()->text();
                hidden = panel->pwSpace()->echoMode() == QLineEdit::Password;
                panel->pwSpace()->setText(QString::fromUtf8(c.typed));
                // Ends the modal run, after which getPasswordForPath returns the typed text. An
                // empty entry comes back as an empty string.
                panel->donePw();
            },
            ran);
        EXPECT_EQ(LoadPanel::getPasswordForPath("/data/Locked.xls"), c.answer);
        EXPECT_TRUE(ran);
        EXPECT_TRUE(hidden);
        EXPECT_EQ(path, QStringLiteral("/data/Locked.xls"));
    }
}

}  // namespace

}  // namespace vorn
