// The macro commands that print through the window's print command: which
// report or range reaches the print hook.
#include "MacroTestSupport.h"

#include "formula/FormulaErrorCode.h"

#include <string>
#include <vector>

namespace vorn {

namespace {

struct WorkbookCommandsTest : MacroFixture {
    // Keeps the notices that begin with "print", in their order, so that other notices of a
    // command do not disturb the comparison.
    std::vector<std::string> printed() const {
        std::vector<std::string> out;
        for (const std::string& n : bridge.notices)
            if (n.rfind("print", 0) == 0) out.push_back(n);
        return out;
    }
};

// A range is printed with its corners put in order, so B7:A2 arrives as A2 B7. A text, given
// directly or through a cell such as D1, names a report. A number is refused either way, and
// PRINT(1/0) gives the general error rather than the division's own code.
TEST_F(WorkbookCommandsTest, ReportAndPrintReachThePrintHook) {
    sheet.cells.newCell(at("D1"))->setString("Monthly");
    sheet.cells.newCell(at("D2"))->setNumber(4);
    struct Case {
        const char* statement;
        int code;
        // Empty for the refused statements: they must fail before the hook is called.
        std::vector<std::string> printed;
    };
    const Case cases[] = {
        {"PRINT(B7:A2)", 0, {"printRange A2 B7"}},
        {"PRINT($A$1:$C$3)", 0, {"printRange A1 C3"}},
        {"PRINT(\"Monthly\")", 0, {"printReport Monthly"}},
        {"PRINT(D1)", 0, {"printReport Monthly"}},
        {"REPORT(\"Monthly\")", 0, {"printReport Monthly"}},
        {"REPORT(D1)", 0, {"printReport Monthly"}},
        {"PRINT(D2)", kErrGeneral, {}},
        {"PRINT(3)", kErrGeneral, {}},
        {"REPORT(3)", kErrGeneral, {}},
        {"PRINT(1/0)", kErrGeneral, {}},
    };
    for (const Case& c : cases) {
        bridge.clear();
        EXPECT_EQ(runText(c.statement), c.code) << c.statement;
        EXPECT_EQ(printed(), c.printed) << c.statement;
    }
}

TEST_F(WorkbookCommandsTest, PrintWithoutARangeTakesTheCurrentRange) {
    sheet.setRange(at("B2"), at("C5"));
    EXPECT_EQ(value("PRINT()"), 0);
    EXPECT_EQ(printed(), std::vector<std::string>{"printRange B2 C5"});
    // One cell is no range.
    bridge.clear();
    sheet.setRange(at("B2"), at("B2"));
    // The command still succeeds and reaches the hook, but with a null range in place of B2.
    EXPECT_EQ(value("PRINT()"), 0);
    EXPECT_EQ(printed(), std::vector<std::string>{"printRange NULL AD NULL AD"});
}

// An unknown name pushes 0 without an error, while an argument that is no text is refused even
// with no workbook to ask.
TEST_F(WorkbookCommandsTest, QueryAndScenarioWithoutAWorkbookRunNothing) {
    EXPECT_EQ(value("QUERY(\"none\")"), 0);
    EXPECT_EQ(value("SCENARIO(\"none\")"), 0);
    EXPECT_EQ(runText("QUERY(1)"), kErrGeneral);
    EXPECT_EQ(runText("SCENARIO(1)"), kErrGeneral);
}

}  // namespace

}  // namespace vorn
