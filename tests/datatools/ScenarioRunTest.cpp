// Running what-if scenarios: the tables they fill and the inputs they give
// back.
#include "tests/datatools/DataToolsFixture.h"

#include "datatools/AScenario.h"
#include "datatools/WorkbookMgrWorkbookScenarios.h"

namespace vorn {

namespace {

class ScenarioRunTest : public DataToolsFixture {
protected:
    // Stores a scenario on the first sheet without running it. A null in2 is turned into an empty
    // text, so a scenario made here has input 2 set, which a one-input run needs.
    void define(const std::string& name, const std::string& in1, const std::string* in2, const std::string& table) {
        AScenario s;
        s.theSheet = &sheet();
        s.setName(name);
        s.setInput1(in1);
        // As the inspector gives it: an empty field is a label of no name.
        s.setInput2(in2 ? *in2 : std::string());
        s.setTable(table);
        addScenario(*book, s);
    }
    // Joins the shown texts of one row's named columns with "|": row("2", {"E", "F"}) reads E2 and
    // F2.
    std::string row(const std::string& r, std::initializer_list<const char*> cols) {
        std::string out;
        for (const char* c : cols) out += (out.empty() ? "" : "|") + shown(c + r);
        return out;
    }
};

// Column D holds the values, and row 1 the formulas, beside an empty corner. Each value goes into
// B1 and the formulas' results into its row: with 2 from D3, E1 gives 20 and F1 gives 2 + 20, so
// row 3 reads 20|22.
TEST_F(ScenarioRunTest, OneInputFillsEachValuesRowAndGivesTheInputBack) {
    put("B1", "5");
    put("E1", "=B1*10");
    put("F1", "=B1+E1");
    put("D2", "1");
    put("D3", "2");
    put("D4", "3");
    put("H1", "=B1+1");  // a dependant outside the table
    define("t", "B1", nullptr, "D1:F4");
    runScenario(*book, "t");
    EXPECT_EQ(row("2", {"E", "F"}), "10|11");
    EXPECT_EQ(row("3", {"E", "F"}), "20|22");
    EXPECT_EQ(row("4", {"E", "F"}), "30|33");
    EXPECT_EQ(shown("B1"), "5");
    // The formula row shows the input given back.
    EXPECT_EQ(row("1", {"E", "F"}), "50|55");
    // The table body gets plain results; a formula copied there would go on changing with B1 after
    // the run.
    EXPECT_FALSE(sheet().cells.findCell(at("E2"))->hasFormula());
}

// With two inputs the formula sits in the corner D1, the values of one input run down column D and
// those of the other along row 1. F3 is the crossing of 2 and 20, hence 40.
TEST_F(ScenarioRunTest, TwoInputsFillEveryCrossing) {
    put("B1", "1");
    put("B2", "1");
    put("D1", "=B1*B2");
    for (const auto& [cell, value] : std::vector<std::pair<const char*, const char*>>{
             {"D2", "1"}, {"D3", "2"}, {"D4", "3"}, {"E1", "10"}, {"F1", "20"}, {"G1", "30"}})
        put(cell, value);
    const std::string in2 = "B2";
    define("t", "B1", &in2, "D1:G4");
    runScenario(*book, "t");
    EXPECT_EQ(row("2", {"E", "F", "G"}), "10|20|30");
    EXPECT_EQ(row("3", {"E", "F", "G"}), "20|40|60");
    EXPECT_EQ(row("4", {"E", "F", "G"}), "30|60|90");
    // Three texts of "1" in a row: both inputs are back at 1, and the corner formula has been
    // recalculated from them.
    EXPECT_EQ(shown("B1") + shown("B2") + shown("D1"), "111");
}

// The corner E1 reads only B1, which takes the values down column E. F1 supplies the value for C1,
// a cell that has to be made for the run and taken away afterwards.
TEST_F(ScenarioRunTest, InputsComeBackWithTheirFormulasAndMissingOnesGo) {
    put("A1", "4");
    put("B1", "=A1+1");  // input 1 holds a formula
    put("E1", "=B1*2");
    put("F1", "=C1");     // input 2 (C1) does not exist
    put("E2", "7");
    put("E3", "8");
    const std::string in2 = "C1";
    define("t", "B1", &in2, "E1:F3");
    runScenario(*book, "t");
    EXPECT_EQ(inputOf(sheet(), "B1"), "=A1+1");
    EXPECT_TRUE(sheet().cells.findCell(at("B1"))->hasFormula());
    // A null result means the cell itself is gone; an emptied cell left behind would fail here.
    EXPECT_EQ(sheet().cells.findCell(at("C1")), nullptr);
    EXPECT_EQ(shown("E1"), "10");
    // 7 and 8 from column E go through B1 into =B1*2, giving 14 and 16. This also fixes which
    // input takes the column: had 7 gone into C1, F2 would not be 14.
    EXPECT_EQ(shown("F2") + "|" + shown("F3"), "14|16");
    // The formula still follows its input after the run.
    put("A1", "9");
    book->doRecalc();
    EXPECT_EQ(shown("B1"), "10");
}

// The values in column D reach B1 unchanged in kind: an empty one makes =B1 show empty, a text
// comes out as text, and the error makes ISERR give 1. The 2 in D5 shows that an error in one row
// does not carry over to the next.
TEST_F(ScenarioRunTest, EmptyTextAndErrorValuesPassThroughAsTheyAre) {
    put("B1", "5");
    put("E1", "=B1");
    put("F1", "=ISERR(B1)");
    // D2 is empty, D3 text, D4 an error.
    put("D3", "words");
    put("D4", "=1/0");
    put("D5", "2");
    define("t", "B1", nullptr, "D1:F5");
    runScenario(*book, "t");
    EXPECT_EQ(shown("E2"), "(empty)");
    EXPECT_EQ(shown("E3"), "words");
    EXPECT_EQ(shown("F4"), "1");
    EXPECT_EQ(shown("E5"), "2");
    EXPECT_EQ(shown("B1"), "5");
}

TEST_F(ScenarioRunTest, ShapesAndRangesThatEndTheRunAtOnce) {
    struct Case {
        const char* what;
        const char* in1;
        const char* in2;  // null: never set
        const char* table;
        // Tells whether the run gets as far as E2. If it does, the 1 in D2 goes through =B1*10 and
        // replaces "old" with 10.
        bool writes;
    };
    const std::vector<Case> cases = {
        {"a one-row table", "B1", "", "D1:F1", false},
        {"a one-column table", "B1", "", "D1:D4", false},
        {"input 2 never set", "B1", nullptr, "D1:F4", false},
        {"an input label that does not exist", "nowhere", "", "D1:F4", false},
        {"a table label that does not exist", "B1", "", "nowhere", false},
        {"input 2 a label that does not exist: one input", "B1", "nowhere", "D1:F4", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh workbook, so no scenario or table result of the case before can
        // hide a failure. The sheet() calls below then mean the new workbook's sheet.
        book = WorkbookMgr::initNew("Book");
        put("B1", "5");
        put("E1", "=B1*10");
        put("D2", "1");
        put("E2", "old");
        AScenario s;
        s.theSheet = &sheet();
        s.setName("t");
        s.setInput1(c.in1);
        // Never setting input 2 differs from setting it to an empty text: the first ends the run
        // at once, the second means a run with one input.
        if (c.in2) s.setInput2(c.in2);
        s.setTable(c.table);
        addScenario(*book, s);
        runScenario(*book, "t");
        EXPECT_EQ(shown("E2"), c.writes ? "10" : "old");
        // This is 5 followed by 50: whether the run wrote or not, the input and its formula must
        // stand as before.
        EXPECT_EQ(shown("B1") + shown("E1"), "550");
    }
    // An unknown name has to be passed over quietly; an exception here would fail the test.
    runScenario(*book, "no such scenario");
}

// Both sheets have a B1. The scenario's input is the one on its own sheet, while the table and its
// formula row lie on Model; looking the input up on the table's sheet would overwrite the formula
// in Model's B1.
TEST_F(ScenarioRunTest, TheTableOnAnotherSheetReadsItsOwnSheetAndSetsTheInputOnItsOwn) {
    Sheet& model = addSheetNamed("Model");
    put("B1", "5");
    put(model, "A1", "=\"Sheet 1\"!B1*3");
    put(model, "A2", "1");
    put(model, "A3", "2");
    AScenario s;
    s.theSheet = &sheet();
    s.setName("t");
    s.setInput1("B1");
    s.setInput2("");
    s.setTable("\"Model\"!A1:B3");
    addScenario(*book, s);
    // The formula row is B1 of Model: it reads the other sheet's input.
    put(model, "B1", "=A1+1");
    runScenario(*book, "t");
    // With 1 as input, Model's A1 is 3 and its B1 is 4; with 2 they are 6 and 7.
    EXPECT_EQ(shown(model, "B2"), "4");
    EXPECT_EQ(shown(model, "B3"), "7");
    EXPECT_EQ(shown("B1"), "5");
}

// The name is the key of an entry: adding under a name already present replaces the ranges and
// does not append a second entry.
TEST_F(ScenarioRunTest, AddingTwiceUnderOneNameKeepsOneEntryWithTheSecondRanges) {
    AScenario s;
    s.theSheet = &sheet();
    s.setName("t");
    s.setInput1("B1");
    s.setTable("D1:F4");
    addScenario(*book, s);
    s.setTable("D1:G9");
    addScenario(*book, s);
    EXPECT_EQ(numScenarios(*book), 1);
    ASSERT_NE(nameOfScenario(*book, 0), nullptr);
    EXPECT_EQ(*nameOfScenario(*book, 0), "t");
    // An index just past the last entry gives null, so a caller can walk the names until it meets
    // one.
    EXPECT_EQ(nameOfScenario(*book, 1), nullptr);
    // The range was set as D1:G9 but reads back with its sheet's name in front, which ties it to
    // that sheet.
    EXPECT_EQ(findScenario(*book, "t")->getTable(), "\"Sheet 1\"!D1:G9");
    // The entry is found by the old name and takes the name of the scenario passed in, so an
    // update also serves as a rename.
    updateScenario(*book, "t", [&] {
        AScenario renamed;
        renamed.copy(s);
        renamed.setName("u");
        return renamed;
    }());
    EXPECT_EQ(findScenario(*book, "t"), nullptr);
    EXPECT_NE(findScenario(*book, "u"), nullptr);
    deleteScenario(*book, "u");
    // Deleting a name that is already gone must do nothing.
    deleteScenario(*book, "u");
    EXPECT_EQ(numScenarios(*book), 0);
}

}  // namespace

}  // namespace vorn
