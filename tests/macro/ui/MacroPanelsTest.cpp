/*
 * Runs ALERT, PROMPT and MENU with the real panel manager in place and checks the value each one
 * pushes. Alerts are answered by a test responder. The prompt and menu dialogs are modal and block
 * the macro, so a WhenShown object has to be set up before the macro runs; its timer then fires
 * inside the dialog's own event loop and plays the user.
 */
#include "tests/macro/MacroTestSupport.h"

#include "engine/ReferenceText.h"
#include "macro/ui/MacroMenuDialog.h"
#include "macro/ui/MacroPromptDialog.h"
#include "macro/ui/PanelAlertManager.h"
#include "platform/kit/TestAlertResponder.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <string>

namespace vorn {

namespace {

// Does the user's part in the next modal dialog of the type: once it is
// shown, the action gets it and then it is accepted.
template <class Dialog>
class WhenShown : public QObject {
public:
    // Looks every 5 ms for an active modal dialog of the wanted type and keeps waiting while there
    // is none or it is of another type. The object has to live until the dialog has closed.
    explicit WhenShown(std::function<void(Dialog&)> action) : action_(std::move(action)) {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            // Stopped before the action, so that an event loop run by the action cannot start it a
            // second time.
            timer_.stop();
            action_(*dialog);
            // Ends the modal loop; without it the macro would wait for ever.
            dialog->accept();
        });
        timer_.start(5);
    }

private:
    std::function<void(Dialog&)> action_;
    QTimer timer_;
};

// The manager is set globally, so the destructor takes it out before the panels member is
// destroyed.
struct MacroPanelsTest : MacroFixture {
    PanelAlertManager panels;
    MacroPanelsTest() { setAlertManager(&panels); }
    ~MacroPanelsTest() override { setAlertManager(nullptr); }
    void enter(int row, int col, const char* text) {
        sheet.setCellString(text, makeAddress(row, col), 1, nullptr, nullptr, 1, 0);
    }
    // Runs the statement as a macro that stores its value in ?r. The value belongs to the script,
    // so a test reads it before the next run changes ?r.
    const StackValue* result(const std::string& statement) {
        add("M", "?r := " + statement);
        EXPECT_TRUE(run("M")) << error.code;
        return script.getVar("?r");
    }
};

TEST_F(MacroPanelsTest, AlertShowsAPanelAndPushesTheButton) {
    TestAlertResponder responder(AlertAlternateReturn);
    EXPECT_EQ(result("ALERT(\"Title\", \"Go on?\", \"Yes\", \"No\")")->number, AlertAlternateReturn);
    // One alert, so the command asked once and did not repeat the question.
    ASSERT_EQ(responder.alerts().size(), 1u);
    EXPECT_EQ(responder.alerts()[0].title, "Title");
    EXPECT_EQ(responder.alerts()[0].message, "Go on?");
    responder.setAnswer(AlertDefaultReturn);
    EXPECT_EQ(result("ALERT(\"Title\", \"Go on?\")")->number, 1);
    // The third button's answer is no button number of the command.
    responder.setAnswer(AlertOtherReturn);
    EXPECT_EQ(result("ALERT(\"T\", \"M\", \"A\", \"B\", \"C\")")->number, -1);
}

TEST_F(MacroPanelsTest, PromptPushesTheTypedText) {
    WhenShown<MacroPromptDialog> user([](MacroPromptDialog& d) { d.field()->setText("Grace"); });
    const StackValue* typed = result("PROMPT(\"Your name?\")");
    ASSERT_EQ(typed->type, kValueString);
    EXPECT_STREQ(typed->string, "Grace");
}

TEST_F(MacroPanelsTest, MenuPushesTheChosenItemsValue) {
    const char* cells[3][2] = {{"Open", "Save"}, {"opens a file", "saves it"}, {"did open", "did save"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) enter(r, c, cells[r][c]);
    WhenShown<MacroMenuDialog> user([](MacroMenuDialog& d) {
        // A failed ASSERT leaves just this lambda. WhenShown still accepts the dialog, so the test
        // ends instead of hanging.
        ASSERT_EQ(d.list()->topLevelItemCount(), 2);
        EXPECT_EQ(d.list()->topLevelItem(0)->text(1).toStdString(), "opens a file");
        // Picks the second column of the range, whose third row, B3, holds the text pushed below.
        d.list()->setCurrentItem(d.list()->topLevelItem(1));
    });
    const StackValue* chosen = result("MENU(A1:B3)");
    ASSERT_EQ(chosen->type, kValueString);
    EXPECT_STREQ(chosen->string, "did save");
}

}  // namespace

}  // namespace vorn
