// A macro's NAMESHEET( and SAVE( rename the macro's sheet by the rules of its
// tab: an empty name or another sheet's is refused with the tab's alert and
// the macro stops with an error, and a new name relinks the formulas that
// named the old one.
#include "tests/app/AppTestSupport.h"

#include "engine/ACell.h"
#include "engine/Sheet.h"
#include "macro/AScript.h"
#include "macro/Script.h"
#include "window/WorkbookWindow.h"
#include "workbook/WorkbookMgr.h"

#include <string>
#include <vector>

namespace vorn {

namespace {

class MacroSheetRenameTest : public AppFixture {
protected:
    bool runMacro(WorkbookWindow* window, const std::string& text) {
        AScript macro;
        macro.setName("M");
        macro.setText(text);
        Script::of(window->mgr().document()).addScript(macro);
        return window->theSheet()->runScript("M", 1);
    }
    static std::vector<std::string> names(WorkbookWindow* window) {
        std::vector<std::string> result;
        for (const auto& key : window->mgr().document().sheetList()) result.push_back(key->sheetName());
        return result;
    }
};

}  // namespace

TEST_F(MacroSheetRenameTest, RefusedNamesStopTheMacroAndANewNameRelinks) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    WorkbookMgr& mgr = window->mgr();
    mgr.addSheet();  // "Sheet 2", now shown
    Sheet* first = mgr.document().sheetAt(0);
    Sheet* second = mgr.document().sheetAt(1);
    second->setCellString("5", makeAddress(0, 0), 1, nullptr, nullptr, 1, 0);
    first->setCellString("=\"Sheet 2\"!A1*2", makeAddress(0, 1), 1, nullptr, nullptr, 1, 0);

    const struct {
        const char* statement;
        const char* alert;
    } refused[] = {
        {"NAMESHEET(\"Sheet 1\")", "Another sheet is already named \"Sheet 1\""},
        {"NAMESHEET(\"\")", "A sheet must have a name"},
        {"SAVE(\"Sheet 1\")", "Another sheet is already named \"Sheet 1\""},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.statement);
        alerts.clear();
        EXPECT_FALSE(runMacro(window, c.statement));
        ASSERT_FALSE(alerts.alerts().empty());
        EXPECT_EQ(alerts.alerts()[0].title, "Invalid Name");
        EXPECT_EQ(alerts.alerts()[0].message, c.alert);
        EXPECT_EQ(names(window), (std::vector<std::string>{"Sheet 1", "Sheet 2"}));
    }
    EXPECT_EQ(first->getCellString(makeAddress(0, 1)), "=\"Sheet 2\"!A1*2");

    alerts.clear();
    EXPECT_TRUE(runMacro(window, "NAMESHEET(\"Data\")"));
    EXPECT_TRUE(alerts.alerts().empty());
    EXPECT_EQ(names(window), (std::vector<std::string>{"Sheet 1", "Data"}));
    EXPECT_EQ(first->getCellString(makeAddress(0, 1)), "=\"Data\"!A1*2");
    first->doRecalc();
    EXPECT_EQ(first->cells.getCellNumber(makeAddress(0, 1)), 10);
    // The sheet's own name again is no change and no error.
    EXPECT_TRUE(runMacro(window, "NAMESHEET(\"Data\")"));
    EXPECT_TRUE(alerts.alerts().empty());
}

}  // namespace vorn
