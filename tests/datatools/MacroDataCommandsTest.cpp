// The macro commands that run a workbook's queries and scenarios: QUERY(
// fills the query's range from the database, SCENARIO( fills its table, and
// a name that names nothing changes nothing.
#include "tests/datatools/DataToolsFixture.h"
#include "tests/datatools/QueryTestSupport.h"

#include "datatools/AScenario.h"
#include "datatools/WorkbookMgrWorkbookScenarios.h"
#include "macro/AScript.h"
#include "macro/MacroLanguage.h"
#include "macro/Script.h"
#include "tests/common/LayerGuard.h"

namespace vorn {

namespace {

// Runs the text as the workbook's macro "Main" on its current sheet; the
// value the last statement left in ?r.
double runMacro(WorkbookMgr& book, const std::string& text) {
    AScript macro;
    macro.setName("Main");
    macro.setText("?r := " + text);
    Script& script = Script::of(book.document());
    script.addScript(macro);
    EXPECT_TRUE(book.theSheet()->runScript("Main", 1)) << text;
    return script.getVar("?r")->number;
}

class MacroQueryTest : public QueryTest {
    LayerGuard<installMacro, uninstallMacro> macro_;
};

TEST_F(MacroQueryTest, QueryFillsItsRangeFromTheDatabase) {
    const std::string model = makeShop();
    addQuery("Count", 2, model, "B1:B1", "SELECT count(*) FROM item");
    EXPECT_EQ(runMacro(*book, "QUERY(\"Count\")"), 0);
    EXPECT_EQ(block(0, 1, 0, 1), std::vector<std::string>{"n:5"});
    // A name no query has: nothing changes, 0 all the same.
    EXPECT_EQ(runMacro(*book, "QUERY(\"Nothing\")"), 0);
    EXPECT_EQ(block(0, 0, 1, 2), (std::vector<std::string>{"- n:5 -", "- - -"}));
    EXPECT_TRUE(alerts.empty()) << alerts.front();
}

class MacroScenarioTest : public DataToolsFixture {};

TEST_F(MacroScenarioTest, ScenarioFillsItsTable) {
    put("B1", "5");
    put("E1", "=B1*10");
    put("D2", "1");
    put("D3", "2");
    AScenario s;
    s.theSheet = &sheet();
    s.setName("t");
    s.setInput1("B1");
    s.setInput2("");
    s.setTable("D1:E3");
    addScenario(*book, s);
    EXPECT_EQ(runMacro(*book, "SCENARIO(\"t\")"), 0);
    EXPECT_EQ(shown("E2") + "|" + shown("E3") + "|" + shown("B1"), "10|20|5");
    put("E2", "kept");
    EXPECT_EQ(runMacro(*book, "SCENARIO(\"no such scenario\")"), 0);
    EXPECT_EQ(shown("E2"), "kept");
}

}  // namespace

}  // namespace vorn
