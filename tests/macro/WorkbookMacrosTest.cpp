#include "tests/common/ScratchFiles.h"
#include "tests/workbook/WorkbookFileSupport.h"
#include "tests/workbook/WorkbookTestSupport.h"

#include "engine/ACell.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "formula/FormulaCompiler.h"
#include "formula/FormulaErrorCode.h"
#include "macro/MacroLanguage.h"
#include "macro/MacroStarter.h"
#include "macro/Script.h"
#include "macro/SystemCommand.h"
#include "tests/common/LayerGuard.h"
#include "workbook/WorkbookRecordTypes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorn {

namespace {

class WorkbookMacrosTest : public ::testing::Test {
    LayerGuard<installMacro, uninstallMacro> macro_;

protected:
    WorkbookMacrosTest() {
        setSystemRunner([this](const std::string& command, const SystemStopQuestion&) {
            commands.push_back(command);
            return SystemRun{0, false};
        });
    }
    ~WorkbookMacrosTest() override { setSystemRunner(nullptr); }

    std::vector<std::string> commands;

    PinnedWorkbookWorld world;
    ScratchFolder folder;
    std::string path = folder.file("Budget.vorn3");

    static void add(WorkbookMgr& book, const std::string& name, const std::string& text, int autoExecute = 0,
                    int runOnClose = 0) {
        AScript macro;
        macro.setName(name);
        macro.setText(text);
        macro.autoExecute = autoExecute;
        macro.runOnClose = runOnClose;
        Script::of(book.document()).addScript(macro);
    }
    static double a1(WorkbookMgr& book) { return number(book, "A1"); }
    static double number(WorkbookMgr& book, const char* where) {
        CellAddress at = CellAddress::none();
        isCellNum(where, at, 0);
        ACell* cell = book.theSheet()->cells.findCell(plainAddress(at));
        return cell && cell->value().type == kValueNumber ? cell->value().number : -1;
    }
    static ByteBuffer programOf(const char* text, int macroMode, Cells* cells = nullptr) {
        const CompileResult r = compileFormula(text, macroMode, 0, cells);
        EXPECT_TRUE(r.program) << text;
        return r.program ? ByteBuffer(r.program.get(), r.program.get() + r.length) : ByteBuffer{};
    }
    // Every copy of the program in the file's records becomes the other,
    // of the same length; false when there was none.
    bool replaceInFile(const ByteBuffer& program, const ByteBuffer& other) {
        EXPECT_EQ(program.size(), other.size());
        std::vector<FileRecord> records = recordsOf(readWholeFile(path));
        bool found = false;
        for (FileRecord& record : records)
            for (auto at = record.body.begin();
                 (at = std::search(at, record.body.end(), program.begin(), program.end())) != record.body.end();) {
                at = std::copy(other.begin(), other.end(), at);
                found = true;
            }
        writeWholeFile(path, fileOf(records));
        return found;
    }
    std::unique_ptr<WorkbookMgr> savedAndOpened() {
        auto book = WorkbookMgr::initNew("Budget");
        add(*book, "Main", "?total := 41\nA1 := ?total + 1", 1);
        EXPECT_TRUE(book->saveAs(path, false));
        return WorkbookMgr::openWorkbookFile(path);
    }
};

TEST_F(WorkbookMacrosTest, MacrosAndGlobalsAreSavedWithTheWorkbook) {
    auto book = WorkbookMgr::initNew("Budget");
    add(*book, "Main", "?total := 41");
    ASSERT_TRUE(book->theSheet()->runScript("Main", 1));
    ASSERT_TRUE(book->saveAs(path, false));

    auto opened = WorkbookMgr::openWorkbookFile(path);
    ASSERT_NE(opened, nullptr);
    Script* script = Script::find(opened->document());
    ASSERT_NE(script, nullptr);
    ASSERT_NE(script->find("main"), nullptr);
    script->cells = &opened->theSheet()->cells;
    EXPECT_EQ(script->getVar("?total")->number, 41);
    EXPECT_TRUE(world.alerts.empty());
}

TEST_F(WorkbookMacrosTest, ADamagedScriptsRecordRefusesTheLoadWithOneAlert) {
    auto book = WorkbookMgr::initNew("Budget");
    add(*book, "Main", "1");
    ASSERT_TRUE(book->theSheet()->runScript("Main", 0));
    ASSERT_TRUE(book->saveAs(path, false));
    std::vector<FileRecord> records = recordsOf(readWholeFile(path));
    bool doctored = false;
    for (FileRecord& record : records)
        if (record.type == recordType(BookRecord::Scripts)) {
            // The statement's jump, the fourth integer after the two texts
            // and three flags: far past the end.
            Script script;
            script.readScriptRecord(record.body);
            AScript& macro = script.scriptAt(0);
            ASSERT_EQ(macro.statementCount(), 1);
            const ByteBuffer body = record.body;
            // Find the statement's "i" -1 jump after its length and replace it.
            for (std::size_t i = body.size() - 1; i > 5 && !doctored; --i)
                if (body[i - 4] == 'i' && body[i] == 0xff && body[i - 1] == 0xff && body[i - 2] == 0xff &&
                    body[i - 3] == 0xff) {
                    record.body[i - 3] = 0x40;
                    record.body[i - 2] = record.body[i - 1] = record.body[i] = 0;
                    doctored = true;
                }
        }
    ASSERT_TRUE(doctored);
    writeWholeFile(path, fileOf(records));

    EXPECT_EQ(WorkbookMgr::openWorkbookFile(path), nullptr);
    ASSERT_EQ(world.alerts.size(), 1u);
    EXPECT_NE(world.alerts[0].find("scripts record"), std::string::npos) << world.alerts[0];
}

// A cell's program in a file that holds more than its formula compiles to
// is refused and the formula compiled again from its text: nothing of the
// hidden program runs when the workbook opens, asked or not.
TEST_F(WorkbookMacrosTest, ACellsHiddenMacroCommandNeverRunsFromAFile) {
    struct Case {
        const char* formula;
        const char* hidden;  // a macro statement of the same program length
        double value;  // of the formula
    };
    for (const Case& c :
         {Case{"=1+1", "SYSTEM(\"touch x                \")", 2}, Case{"=SUM(B2:C30)", "CLEAR(B2:C30)", 5}}) {
        SCOPED_TRACE(c.hidden);
        ByteBuffer formula, hidden;
        {
            auto book = WorkbookMgr::initNew("Budget");
            Sheet& sheet = *book->theSheet();
            sheet.setCellString("5", makeAddress(1, 1), 1, nullptr, nullptr, 1, 0);
            sheet.setCellString(c.formula, makeAddress(0, 0), 1, nullptr, nullptr, 1, 0);
            ASSERT_TRUE(book->saveAs(path, false));
            formula = programOf(c.formula, 0, &sheet.cells);
            hidden = programOf(c.hidden, 1, &sheet.cells);
        }
        ASSERT_TRUE(replaceInFile(formula, hidden));
        world.answer = kWorkbookAlertAlternate;
        auto opened = WorkbookMgr::openWorkbookFile(path);
        ASSERT_NE(opened, nullptr);
        opened->theSheet()->doRecalc();
        EXPECT_TRUE(commands.empty());
        EXPECT_EQ(number(*opened, "B2"), 5);
        EXPECT_EQ(a1(*opened), c.value);
        EXPECT_TRUE(world.alerts.empty());
        world.answer = kWorkbookAlertDefault;
    }
}

// A program made in memory can hold a macro command; outside a running
// macro it gives "!ERR" and does nothing.
TEST_F(WorkbookMacrosTest, MacroCommandsActOnlyInsideARun) {
    auto book = WorkbookMgr::initNew("Budget");
    Sheet& sheet = *book->theSheet();
    sheet.setCellString("5", makeAddress(1, 1), 1, nullptr, nullptr, 1, 0);
    for (const char* statement : {"CLEAR(B2)", "SYSTEM(\"touch x\")", "B2 := 7", "LET(\"B2\", 8)"}) {
        SCOPED_TRACE(statement);
        ByteBuffer program = programOf(statement, 1);
        ACell* cell = sheet.cells.newCell(makeAddress(0, 0));
        ASSERT_NE(cell, nullptr);
        cell->input().setRpn(program.data(), static_cast<int>(program.size()));
        cell->executeRpn(&sheet.cells, 0);
        EXPECT_EQ(cell->value().type, kValueError);
        cell->input().setRpn(nullptr, 0);
        EXPECT_EQ(number(*book, "B2"), 5);
        EXPECT_TRUE(commands.empty());
    }
    // Inside a run the same commands act.
    add(*book, "Main", "CLEAR(B2)\nSYSTEM(\"touch x\")");
    EXPECT_TRUE(sheet.runScript("Main", 1));
    EXPECT_EQ(number(*book, "B2"), -1);
    EXPECT_EQ(commands, std::vector<std::string>{"touch x"});
}

TEST_F(WorkbookMacrosTest, MarkedMacrosRunOnlyWhenTheUserSaysSo) {
    struct Case {
        int answer;
        double a1;
        int ran;
    };
    for (const Case& c : {Case{kWorkbookAlertDefault, -1, 0}, Case{kWorkbookAlertNone, -1, 0},
                          Case{kWorkbookAlertAlternate, 42, 1}}) {
        SCOPED_TRACE(c.answer);
        auto book = savedAndOpened();
        ASSERT_NE(book, nullptr);
        world.alerts.clear();
        world.answer = c.answer;
        EXPECT_EQ(runMarkedMacros(book->document(), *book->theSheet(), false), c.ran);
        ASSERT_EQ(world.alerts.size(), 1u);
        EXPECT_EQ(world.alerts[0], "Vorn|Run the macros of 'Budget.vorn3'?");
        EXPECT_EQ(a1(*book), c.a1);
        // Nothing is marked to run on close.
        world.alerts.clear();
        EXPECT_EQ(runMarkedMacros(book->document(), *book->theSheet(), true), 0);
        EXPECT_TRUE(world.alerts.empty());
        world.answer = kWorkbookAlertDefault;
    }
}

// A workbook's macros from a file run only once the user agreed, whatever
// starts them, and the question comes once for the opened workbook.
TEST_F(WorkbookMacrosTest, TheUserIsAskedOnceWhateverStartsAMacro) {
    {
        auto book = WorkbookMgr::initNew("Budget");
        add(*book, "\\a", "A1 := A1 + 1");
        add(*book, "Bye", "A1 := 100", 0, 1);
        ASSERT_TRUE(book->saveAs(path, false));
    }
    for (const int answer : {kWorkbookAlertDefault, kWorkbookAlertAlternate}) {
        SCOPED_TRACE(answer);
        const bool agreed = answer == kWorkbookAlertAlternate;
        auto book = WorkbookMgr::openWorkbookFile(path);
        ASSERT_NE(book, nullptr);
        Sheet& sheet = *book->theSheet();
        world.alerts.clear();
        world.answer = answer;
        sheet.executeMacro("\\A");
        ASSERT_EQ(world.alerts, std::vector<std::string>{"Vorn|Run the macros of 'Budget.vorn3'?"});
        EXPECT_EQ(a1(*book), agreed ? 1 : -1);
        // Asked once: a command button's start, the key again and the close
        // walk take that answer.
        world.answer = kWorkbookAlertDefault;
        EXPECT_EQ(sheet.runScript("\\a", 1), agreed);
        sheet.executeMacro("\\a");
        EXPECT_EQ(a1(*book), agreed ? 3 : -1);
        EXPECT_EQ(runMarkedMacros(book->document(), sheet, true), agreed ? 1 : 0);
        EXPECT_EQ(a1(*book), agreed ? 100 : -1);
        EXPECT_EQ(world.alerts.size(), 1u);
    }
    // A name no macro has is told without asking.
    auto book = WorkbookMgr::openWorkbookFile(path);
    world.alerts.clear();
    EXPECT_FALSE(book->theSheet()->runScript("Nothing", 1));
    EXPECT_EQ(world.alerts, std::vector<std::string>{"Macro Error|!SCPT (error 27): there is no macro \"Nothing\""});
}

// However a macro starts, its run ends as a whole: what depends on the cells
// it changed is recalculated and the windows are told.
TEST_F(WorkbookMacrosTest, EveryStartEndsRecalculated) {
    auto book = WorkbookMgr::initNew("Budget");
    Sheet& sheet = *book->theSheet();
    sheet.setCellString("=A1*2", makeAddress(1, 0), 1, nullptr, nullptr, 1, 0);
    add(*book, "\\k", "A1 := 5");
    add(*book, "Main", "A1 := 6", 1);
    sheet.executeMacro("\\k");
    EXPECT_EQ(number(*book, "A2"), 10);
    world.answer = kWorkbookAlertAlternate;
    EXPECT_EQ(runMarkedMacros(book->document(), sheet, false), 1);
    EXPECT_EQ(number(*book, "A2"), 12);
}

TEST_F(WorkbookMacrosTest, TheMacroKeyAndTheScriptHookRunMacrosAndTellTheirErrors) {
    auto book = WorkbookMgr::initNew("Budget");
    add(*book, "\\a", "A1 := 7");
    add(*book, "Broken", "1\n\n2\n?x := 1/0");
    Sheet& sheet = *book->theSheet();
    sheet.executeMacro("\\A");
    EXPECT_EQ(a1(*book), 7);
    EXPECT_TRUE(world.alerts.empty());

    EXPECT_FALSE(sheet.runScript("Broken", 1));
    ASSERT_EQ(world.alerts.size(), 1u);
    EXPECT_EQ(world.alerts[0], "Macro Error|!/0 (error 6) in macro \"Broken\", line 4");
    world.alerts.clear();
    EXPECT_FALSE(sheet.runScript("Nothing", 1));
    ASSERT_EQ(world.alerts.size(), 1u);
    EXPECT_EQ(world.alerts[0], "Macro Error|!SCPT (error 27): there is no macro \"Nothing\"");
}

}  // namespace

}  // namespace vorn
