/*
 * Runs macro statements against a sheet and checks what they leave behind: cell inputs, the
 * selection, or globals such as ?r. A test enters its cells, passes the macro to runText, which
 * returns the error code with 0 for success, and reads the result back through input(), global()
 * or script.getVar(). Relative references are resolved from an evaluation cell, which starts at A1
 * on each run and which SETADDRESS moves.
 */
#include "MacroTestSupport.h"

#include "engine/ACell.h"
#include "engine/ReferenceText.h"
#include "formula/FormulaErrorCode.h"
#include "macro/MacroOperands.h"

#include <utility>
#include <vector>

namespace vorn {

namespace {

struct CellCommandsTest : MacroFixture {
    void enter(const std::vector<std::pair<const char*, const char*>>& cells) {
        for (const auto& [where, text] : cells) sheet.setCellString(text, at(where), 1, nullptr, nullptr, 1, 0);
    }
    // Gives the text as entered, so a formula reads back as "=A1+B1" and not as its value; an
    // empty cell gives "".
    std::string input(const char* where) { return sheet.getCellString(at(where)); }
};

TEST_F(CellCommandsTest, RangeCommandsLeaveTheirCellsAndValues) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> start;
        const char* macro;
        int error;
        std::vector<std::pair<const char*, const char*>> inputs;  // "" for no input text
    };
    // Numbers, a formula and a string side by side, so a case can show which kinds its command
    // touches: CLRNUM empties A1 but leaves the formula in A3 and the "x" in B3.
    const std::vector<std::pair<const char*, const char*>> block = {{"A1", "1"}, {"B1", "2"}, {"A2", "3"},
                                                                      {"B2", "4"}, {"A3", "=A1+B1"}, {"B3", "x"}};
    // The formula in A3 tells the commands apart. A copy in D3 still reads "=A1+B1", a move makes
    // it "=D1+E1" because the cells it names moved too, and COPYVAL leaves 1 + 2 as plain "3".
    // PROPER starts a new word after any non-letter, hence "World-2Nd". LET takes its target from
    // a text or from a cell holding one, so the number 3 in A1 is refused.
    const Case cases[] = {
        {"copy fills the source's size", block, "COPY(A1:B3, D1)", 0,
         {{"D1", "1"}, {"E2", "4"}, {"D3", "=A1+B1"}, {"E3", "x"}, {"F1", ""}, {"D4", ""}, {"A1", "1"}}},
        {"move", block, "MOVE(A1:B3, D1)", 0, {{"D1", "1"}, {"D3", "=D1+E1"}, {"A1", ""}, {"B3", ""}}},
        {"copy values", block, "COPYVAL(A1:B3, D1)", 0, {{"D3", "3"}, {"E3", "x"}}},
        {"transpose copies nothing", block, "TRANSPOSE(A1:B3, D1)", 0, {{"D1", ""}, {"F2", ""}}},
        {"copy of a number", block, "COPY(1, D1)", kErrGeneral, {{"D1", ""}}},
        {"clear", block, "CLEAR(A1:B2)", 0, {{"A1", ""}, {"B2", ""}, {"A3", "=A1+B1"}}},
        {"clear numbers", block, "CLRNUM(A1:B3)", 0, {{"A1", ""}, {"B3", "x"}, {"A3", "=A1+B1"}}},
        {"clear strings", block, "CLRSTR(A1:B3)", 0, {{"A1", "1"}, {"B3", ""}}},
        {"formulas to values", block, "FORMTOVAL(A3)", 0, {{"A3", "3"}}},
        {"upper case", {{"A1", "hello wORLD"}}, "UPPER(A1)", 0, {{"A1", "HELLO WORLD"}}},
        {"title case", {{"A1", "hELLO wORLD-2nd"}}, "PROPER(A1:A2)", 0, {{"A1", "Hello World-2Nd"}}},
        {"case leaves formulas", {{"A1", "=\"ab\""}}, "UPPER(A1)", 0, {{"A1", "=\"ab\""}}},
        {"let to an address", {}, "LET(\"C2\", 5)", 0, {{"C2", "5"}}},
        {"let through a cell naming an address", {{"A1", "C3"}}, "LET(A1, \"t\")", 0, {{"C3", "t"}}},
        {"let through a number cell", {{"A1", "3"}}, "LET(A1, 1)", kErrGeneral, {}},
        {"let to a missing label", {}, "LET(\"nolabel\", 1)", kErrLabel, {}},
        {"assignment to a cell", {}, "B5 := 7", 0, {{"B5", "7"}}},
        {"set input is typed", {}, "SETINPUT(C1, \"=2*3\")", 0, {{"C1", "=2*3"}}},
        {"set input of a number", {}, "SETINPUT(C1, 4)", kErrGeneral, {{"C1", ""}}},
        {"freeze", {{"A1", "=1+1"}}, "B1 := FREEZE(A1)", 0, {{"B1", "2"}}},
        {"get input of a formula", {{"A1", "=1+2"}}, "B1 := GETINPUT(A1)", 0, {{"B1", "=1+2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one sheet; without this, cells left by the case before would break the
        // "" expectations.
        sheet.clearRange(makeAddress(0, 0), makeAddress(20, 20), 0);
        enter(c.start);
        EXPECT_EQ(runText(c.macro), c.error);
        // Checked after refused commands too: an error must leave the target as it was.
        for (const auto& [where, text] : c.inputs) {
            SCOPED_TRACE(where);
            EXPECT_EQ(input(where), text);
        }
    }
}

TEST_F(CellCommandsTest, CopyAcrossSheetsIsRefused) {
    Sheet other;
    RecordingCellsInterface otherBridge;
    other.init();
    other.setOwningBook(nullptr, &otherBridge);
    other.setSheetKey(2);
    sheet.setSheetKey(1);
    otherBridge.key = 2;
    bridge.key = 1;
    // Both bridges get the same tables, so either sheet can find the other by name or key. The
    // cast gives the two list elements one pointer type, without which the list's type can't be
    // deduced.
    for (RecordingCellsInterface* b : {static_cast<RecordingCellsInterface*>(&bridge), &otherBridge}) {
        b->sheetsByName = {{"One", &sheet}, {"Two", &other}};
        b->sheetsByKey = {{1, &sheet}, {2, &other}};
        b->storesByKey = {{1, &sheet.cells}, {2, &other.cells}};
        b->namesByKey = {{1, "One"}, {2, "Two"}};
    }
    other.setCellString("9", at("A1"), 1, nullptr, nullptr, 1, 0);
    EXPECT_EQ(runText("COPY(\"Two\"!A1:A2, D1)"), kErrGeneral);
    EXPECT_EQ(sheet.cells.findCell(at("D1")), nullptr);
    // Reading from the other sheet works, so the refusal above is not a failed lookup of "Two".
    EXPECT_EQ(runText("?r := GETINPUT(\"Two\"!A1)"), 0);
    EXPECT_STREQ(script.getVar("?r")->string, "9");
    other.free();
}

TEST_F(CellCommandsTest, GetInputOfAnEmptyPositionIsTheEmptyValue) {
    ASSERT_EQ(runText("?r := GETINPUT(Q9)"), 0);
    EXPECT_TRUE(script.getVar("?r")->isEmpty());
    // The same function works in a cell formula.
    enter({{"A1", "abc"}, {"B1", "=GETINPUT(A1)"}});
    EXPECT_STREQ(sheet.cells.findCell(at("B1"))->getValueString(), "abc");
}

TEST_F(CellCommandsTest, SelectionCommandsSetTheMacroSheetsRangeAndCell) {
    ASSERT_EQ(runText("SELECT(B2:C4, C3)"), 0);
    EXPECT_EQ(sheet.rangeStart, at("B2"));
    EXPECT_EQ(sheet.rangeEnd, at("C4"));
    EXPECT_EQ(sheet.currentCell, at("C3"));
    // A cell outside the range leaves the selection alone.
    EXPECT_EQ(runText("SELECT(A1:A2, C3)"), kErrGeneral);
    EXPECT_EQ(sheet.rangeStart, at("B2"));
    // Used as a function, the command returns 0 on success; its argument becomes the current cell,
    // while the range starts at A1.
    ASSERT_EQ(runText("?r := SELECTALL(B2)"), 0);
    EXPECT_EQ(global("?r"), 0);
    EXPECT_EQ(sheet.currentCell, at("B2"));
    EXPECT_EQ(sheet.rangeStart, at("A1"));
    // With no second argument the current cell becomes the range's first corner, D5.
    ASSERT_EQ(runText("SELECT(D5:E6)\n?r := CURRENTRANGE\n?c := CURRENTCELL"), 0);
    const StackValue* r = script.getVar("?r");
    ASSERT_EQ(r->type, kValueRange);
    EXPECT_EQ(plainAddress(r->c1), at("D5"));
    EXPECT_EQ(plainAddress(r->c2), at("E6"));
    EXPECT_EQ(plainAddress(script.getVar("?c")->c1), at("D5"));
}

TEST_F(CellCommandsTest, SetAddressTakesOnlyAReference) {
    ASSERT_EQ(runText("?r := SETADDRESS(B2:C3)"), 0);
    EXPECT_EQ(script.getVar("?r")->type, kValueRange);
    EXPECT_EQ(runText("SETADDRESS(5)"), kErrGeneral);
}

// A relative reference keeps its distance from A1: with the evaluation cell at B5, A1 reads B5 and
// gives 7, while $A$1 still gives 1.
TEST_F(CellCommandsTest, RelativeReferencesFollowTheEvaluationCell) {
    enter({{"A1", "1"}, {"B5", "7"}, {"C3", "5"}});
    // In later statements A1 stands for B5; $A$1 stays, and so does a
    // target written as text.
    ASSERT_EQ(runText("SETADDRESS(B5)\nA6 := A1+0\n?r := $A$1+0"), 0);
    EXPECT_EQ(input("A6"), "7");
    EXPECT_EQ(global("?r"), 1);
    // The rest of the statement that moves it.
    ASSERT_EQ(runText("?r := FREEZE(SETADDRESS(C3)) * 0 + A1"), 0);
    EXPECT_EQ(global("?r"), 5);
    // Every run starts again at A1, and the statements stay as compiled.
    add("M", "?r := A1 + 0\nSETADDRESS(B2)\n?s := A1 + 0");
    // The first pass ends with the evaluation cell at B2. If that carried over, or had been
    // written into the compiled statements, the second pass would read the empty B2 and ?r would
    // be 0.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(run("M"));
        EXPECT_EQ(global("?r"), 1);
        EXPECT_EQ(global("?s"), 0);  // B2 is empty
    }
}

// The global holds the reference, not the value it had: after A1 changes from 1 to 5 the sum is 6,
// where a stored value would give 2.
TEST_F(CellCommandsTest, LetKeepsAReferenceInAGlobal) {
    enter({{"A1", "1"}});
    ASSERT_EQ(runText("LET(\"?g\", A1)"), 0);
    enter({{"A1", "5"}});
    ASSERT_EQ(runText("?r := ?g + 1"), 0);
    EXPECT_EQ(global("?r"), 6);
}

}  // namespace

}  // namespace vorn
