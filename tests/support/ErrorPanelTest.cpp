#include "support/ErrorPanel.h"

#include "platform/foundation/Environment.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace vorn {

namespace {

class BeepCounter {
public:
    BeepCounter() {
        Environment::shared().setBeepHandler([this] { ++beeps; });
    }
    ~BeepCounter() { Environment::shared().setBeepHandler({}); }
    int beeps = 0;
};

// The panel is one instance for the whole program, so its life is followed
// in one test from before the first message on.
TEST(ErrorPanel, ShowsTheKeyedMessageReusesItsOnePanelAndBeeps) {
    BeepCounter counter;
    ErrorPanel::closePanel();  // before any message: nothing to close
    EXPECT_EQ(ErrorPanel::instance(), nullptr);
    EXPECT_EQ(counter.beeps, 0);

    ErrorPanel::setError("PasteFailed");
    ErrorPanel* panel = ErrorPanel::instance();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->window(), nullptr);
    EXPECT_TRUE(panel->window()->isVisible());
    EXPECT_EQ(panel->text()->toPlainText(), "The pasteboard holds nothing that can be pasted here.");
    EXPECT_TRUE(panel->text()->isReadOnly());
    EXPECT_EQ(counter.beeps, 1);

    ErrorPanel::setError("NoWorkbook");
    EXPECT_EQ(ErrorPanel::instance(), panel);
    EXPECT_EQ(panel->text()->toPlainText(), "Open or create a workbook first.");
    EXPECT_TRUE(panel->window()->isVisible());
    EXPECT_EQ(counter.beeps, 2);

    // A key the table lacks shows as itself.
    ErrorPanel::setError("NoSuchMessage");
    EXPECT_EQ(panel->text()->toPlainText(), "NoSuchMessage");
    EXPECT_EQ(counter.beeps, 3);
    ErrorPanel::setError(nullptr);
    EXPECT_EQ(panel->text()->toPlainText(), "");

    ErrorPanel::closePanel();
    QApplication::processEvents();
    EXPECT_FALSE(panel->window()->isVisible());
    ErrorPanel::setError("FileIOError");
    EXPECT_TRUE(panel->window()->isVisible());
    EXPECT_EQ(ErrorPanel::instance(), panel);
    EXPECT_EQ(counter.beeps, 5);
    ErrorPanel::closePanel();
}

}  // namespace

}  // namespace vorn
