// The undoable extract and scenario commands, and the macro command that
// runs a scenario.
#include "tests/datatools/DataToolsFixture.h"

#include "datatools/AScenario.h"
#include "datatools/DataToolCommands.h"
#include "datatools/WorkbookMgrDoesExtracts.h"
#include "datatools/WorkbookMgrWorkbookScenarios.h"
#include "macro/AScript.h"
#include "macro/Script.h"
#include "tests/workbook/SelectionListener.h"
#include "workbook/WorkbookListener.h"

namespace vorn {

namespace {

// Attaches a listener that supplies and receives the selection. It is detached in the destructor
// because the listener member is destroyed before the base fixture that holds the book.
class DataToolCommandsTest : public DataToolsFixture {
protected:
    SelectionListener listener;
    DataToolCommandsTest() { book->setListener(&listener); }
    ~DataToolCommandsTest() override { book->setListener(nullptr); }

    // A table with one input: the values in D2 and D3 take the place of B1 in turn, and E1's
    // formula gives 1*10 = 10 for E2 and 2*10 = 20 for E3. E2 starts as "old" and E3 empty, so
    // undo has both a text and a blank to restore.
    void oneInputScenario() {
        put("B1", "5");
        put("E1", "=B1*10");
        put("D2", "1");
        put("D3", "2");
        put("E2", "old");
        AScenario s;
        s.theSheet = &sheet();
        s.setName("t");
        s.setInput1("B1");
        s.setInput2("");
        s.setTable("D1:E3");
        addScenario(*book, s);
    }
};

// The criteria under "Name" match only Bob, who lands in E1; the leftover "older" in E3 is
// cleared.
TEST_F(DataToolCommandsTest, UndoOfAnExtractRestoresTheDestinationAndTheSelection) {
    put("A1", "Name");
    put("A2", "Ann");
    put("A3", "Bob");
    put("C1", "Name");
    put("C2", "Bob");
    put("E1", "old");
    put("E3", "older");
    addExtractNamed(*book, "x", "A1:A3", "C1:C2", "E1:E3", 1);
    listener.selStart = at("B7");
    listener.selEnd = at("B9");
    extract(*book, "x");
    EXPECT_EQ(shown("E1") + "|" + shown("E3"), "Bob|");
    EXPECT_EQ(book->undoMgr().undoName(), "Undo Extract");
    // Moved away first, so the later checks prove that undo brings back B7:B9.
    listener.selStart = listener.selEnd = at("A1");
    book->undoMgr().undo();
    EXPECT_EQ(shown("E1") + "|" + shown("E3"), "old|older");
    EXPECT_EQ(listener.selStart, at("B7"));
    EXPECT_EQ(listener.selEnd, at("B9"));
    EXPECT_EQ(book->undoMgr().redoName(), "Redo Extract");
    book->undoMgr().redo();
    EXPECT_EQ(shown("E1"), "Bob");
}

// A bad destination and an unknown name both end quietly, with no undo entry and no alert.
TEST_F(DataToolCommandsTest, AnExtractWhoseDestinationIsNoReferenceIsNotRun) {
    put("A1", "Name");
    put("A2", "Ann");
    put("C1", "Name");
    addExtractNamed(*book, "x", "A1:A2", "C1:C2", "somewhere", 1);
    extract(*book, "x");
    extract(*book, "no such extract");
    EXPECT_EQ(book->undoMgr().numberOfUndos(), 0u);
    EXPECT_TRUE(alerts.alerts.empty());
}

TEST_F(DataToolCommandsTest, UndoOfAScenarioRestoresTheTableAndTheSelection) {
    oneInputScenario();
    listener.selStart = listener.selEnd = at("C5");
    doScenario(*book, "t");
    EXPECT_EQ(shown("E2") + "|" + shown("E3"), "10|20");
    EXPECT_EQ(book->undoMgr().undoName(), "Undo Scenario");
    listener.selStart = listener.selEnd = at("A1");
    book->undoMgr().undo();
    EXPECT_EQ(shown("E2") + "|" + shown("E3"), "old|");
    EXPECT_EQ(listener.selStart, at("C5"));
    doScenario(*book, "no such scenario");
    // The undo above emptied the stack, and the unknown name must not add to it.
    EXPECT_EQ(book->undoMgr().numberOfUndos(), 0u);
}

TEST_F(DataToolCommandsTest, TheMacroCommandRunsAScenarioOfItsWorkbook) {
    oneInputScenario();
    AScript macro;
    macro.setName("Main");
    macro.setText("SCENARIO(\"t\")");
    Script::of(book->document()).addScript(macro);
    ASSERT_TRUE(sheet().runScript("Main", 1));
    EXPECT_EQ(shown("E3"), "20");
    // The run puts 1 and 2 through B1, which must hold its own 5 again afterwards.
    EXPECT_EQ(shown("B1"), "5");
}

}  // namespace

}  // namespace vorn
