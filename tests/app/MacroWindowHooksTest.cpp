// What a running macro asks of the window: the Trace Macros switch and its
// panel, the print panel for PRINT( and REPORT(, the visible part of the
// sheet that GRAPH( starts a chart in, and the rename of its sheet's tab.
#include "tests/app/AppTestSupport.h"

#include "app/MainMenu.h"
#include "engine/Graph.h"
#include "engine/Sheet.h"
#include "formula/FormulaErrorCode.h"
#include "macro/AScript.h"
#include "macro/MacroTrace.h"
#include "macro/Script.h"
#include "macro/ui/DebugPanel.h"
#include "macro/ui/PanelAlertManager.h"
#include "reports/ReportFormat.h"
#include "reports/WorkbookMgrDoesPrint.h"
#include "reports/ui/ReportPrinting.h"
#include "view/SheetView.h"
#include "window/WorkbookWindow.h"
#include "workbook/WorkbookMgr.h"

#include <QAction>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <filesystem>
#include <string>
#include <vector>

namespace vorn {

namespace {

class MacroWindowHooksTest : public AppFixture {
protected:
    ~MacroWindowHooksTest() override {
        setMacroTracing(false);
        DebugPanel::setModalRunner(nullptr);
        setPrintDialogRunner({});
    }
    // Runs the text as the workbook's macro "M" on the window's sheet.
    bool runMacro(WorkbookWindow* window, const std::string& text) {
        AScript macro;
        macro.setName("M");
        macro.setText(text);
        Script::of(window->mgr().document()).addScript(macro);
        return window->theSheet()->runScript("M", 1);
    }
    static std::vector<std::string> sheetNames(WorkbookWindow* window) {
        std::vector<std::string> result;
        for (const auto& key : window->mgr().document().sheetList()) result.push_back(key->sheetName());
        return result;
    }
};

TEST_F(MacroWindowHooksTest, TraceMacrosSwitchesTheTracePanelOnAndStopBreaks) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    // The program's manager speaks through the macro panels.
    EXPECT_NE(dynamic_cast<PanelAlertManager*>(&alertManager()), nullptr);
    QAction* item = delegate->mainMenu().itemFor("traceMacros:");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(macroTracing());
    item->trigger();
    EXPECT_TRUE(macroTracing());
    EXPECT_TRUE(item->isChecked());

    std::vector<std::string> shown;
    bool stop = false;
    DebugPanel::setModalRunner([&](DebugPanel& panel) {
        shown.push_back(panel.text().toStdString());
        (stop ? panel.stopButton() : panel.continueButton())->click();
    });
    EXPECT_TRUE(runMacro(window, "A1 := 7\nA2 := A1 * 2"));
    EXPECT_EQ(shown, (std::vector<std::string>{"A1: A1 := 7\n", "A1: A2 := A1 * 2\n"}));
    stop = true;
    shown.clear();
    EXPECT_FALSE(runMacro(window, "A3 := 1\nA4 := 2"));
    EXPECT_EQ(shown.size(), 1u);
    // The error is told with its tag.
    ASSERT_FALSE(alerts.alerts().empty());
    EXPECT_NE(alerts.alerts().back().message.find("!BREAK"), std::string::npos) << alerts.alerts().back().message;

    item->trigger();
    EXPECT_FALSE(macroTracing());
    EXPECT_FALSE(item->isChecked());
}

TEST_F(MacroWindowHooksTest, PrintAndReportShowThePrintPanelOnceAndPrintEveryTime) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    window->theSheet()->enterCellString("figures", makeAddress(0, 0), 0, nullptr, nullptr);
    ReportFormat rf;
    rf.setName("Monthly");
    rf.setRange(0, "A1:A5");
    addReport(window->mgr(), rf);
    const std::string file = pathIn("macro.ps");
    int asked = 0;
    setPrintDialogRunner([&](QPrintDialog& dialog) {
        ++asked;
        // A named report's or a range's print has no report chooser.
        EXPECT_EQ(dialog.findChild<QListWidget*>(QStringLiteral("ReportChooser")), nullptr);
        dialog.printer()->setOutputFileName(QString::fromStdString(file));
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(runMacro(window, "REPORT(\"Monthly\")"));
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(std::filesystem::exists(file));
    std::filesystem::remove(file);
    EXPECT_TRUE(runMacro(window, "PRINT(A1:B3)\nREPORT(\"Nope\")\nPRINT(\"Monthly\")"));
    setPrintDialogRunner({});
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(std::filesystem::exists(file));
    std::filesystem::remove(file);
}

TEST_F(MacroWindowHooksTest, GraphStartsInsideTheVisiblePartOfTheSheet) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    window->resize(800, 600);
    settle();
    EXPECT_TRUE(runMacro(window, "A1 := 1\nB2 := 2\nGRAPH(A1:B2, 3, \"c\")"));
    Graph* graph = window->theSheet()->cells.getGraphWithName("c");
    ASSERT_NE(graph, nullptr);
    const VRect visible = window->sheetView()->visibleRect();
    ASSERT_GE(visible.width, 120.0);
    ASSERT_GE(visible.height, 120.0);
    EXPECT_EQ(graph->frame.x, visible.x + 40.0);
    EXPECT_EQ(graph->frame.y, visible.y + 40.0);
    EXPECT_EQ(graph->frame.width, visible.width - 80.0);
    EXPECT_EQ(graph->frame.height, visible.height - 80.0);
}

// NAMESHEET( and SAVE( rename by the rules of the sheet's tab: an empty
// name or another sheet's is refused with the tab's alert and the macro
// stops with an error; a new name relinks the formulas that named the old.
TEST_F(MacroWindowHooksTest, MacroRenamesOfTheSheetTakeTheTabsRules) {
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
        EXPECT_EQ(sheetNames(window), (std::vector<std::string>{"Sheet 1", "Sheet 2"}));
    }
    EXPECT_EQ(first->getCellString(makeAddress(0, 1)), "=\"Sheet 2\"!A1*2");

    alerts.clear();
    EXPECT_TRUE(runMacro(window, "NAMESHEET(\"Data\")"));
    EXPECT_TRUE(alerts.alerts().empty());
    EXPECT_EQ(sheetNames(window), (std::vector<std::string>{"Sheet 1", "Data"}));
    EXPECT_EQ(first->getCellString(makeAddress(0, 1)), "=\"Data\"!A1*2");
    first->doRecalc();
    EXPECT_EQ(first->cells.getCellNumber(makeAddress(0, 1)), 10);
    // The sheet's own name again is no change and no error.
    EXPECT_TRUE(runMacro(window, "NAMESHEET(\"Data\")"));
    EXPECT_TRUE(alerts.alerts().empty());
}

}  // namespace

}  // namespace vorn
