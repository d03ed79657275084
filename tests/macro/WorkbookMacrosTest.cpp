/*
 * Checks how macros live in a workbook: saved and loaded with it, refused when their record is
 * damaged, run on opening if the user agrees, and started by key or by name. The tests build a
 * workbook, add macros to its document's Script, and in most cases save it to a scratch folder and
 * open it again. Alerts go to the pinned world, which records their texts and supplies the answer,
 * so world.alerts has to be cleared before a step whose alerts are counted.
 */
#include "tests/common/ScratchFiles.h"
#include "tests/workbook/WorkbookFileSupport.h"
#include "tests/workbook/WorkbookTestSupport.h"

#include "engine/Sheet.h"
#include "macro/MacroLanguage.h"
#include "macro/MacroStarter.h"
#include "macro/Script.h"
#include "tests/common/LayerGuard.h"
#include "workbook/WorkbookRecordTypes.h"

#include <gtest/gtest.h>

namespace vorn {

namespace {

class WorkbookMacrosTest : public ::testing::Test {
    // Declared first, so the macro layer is installed before the other members are built and goes
    // after them.
    LayerGuard<installMacro, uninstallMacro> macro_;

protected:

    PinnedWorkbookWorld world;
    ScratchFolder folder;
    // Needs folder, which therefore has to be declared above it.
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
    // Gives -1 when A1 is missing or holds no number, which the tests take as the sign that no
    // macro wrote there.
    static double a1(WorkbookMgr& book) {
        ACell* cell = book.theSheet()->cells.findCell(makeAddress(0, 0));
        return cell && cell->value().type == kValueNumber ? cell->value().number : -1;
    }
    // Main is marked to run by itself but has not run when the book is saved, so the opened copy
    // has no number in A1 until the macro makes it 42.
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
    // The run comes before the save because it is what gives ?total the value 41 to be stored.
    ASSERT_TRUE(book->theSheet()->runScript("Main", 1));
    ASSERT_TRUE(book->saveAs(path, false));

    auto opened = WorkbookMgr::openWorkbookFile(path);
    ASSERT_NE(opened, nullptr);
    Script* script = Script::find(opened->document());
    ASSERT_NE(script, nullptr);
    // Macro names are found whatever their case: "main" finds Main.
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
                    // With the high byte first, 0x40 and three zeros make 1073741824, in a macro
                    // that has one statement.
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

TEST_F(WorkbookMacrosTest, MarkedMacrosRunOnlyWhenTheUserSaysSo) {
    struct Case {
        int answer;
        double a1;
        int ran;
    };
    // Only the alternate button lets the macros run. The default button and no answer both leave
    // A1 untouched and report 0 macros run.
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
        // The next round saves and opens a workbook again, which should start from the usual
        // answer.
        world.answer = kWorkbookAlertDefault;
    }
}

TEST_F(WorkbookMacrosTest, TheMacroKeyAndTheScriptHookRunMacrosAndTellTheirErrors) {
    auto book = WorkbookMgr::initNew("Budget");
    add(*book, "\\a", "A1 := 7");
    add(*book, "Broken", "1\n\n2\n?x := 1/0");
    Sheet& sheet = *book->theSheet();
    // The backslash is part of the macro's name, and the key finds it in either case.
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
