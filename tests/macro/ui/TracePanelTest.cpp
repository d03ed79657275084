// The trace panel: with Trace Macros on, each statement of a running macro
// shows its line and waits for Continue; Stop ends the macro with "!BREAK".
#include "tests/macro/MacroTestSupport.h"

#include "formula/FormulaErrorCode.h"
#include "macro/MacroTrace.h"
#include "macro/ui/DebugPanel.h"
#include "macro/ui/PanelAlertManager.h"

#include <QPushButton>

#include <string>
#include <vector>

namespace vorn {

namespace {

struct TracePanelTest : MacroFixture {
    PanelAlertManager panels;
    std::vector<std::string> shown;  // the panel's text at each wait
    TracePanelTest() { setAlertManager(&panels); }
    ~TracePanelTest() override {
        DebugPanel::setModalRunner(nullptr);
        setMacroTracing(false);
        setAlertManager(nullptr);
    }
    // Each wait records the text and presses Continue, or Stop at the
    // wait numbered stopAt (from 0).
    void answer(int stopAt) {
        DebugPanel::setModalRunner([this, stopAt](DebugPanel& panel) {
            EXPECT_TRUE(panel.continueButton()->isEnabled());
            shown.push_back(panel.text().toStdString());
            (static_cast<int>(shown.size()) - 1 == stopAt ? panel.stopButton() : panel.continueButton())->click();
        });
    }
};

TEST_F(TracePanelTest, EachStatementShowsItsLineAndContinueGoesOn) {
    setMacroTracing(true);
    answer(-1);
    add("M", "?a := 1\n?b := ?a + 1");
    ASSERT_TRUE(run("M")) << error.code;
    EXPECT_EQ(shown, (std::vector<std::string>{"A1: ?a := 1\n", "A1: ?b := ?a + 1\n"}));
    EXPECT_EQ(global("?b"), 2);
    // Continue cleared the text; the buttons wait for the next statement.
    EXPECT_EQ(DebugPanel::shared().text().toStdString(), "");
    EXPECT_FALSE(DebugPanel::shared().continueButton()->isEnabled());
}

TEST_F(TracePanelTest, StopEndsTheMacroWithBreak) {
    setMacroTracing(true);
    answer(1);
    add("M", "?a := 1\n?b := 2\n?c := 3");
    EXPECT_FALSE(run("M"));
    EXPECT_EQ(error.code, kErrBreak);
    EXPECT_STREQ(errorString(error.code), "!BREAK");
    EXPECT_EQ(error.offset, 8);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(global("?a"), 1);
    EXPECT_NE(script.getVar("?b")->type, kValueNumber);
    // What stopped stays in the panel.
    EXPECT_EQ(DebugPanel::shared().text().toStdString(), "A1: ?b := 2\n");
}

TEST_F(TracePanelTest, OffByDefaultNothingWaits) {
    answer(0);
    ASSERT_FALSE(macroTracing());
    add("M", "?a := 1\n?b := 2");
    EXPECT_TRUE(run("M"));
    EXPECT_TRUE(shown.empty());
}

TEST_F(TracePanelTest, PanelTextOperations) {
    DebugPanel& panel = DebugPanel::shared();
    panel.clear();
    panel.setDebug("first", makeAddress(1, 2));
    panel.setDebug("second", makeAddress(0, 0));
    EXPECT_EQ(panel.text().toStdString(), "C2: first\nA1: second\n");
    panel.clearFrom(10);
    EXPECT_EQ(panel.text().toStdString(), "C2: first\n");
    panel.clearFrom(1000);
    EXPECT_EQ(panel.text().toStdString(), "C2: first\n");
    panel.setError("bad", makeAddress(2, 0));
    EXPECT_EQ(panel.text().toStdString(), "A3: Error: bad\n");
    EXPECT_EQ(&DebugPanel::shared(), &panel);
}

}  // namespace

}  // namespace vorn
