/*
 * Compiles macro texts and checks the statement list, the labels and, for a faulty text, the
 * offset reported. A statement is compared by its kind and its jump, the index of the statement to
 * go to, with -1 for none. A failed compile must leave no statements and no labels behind.
 */
#include "MacroTestSupport.h"

#include <utility>
#include <vector>

namespace vorn {

namespace {

using KindJump = std::pair<int, int>;

std::vector<KindJump> shapeOf(const AScript& macro) {
    std::vector<KindJump> shape;
    for (const ScriptRpn& s : macro.statements()) shape.emplace_back(s.kind, s.jump);
    return shape;
}

// Each level opens with 11 characters, "if 1" and "begin" with their line ends.
std::string nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "if 1\nbegin\n";
    text += "1\n";
    for (int i = 0; i < depth; ++i) text += "end\n";
    return text;
}

using CompileTest = MacroFixture;

TEST_F(CompileTest, TextsGiveTheirStatementsAndJumps) {
    struct Case {
        const char* text;
        std::vector<KindJump> shape;
    };
    // An if or while jumps past its body when false. The last body statement of a while jumps back
    // to it, and that of an if jumps over the else part. A begin makes no statement, but its end
    // does and carries the jump: in the while block it is statement 3, going back to 0.
    const Case cases[] = {
        {"", {}},
        {"% a comment\n\n   \n\t% another\n", {}},
        {"1\n  2\nreturn", {{0, -1}, {0, -1}, {1, -1}}},
        {"IF 1\n2", {{5, 2}, {0, -1}}},
        {"ifx", {{0, -1}}},
        {"if 1\n2\nelse\n3\n4", {{5, 2}, {0, 3}, {0, -1}, {0, -1}}},
        {"while 1\n2\n3", {{4, 2}, {0, 0}, {0, -1}}},
        {"while(1)\n2", {{4, 2}, {0, 0}}},
        {"while 0\nbegin\n1\n2\nend\n3", {{4, 4}, {0, -1}, {0, -1}, {8, 0}, {0, -1}}},
        {"if 1\nbegin\n2\nend\nelse\nbegin\n3\nend\n4", {{5, 3}, {0, -1}, {8, 5}, {0, -1}, {8, -1}, {0, -1}}},
        {"goto \"x\"\ngosub \"y\"", {{2, -1}, {3, -1}}},
        // The last line a false if: its target lies past the end.
        {"1\nif 0", {{0, -1}, {5, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AScript macro;
        macro.setText(std::string(c.text));
        int offset = -1;
        ASSERT_TRUE(macro.compile(offset, &sheet.cells));
        EXPECT_TRUE(macro.compiled());
        EXPECT_EQ(shapeOf(macro), c.shape);
        for (const ScriptRpn& s : macro.statements())
            EXPECT_EQ(s.hasProgram(), s.kind != kStatementReturn && s.kind != kStatementEnd);
    }
}

TEST_F(CompileTest, LabelsNameTheNextStatementAndAreSorted) {
    AScript macro;
    macro.setText(std::string(":Top\n1\n:  Next Step\n2\n:last"));
    int offset = -1;
    ASSERT_TRUE(macro.compile(offset, &sheet.cells));
    // Sorting ignores case; by character code "last" would come after "Top". findLabel returns a
    // statement index, not a place in this order, so "TOP" gives 0.
    ASSERT_EQ(macro.labelCount(), 3);
    EXPECT_EQ(macro.labelName(0), "last");
    EXPECT_EQ(macro.labelName(1), "Next Step");
    EXPECT_EQ(macro.labelName(2), "Top");
    EXPECT_EQ(macro.findLabel("TOP"), 0);
    EXPECT_EQ(macro.findLabel("next step"), 1);
    // The last label lies one past the last statement.
    EXPECT_EQ(macro.findLabel("Last"), 2);
    EXPECT_EQ(macro.findLabel("nowhere"), -1);
    // Each statement remembers where its line starts.
    EXPECT_EQ(macro.statements()[1].textOffset, 20);
}

TEST_F(CompileTest, FaultsGiveTheOffsetOfTheirLine) {
    struct Case {
        std::string text;
        int offset;
    };
    const std::string deepest = nested(101);
    // A repeated label is reported at its second use, whatever the case, and a missing end at the
    // end of the text, here 12. The text with a zero byte needs its length given, or the string
    // would stop there.
    const Case cases[] = {
        {":\n1", 0},
        {"1\n:a\n:A", 5},
        {":b\n1\n:a\n2\n:B", 10},
        {"1\n1+", 2},
        {"if 1\nbegin\n2", 12},
        {std::string("1\n2\0003\n4", 7), 2},
        // The 101st begin.
        {deepest, static_cast<int>(100 * std::string("if 1\nbegin\n").size() + 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        AScript macro;
        macro.setText(c.text);
        int offset = -1;
        EXPECT_FALSE(macro.compile(offset, &sheet.cells));
        EXPECT_EQ(offset, c.offset);
        EXPECT_FALSE(macro.compiled());
        EXPECT_EQ(macro.statementCount(), 0);
        EXPECT_EQ(macro.labelCount(), 0);
    }
    // One level less than the deepest case above, so the two fix the limit at 100.
    AScript hundred;
    hundred.setText(nested(100));
    int offset = -1;
    EXPECT_TRUE(hundred.compile(offset, &sheet.cells));
}

}  // namespace

}  // namespace vorn
