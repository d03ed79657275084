#include "AppTestSupport.h"

#include "engine/Sheet.h"
#include "macro/Script.h"
#include "workbook/WorkbookMgr.h"
#include "window/WorkbookWindow.h"

#include <string>

namespace vorn {

namespace {

class AutoExecuteTest : public AppFixture {
protected:
    // A workbook file whose macro, marked to run on open, enters 42 into A1.
    void saveBookWithAutoMacro(const std::string& path) {
        auto book = WorkbookMgr::initNew("Budget");
        AScript macro;
        macro.setName("Start");
        macro.setText(std::string("A1 := 42"));
        macro.autoExecute = 1;
        Script::of(book->document()).addScript(macro);
        ASSERT_TRUE(book->saveAs(path, false));
    }
    static bool a1Set(WorkbookWindow* window) {
        const ACell* cell = window->mgr().theSheet()->cells.findCell(makeAddress(0, 0));
        return cell && cell->value().type == kValueNumber && cell->value().number == 42;
    }
};

TEST_F(AutoExecuteTest, OpeningAWorkbookWithAnAutoExecuteMacroAsksFirst) {
    struct Case {
        int answer;
        bool runs;
    };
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
        alerts.setAnswer(AlertDefaultReturn);
        window->close();
        settle();
    }
}

}  // namespace

}  // namespace vorn
