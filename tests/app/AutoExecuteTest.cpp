/*
 * Opens a saved workbook that holds a macro marked to run on open, once refusing and once allowing
 * it. Each pass writes its own file, sets the alert's answer beforehand, opens the file and
 * compares the cells with what that answer permits. A key macro is then pressed to show that the
 * first answer still holds. The window is closed at the end of a pass, which the next pass relies
 * on when it expects exactly one open sheet.
 */
#include "AppTestSupport.h"

#include "engine/Sheet.h"
#include "macro/Script.h"
#include "view/SheetView.h"
#include "workbook/WorkbookMgr.h"
#include "window/WorkbookWindow.h"

#include <QTest>

#include <string>
#include <tuple>

namespace vorn {

namespace {

class AutoExecuteTest : public AppFixture {
protected:
    // A workbook file whose macro, marked to run on open, enters 42 into A1,
    // which B1 reads; Control-A adds one to A1.
    void saveBookWithAutoMacro(const std::string& path) {
        auto book = WorkbookMgr::initNew("Budget");
        // With A1 empty this formula gives 1, the value B1 must still show when the macros are
        // refused.
        book->theSheet()->setCellString("=A1+1", makeAddress(0, 1), 1, nullptr, nullptr, 1, 0);
        for (const auto& [name, text, autoExecute] :
             {std::tuple{"Start", "A1 := 42", 1}, std::tuple{"\\a", "A1 := A1 + 1", 0}}) {
            AScript macro;
            macro.setName(name);
            macro.setText(std::string(text));
            macro.autoExecute = autoExecute;
            Script::of(book->document()).addScript(macro);
        }
        ASSERT_TRUE(book->saveAs(path, false));
    }
    static double number(WorkbookWindow* window, std::uint32_t column) {
        // Gives -1 for a missing cell or one without a number, so an untouched A1 reads as -1.
        const ACell* cell = window->mgr().theSheet()->cells.findCell(makeAddress(0, column));
        return cell && cell->value().type == kValueNumber ? cell->value().number : -1;
    }
    static bool a1Set(WorkbookWindow* window) { return number(window, 0) == 42; }
};

TEST_F(AutoExecuteTest, OpeningAWorkbookWithAnAutoExecuteMacroAsksFirst) {
    struct Case {
        int answer;
        bool runs;
    };
    // The default button is No, so the default return is the refusal.
    for (const Case& c : {Case{AlertDefaultReturn, false}, Case{AlertAlternateReturn, true}}) {
        SCOPED_TRACE(c.answer);
        const std::string path = pathIn(c.runs ? "Run.vorn3" : "Budget.vorn3");
        saveBookWithAutoMacro(path);
        alerts.clear();
        alerts.setAnswer(c.answer);
        delegate->openFiles({path});
        settle();
        ASSERT_EQ(delegate->openSheets().size(), 1u);
        WorkbookWindow* window = delegate->openSheets().front();
        ASSERT_EQ(alerts.alerts().size(), 1u);
        EXPECT_EQ(alerts.alerts()[0].message,
                  "Run the macros of '" + std::string(c.runs ? "Run.vorn3" : "Budget.vorn3") + "'?");
        EXPECT_EQ(alerts.alerts()[0].defaultButton, "No");
        EXPECT_EQ(a1Set(window), c.runs);
        // The run ends recalculated and shown; refused, the workbook is as
        // it was read.
        EXPECT_EQ(number(window, 1), c.runs ? 43 : 1);
        // Only the macro's entry changes the workbook; opening it and refusing leaves it
        // unmodified.
        EXPECT_EQ(window->isWindowModified(), c.runs);
        // The answer holds for the workbook's other macros: Control-A (as
        // X11 sends Ctrl+Alt+A) asks nothing more.
        alerts.setAnswer(AlertAlternateReturn);
        window->activateWindow();
        window->sheetView()->setFocus();
        for (const QTest::KeyAction action : {QTest::Press, QTest::Release})
            QTest::sendKeyEvent(action, window->sheetView(), Qt::Key_A, QStringLiteral("\x01"),
                                Qt::ControlModifier | Qt::AltModifier);
        settle();
        // Allowed, the key macro takes A1 from 42 to 43. Refused, it does nothing and A1 still has
        // no number.
        EXPECT_EQ(number(window, 0), c.runs ? 43 : -1);
        // The count is still the one alert from opening, although the answer set before the key
        // press would have allowed the run.
        EXPECT_EQ(alerts.alerts().size(), 1u);
        alerts.setAnswer(AlertDefaultReturn);
        // The allowed run left the workbook changed, so the flag is cleared before closing.
        window->mgr().document().setChanged(false);
        window->close();
        settle();
    }
}

}  // namespace

}  // namespace vorn
