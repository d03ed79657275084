/*
 * Fixes the answers and the exact printed text of two alert managers. The built-in one is in force
 * after setAlertManager(nullptr) and returns constants; the console one writes to the FILE it is
 * given, which a temporary file captures here. Its alerts are the exception: they go to the
 * panels, which PinnedWorkbookWorld records and answers.
 */
#include "macro/AlertManager.h"
#include "macro/TestAlertManager.h"
#include "tests/workbook/WorkbookTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace vorn {

namespace {

TEST(AlertManagerTest, TheBuiltInManagerGivesItsFixedAnswers) {
    setAlertManager(nullptr);
    AlertManager& manager = alertManager();
    EXPECT_EQ(manager.runAlert("Title", "Message", "OK", nullptr, nullptr), 70);
    EXPECT_EQ(manager.runMenuItemWith({"a", "b"}, {"first", "second"}, 2), 5);
    // The text starts out non-empty so that clearing it would show as well as replacing it.
    std::string answer = "as it was";
    manager.doMacroInput("Your name?", answer);
    EXPECT_EQ(answer, "as it was");
}

TEST(AlertManagerTest, TheConsoleManagerPrintsEachCall) {
    // Carries a flag bit on top of the 2; the expected "2, 2" shows that the bit is left out and
    // that positions print counted from 0.
    const CellAddress c3 = makeAddress(2 | 0x40000000u, 2);
    struct Case {
        std::function<void(AlertManager&)> call;
        const char* printed;
    };
    const Case cases[] = {
        {[](AlertManager& m) { m.setLoadPanelMessage("Loading", "Book"); }, "Loading\nBook\n\n"},
        {[](AlertManager& m) { m.clearDebug(3); }, "Clear debug 3\n"},
        {[&](AlertManager& m) { EXPECT_EQ(m.setDebugString("x", c3, "y"), 1); }, "Debug: x\nfor 2, 2 y\n\n"},
        {[](AlertManager& m) { m.setMacroTraceKey('q'); }, "Trace key: q\n"},
        {[&](AlertManager& m) { m.setMacroAddressAndLine(c3, "?x := 1"); }, "Macro cell is 2, 2 line, ?x := 1\n"},
        {[](AlertManager& m) { m.setMacroStatusText("busy"); }, "Macro Status busy \n"},
        {[](AlertManager& m) { EXPECT_EQ(m.getStatusString("s"), "Hello"); }, "Get status\n"},
        {[&](AlertManager& m) { m.setErrorMessage("bad", c3, "!ERR"); }, "Error Message bad, for cell 2, 2, is !ERR\n"},
        {[](AlertManager& m) { EXPECT_EQ(m.runMenuItemWith({}, {}, 0), 1); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        std::FILE* out = std::tmpfile();
        ASSERT_NE(out, nullptr);
        TestAlertManager manager(out);
        c.call(manager);
        // C requires a flush or a reposition between writing a stream and reading it back.
        std::fflush(out);
        std::rewind(out);
        std::string printed;
        // An int holds EOF apart from every character value.
        for (int ch; (ch = std::fgetc(out)) != EOF;) printed += static_cast<char>(ch);
        std::fclose(out);
        EXPECT_EQ(printed, c.printed);
    }
}

TEST(AlertManagerTest, TheConsoleManagerShowsAlertsInThePanels) {
    PinnedWorkbookWorld world;
    // The panels give this answer, and runAlert must return it.
    world.answer = 0;
    TestAlertManager manager;
    EXPECT_EQ(manager.runAlert("Macro", "Go on?", "Yes", "No", nullptr), 0);
    ASSERT_EQ(world.alerts.size(), 1u);
    EXPECT_EQ(world.alerts[0], "Macro|Go on?");
}

}  // namespace

}  // namespace vorn
