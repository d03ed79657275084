#include "MacroTestSupport.h"

#include "engine/ACell.h"
#include "engine/ReferenceText.h"
#include "formula/FormulaErrorCode.h"
#include "macro/AlertManager.h"
#include "macro/SystemCommand.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vorn {

namespace {

struct SheetCommandsTest : MacroFixture {
    void enter(const char* where, const char* text) {
        sheet.setCellString(text, at(where), 1, nullptr, nullptr, 1, 0);
    }
    // A missing cell gives 0 and the error code is dropped, so an expected 0 would not tell an
    // empty or failing cell from a real zero.
    double number(const char* where) {
        ACell* cell = sheet.cells.findCell(at(where));
        double n = 0;
        int err = 0;
        if (cell) cell->getNumber(n, err, &sheet.cells);
        return n;
    }
    // Anything but a text comes back as a marker, so that it cannot pass for the empty text that
    // PROMPT may push.
    std::string text(const std::string& statement) {
        EXPECT_EQ(runText("?r := " + statement), 0) << statement;
        const StackValue* v = script.getVar("?r");
        return v->type == kValueString && v->string ? v->string : "<not a text>";
    }
    // A runner set by a test may capture that test's locals by reference, so it must not outlive
    // the test.
    ~SheetCommandsTest() override { setSystemRunner(nullptr); }
};

TEST_F(SheetCommandsTest, SystemPassesTheTextUnchangedToTheRunner) {
    std::vector<std::string> seen;
    setSystemRunner([&](const std::string& command, const SystemStopQuestion&) {
        seen.push_back(command);
        return SystemRun{42, false};
    });
    EXPECT_EQ(value("SYSTEM(\"echo 'a b' | tr a-z A-Z; $HOME\")"), 42);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "echo 'a b' | tr a-z A-Z; $HOME");
    EXPECT_EQ(runText("SYSTEM(1)"), kErrGeneral);
    setSystemRunner([](const std::string&, const SystemStopQuestion&) { return SystemRun{0, true}; });
    EXPECT_EQ(runText("SYSTEM(\"x\")"), kErrBreak);
}

TEST_F(SheetCommandsTest, TheShellRunsForReal) {
    // The pushed number is the wait status, with the exit code in the high byte: 3 * 256 = 768.
    EXPECT_EQ(value("SYSTEM(\"exit 3\")"), 768);
    EXPECT_EQ(value("SYSTEM(\"read line; exit $?\")"), 256);  // stdin is /dev/null
    EXPECT_EQ(value("SYSTEM(\"no-such-command-here 2>/dev/null\")"), 127 * 256);
    // A text too long for one argument cannot be started.
    EXPECT_EQ(runSystemCommand(std::string(1 << 20, ' '), nullptr).status, -1);
    // The length is given because the literal holds a NUL. As a C string the command would end
    // there and run as "true" alone, so it is refused instead.
    const SystemRun nul = runSystemCommand(std::string("true\0rm x", 9), nullptr);
    EXPECT_TRUE(nul.refused);
}

TEST_F(SheetCommandsTest, TheStopKeyEndsARunningCommand) {
    // The question before the statement says no; the one while it runs yes.
    bridge.asked = 0;
    bridge.after = 1;
    EXPECT_EQ(runText("SYSTEM(\"sleep 20 & sleep 20\")"), kErrBreak);
}

TEST_F(SheetCommandsTest, SortSolveAndMatrices) {
    const char* column[] = {"3", "1", "2"};
    for (int i = 0; i < 3; ++i) enter(("A" + std::to_string(i + 1)).c_str(), column[i]);
    EXPECT_EQ(value("SORT(A1:A3, 0, SORTBYROW, 0, ASCENDINGSORT)"), 0);
    EXPECT_EQ(number("A1"), 1);
    EXPECT_EQ(number("A3"), 3);
    // The last argument gives the direction: with 1 the largest value comes first, so A1 becomes
    // 3.
    EXPECT_EQ(value("SORT(A1:A3, 0, 1, 0, 1)"), 0);
    EXPECT_EQ(number("A1"), 3);
    enter("C1", "abc");
    EXPECT_EQ(runText("SORT(A1:A3, 0, 1, C1, 1)"), kErrGeneral);
    EXPECT_EQ(runText("SORT(A1:A3, 0, 1, 0, 1/0)"), kErrDivideByZero);
    // The refused sorts above must leave the cells as they were.
    EXPECT_EQ(number("A1"), 3);
    EXPECT_EQ(runText("SORT(3, 0, 0, 0, 1)"), kErrGeneral);
    EXPECT_EQ(runText("SORT(A1:A3, 0, 0, 1e300, 1)"), kErrGeneral);

    enter("B1", "2");
    enter("B2", "=B1*B1");
    // SOLVE pushes -1 here although it found a solution, whereas INVERT below pushes 0 when it
    // worked. B1 squared is 9 for both 3 and -3, so the sign is left open.
    EXPECT_EQ(value("SOLVE(B1, B2, 9)"), -1);
    EXPECT_NEAR(std::abs(number("B1")), 3, 1e-5);
    EXPECT_EQ(runText("SOLVE(B1, B2, 1/0)"), kErrDivideByZero);

    enter("D1", "2");
    enter("E1", "0");
    enter("D2", "0");
    enter("E2", "4");
    // The matrix has 2 and 4 on its diagonal, so its inverse has 0.5 and 0.25 there, and their
    // product in J1:K2 starts with 2 * 0.5 = 1. A range that is not square gives -1 further down,
    // while an argument that is no range is an error.
    EXPECT_EQ(value("INVERT(D1:E2, G1:H2)"), 0);
    EXPECT_EQ(number("G1"), 0.5);
    EXPECT_EQ(number("H2"), 0.25);
    EXPECT_EQ(value("MULTIPLY(D1:E2, G1:H2, J1:K2)"), 0);
    EXPECT_EQ(number("J1"), 1);
    EXPECT_EQ(value("INVERT(A1:A3, G1:H2)"), -1);
    EXPECT_EQ(runText("INVERT(D1:E2, 5)"), kErrGeneral);
}

TEST_F(SheetCommandsTest, SheetAndWorkbookCommands) {
    EXPECT_EQ(value("NAMESHEET(\"Plan\")"), 0);
    EXPECT_EQ(sheet.name.value_or(""), "Plan");
    EXPECT_EQ(runText("NAMESHEET(3)"), kErrGeneral);
    EXPECT_EQ(value("SETLABEL(\"total\", B2:C3)"), 0);
    ASSERT_EQ(bridge.labels.count("total"), 1u);
    EXPECT_EQ(bridge.labels["total"].first, at("B2"));
    EXPECT_EQ(bridge.labels["total"].second, at("C3"));
    EXPECT_EQ(runText("SETLABEL(\"\", B2)"), kErrGeneral);
    bridge.clear();
    EXPECT_EQ(value("DISPLAY()"), 0);
    EXPECT_NE(std::find(bridge.notices.begin(), bridge.notices.end(), "redrawAll"), bridge.notices.end());
    enter("A1", "1");
    enter("A2", "=A1+1");
    EXPECT_EQ(value("RECALC()"), 0);
    EXPECT_EQ(runText("RECALC(4)"), kErrGeneral);
    bridge.clear();
    EXPECT_EQ(value("SAVE(\"Saved\")"), 0);
    EXPECT_EQ(sheet.name.value_or(""), "Saved");
    EXPECT_NE(std::find(bridge.notices.begin(), bridge.notices.end(), "saveWorkbook"), bridge.notices.end());
    EXPECT_EQ(runText("SAVE(\"\")"), kErrGeneral);
    EXPECT_EQ(value("ADDIN(1, 2)"), 2);
    EXPECT_EQ(value("SETPRECISION(A1, 3)"), 3);
}

// Answers the dialogs as a user would.
class AnsweringManager : public AlertManager {
public:
    std::string typed;
    int menuChoice = 0;
    int alertAnswer = 1;
    std::vector<std::string> items, descriptions;
    std::vector<std::string> alertTexts;
    // Counts the menus opened, so that a test can show that none was.
    int menus = 0;
    void doMacroInput(const char*, std::string& answer) override { answer = typed; }
    int runMenuItemWith(const std::vector<std::string>& i, const std::vector<std::string>& d, int) override {
        ++menus;
        items = i;
        descriptions = d;
        return menuChoice;
    }
    int runAlert(const char* title, const char* message, const char* b1, const char* b2, const char* b3) override {
        // Buttons the command was not given arrive as null and are kept as "-", since a
        // std::string cannot be made from null.
        alertTexts = {title, message, b1 ? b1 : "-", b2 ? b2 : "-", b3 ? b3 : "-"};
        return alertAnswer;
    }
};

TEST_F(SheetCommandsTest, DialogsAskTheAlertInterface) {
    // The built-in answers.
    EXPECT_EQ(text("PROMPT(\"Name?\")"), "");
    EXPECT_EQ(value("ALERT(\"T\", \"M\")"), -1);

    AnsweringManager answers;
    // The manager is a local of this test, so the reset at the end must be reached. The checks in
    // between are EXPECTs, which do not leave the function when they fail.
    setAlertManager(&answers);
    answers.typed = "Ada";
    EXPECT_EQ(text("PROMPT(\"Name?\")"), "Ada");
    answers.typed = std::string(600, 'x');
    // An answer of 600 characters is cut to 499.
    EXPECT_EQ(text("PROMPT(\"Name?\")").size(), 499u);
    EXPECT_EQ(runText("PROMPT(1)"), kErrGeneral);

    EXPECT_EQ(value("ALERT(\"T\", \"M\", \"Yes\", \"No\")"), 1);
    EXPECT_EQ(answers.alertTexts, (std::vector<std::string>{"T", "M", "Yes", "No", "-"}));
    answers.alertAnswer = 7;
    EXPECT_EQ(value("ALERT(\"T\", \"M\")"), -1);
    EXPECT_EQ(runText("ALERT(\"T\", \"M\", 1)"), kErrGeneral);
    EXPECT_EQ(runText("ALERT(\"T\", 2)"), kErrGeneral);

    enter("A1", "Open");
    enter("B1", "Save");
    enter("A2", "opens");
    enter("B2", "5");
    enter("A3", "did open");
    enter("B3", "did save");
    answers.menuChoice = 1;
    // Read by columns, row 1 holds the items, row 2 their descriptions and row 3 the values to
    // push. The empty C1 ends the list after two items, the number in B2 gives an empty
    // description, and choice 1 pushes the text of B3.
    EXPECT_EQ(text("MENU(A1:C3)"), "did save");
    EXPECT_EQ(answers.items, (std::vector<std::string>{"Open", "Save"}));
    EXPECT_EQ(answers.descriptions, (std::vector<std::string>{"opens", ""}));
    answers.menuChoice = -1;
    EXPECT_EQ(value("MENU(A1:C3)"), -1);
    answers.menuChoice = 0;
    enter("C1", "first");
    // By rows, column A holds the items and column C the values, so choice 0 pushes C1.
    EXPECT_EQ(text("MENU(A1:C3, MENUBYROW)"), "first");
    EXPECT_EQ(answers.items, (std::vector<std::string>{"Open", "opens", "did open"}));
    EXPECT_EQ(runText("MENU(A1)"), kErrGeneral);
    const int asked = answers.menus;
    // Without a first item no menu is opened, and the result is the same -1 as for no choice.
    EXPECT_EQ(value("MENU(E1:F3)"), -1);
    EXPECT_EQ(answers.menus, asked);
    // A wide range is read no further than its items and the limit.
    for (int c = 0; c < 600; ++c) sheet.setCellString("i", makeAddress(10, c), 1, nullptr, nullptr, 1, 0);
    // Item 0 is chosen, but its value cell A13 is empty, so the result is -1 even though the menu
    // was shown.
    answers.menuChoice = 0;
    EXPECT_EQ(value("MENU(A11:NTP13)"), -1);
    EXPECT_EQ(answers.items.size(), 500u);
    setAlertManager(nullptr);
}

}  // namespace

}  // namespace vorn
