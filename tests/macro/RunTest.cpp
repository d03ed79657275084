/*
 * Runs short macro texts through the fixture and checks the variables they leave or the error they
 * end with. A test adds named macros, runs one by name, then reads globals through global(), or
 * the code, offset and macro name from error. Control flow, the reach of locals and globals, the
 * limit on nested gosubs, gotos between macros and stop requests each have a test.
 */
#include "MacroTestSupport.h"

#include "formula/FormulaErrorCode.h"

namespace vorn {

namespace {

using RunTest = MacroFixture;

// The cases run on one script, so each text sets ?r itself. In the case with :sub, ?r goes 1, 2,
// 20 and the first return ends the macro; without it the run would fall into :sub again and give
// 21. A gosub to a name that is no label in the text runs the macro of that name, as Helper turns
// 4 into 5.
TEST_F(RunTest, StatementsRunWithTheirControlFlowAndVariables) {
    struct Case {
        const char* text;
        double result;  // of ?r
    };
    const Case cases[] = {
        {"?r := 1\nif 0\n?r := 2\n?r := ?r + 10", 11},
        {"if 0\n?r := 1\nelse\n?r := 2", 2},
        {"if 1\nbegin\n?r := 1\n?r := ?r + 1\nend\nelse\nbegin\n?r := 10\nend", 2},
        {"?i := 0\nwhile ?i < 5\n?i := ?i + 1\n?r := ?i", 5},
        {"?r := 10\ngoto \"skip\"\n?r := 1\n:skip\n?r := ?r + 2", 12},
        {"?r := 1\ngosub \"sub\"\n?r := ?r * 10\nreturn\n:sub\n?r := ?r + 1\nreturn", 20},
        {"$x := 3\n?r := $x * 2", 6},
        {"LET(\"?r\", 7)", 7},
        {"?r := 4\ngosub \"Helper\"", 5},
        {"?r := 1\nif 0", 1},
        // The empty value of an empty cell is no error.
        {"?r := 3\nZ99", 3},
        {"?R := 8\n?r := ?r + ?R", 16},
        {"?r := SCRIPTERROR + WRAPALIGN + topTitleGraphItem", -3},
        {"?r := BOTTOMVORNLEGEND * 10 + HILOCLOSEGRAPH", 49},
    };
    add("Helper", "?r := ?r + 1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        add("Main", c.text);
        EXPECT_TRUE(run("Main")) << error.code << " at " << error.offset;
        EXPECT_EQ(global("?r"), c.result);
    }
}

TEST_F(RunTest, LocalsLastOneRunGlobalsStay) {
    add("Set", "$x := 5\n?g := 2");
    add("Get", "?r := $x\n?s := ?g");
    ASSERT_TRUE(run("Set"));
    ASSERT_TRUE(run("Get"));
    EXPECT_TRUE(script.getVar("?r")->isEmpty());
    EXPECT_EQ(global("?s"), 2);
}

TEST_F(RunTest, TheFirstErrorIsReportedWithItsMacroAndLine) {
    struct Case {
        const char* name;
        std::string text;
        int code;
        // Where the failing statement starts in the macro's text, not the failing character: 2 for
        // a second line after "1".
        int offset;
        // For a goto without a target this is the name looked for, not the macro that jumps.
        const char* script;
    };
    const Case cases[] = {
        {"Jump", "1\ngoto \"nowhere\"", kErrScript, 2, "nowhere"},
        {"Bad", "1\n1+", kErrSyntax, 2, "Bad"},
        {"Nul", std::string("1\n2\0003", 5), kErrSyntax, 2, "Nul"},
        {"Div", "1\n?r := 1/0", kErrDivideByZero, 2, "Div"},
        {"Count", "SETCOLOR(A1)", kErrFormula, 0, "Count"},
        {"Sort", "SORT(A1, 1, 2, 3, 4, 5)", kErrFormula, 0, "Sort"},
        {"NoChart", "GETGRAPHX(\"c\")", kErrGeneral, 0, "NoChart"},
        {"NoText", "goto 5", kErrGeneral, 0, "NoText"},
        {"Missing", "", kErrScript, 0, "Absent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        add(c.name, c.text);
        const char* started = std::string(c.name) == "Missing" ? "Absent" : c.name;
        EXPECT_FALSE(run(started));
        EXPECT_EQ(error.code, c.code);
        EXPECT_EQ(error.offset, c.offset);
        EXPECT_EQ(error.script, c.script);
    }
}

TEST_F(RunTest, TheFiftySecondGosubFails) {
    add("Start", "?n := 0\ngosub \"R\"");
    add("R", "?n := ?n + 1\ngosub \"R\"");
    EXPECT_FALSE(run("Start"));
    EXPECT_EQ(error.code, kErrGeneral);
    EXPECT_EQ(error.script, "R");
    // The first line of R has 12 characters and a newline, so its gosub starts at 13.
    EXPECT_EQ(error.offset, 13);
    // The first gosub is Start's; R made the other fifty before failing.
    EXPECT_EQ(global("?n"), 51);
    EXPECT_EQ(gosubDepth, 0);
    EXPECT_EQ(currentScript, nullptr);
}

TEST_F(RunTest, MacrosPassingControlByGotoDoNotNest) {
    // Each goto into the other macro would otherwise be one more level of
    // calls: this many would overflow the stack.
    add("A", "?n := ?n + 1\nif ?n < 50000\ngoto \"B\"");
    add("B", "goto \"A\"");
    ASSERT_TRUE(run("A")) << error.code;
    // A no longer jumps once ?n is 50000, after 49999 passes through B.
    EXPECT_EQ(global("?n"), 50000);
}

TEST_F(RunTest, AStopRequestEndsEvenALoopOfGotosAlone) {
    struct Case {
        const char* a;
        const char* b;
    };
    // Neither loop has an expression statement to stop before.
    for (const Case& c : {Case{"goto \"B\"", "goto \"A\""}, Case{":top\ngoto \"top\"", "1"}}) {
        SCOPED_TRACE(c.a);
        add("A", c.a);
        add("B", c.b);
        bridge.asked = 0;
        // The bridge says yes once it has been asked more often than this, so question 10001 ends
        // the loop.
        bridge.after = 10000;
        EXPECT_FALSE(run("A"));
        EXPECT_EQ(error.code, kErrBreak);
        EXPECT_STREQ(errorString(error.code), "!BREAK");
        EXPECT_EQ(bridge.asked, 10001);
    }
}

}  // namespace

}  // namespace vorn
