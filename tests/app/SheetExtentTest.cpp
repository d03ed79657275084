// The sheet's extent covers its cells after an import, a paste, a macro and
// a load, so that the scroll bar and the jump keys reach the last of them,
// through the real window.
#include "AppTestSupport.h"

#include "engine/ACell.h"
#include "engine/Sheet.h"
#include "macro/AScript.h"
#include "macro/Script.h"
#include "view/SheetView.h"
#include "view/SyncScrollView.h"
#include "window/TextDelimiterPanel.h"
#include "window/WorkbookWindow.h"
#include "workbook/WorkbookMgr.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>

#include <fstream>
#include <functional>
#include <string>

namespace vorn {

namespace {

constexpr std::uint32_t kLastRow = 24999;

class SheetExtentTest : public AppFixture {
protected:
    ~SheetExtentTest() override { setDelimitedTextPanel({}); }

    static std::string rowsText() {
        std::string text;
        for (std::uint32_t i = 0; i <= kLastRow; ++i) text += std::to_string(i) + "\t" + std::to_string(2 * i) + "\n";
        return text;
    }

    // The scroll bar at its end shows the last row, and Shift+Down from A1
    // (the jump to the edge of the data), pressed jumps times, reaches it.
    static void expectLastRowReached(WorkbookWindow* window, const char* what, int jumps = 1) {
        ASSERT_NE(window, nullptr) << what;
        settle();
        Sheet& sheet = *window->theSheet();
        SheetView* view = window->sheetView();
        EXPECT_GT(sheet.getGlobalFormat()->numRows, int(kLastRow)) << what;
        QScrollBar* bar = window->scrollView()->verticalScrollBar();
        bar->setValue(bar->maximum());
        settle();
        VRect lastCell;
        sheet.getRectForCell(&lastCell, makeAddress(kLastRow, 0));
        const VRect visible = view->visibleRect();
        EXPECT_GE(visible.y + visible.height, lastCell.y + lastCell.height) << what;

        view->setRange(makeAddress(0, 0), makeAddress(0, 0), CellAddress::none(), 0);
        for (int i = 0; i < jumps; ++i) {
            QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
            settle();
        }
        EXPECT_EQ(rowOfAddress(view->theCellAddress()), kLastRow) << what;
    }
};

TEST_F(SheetExtentTest, ImportPasteAndMacrosReachTheLastRow) {
    const std::string source = pathIn("rows.txt");
    std::ofstream(source) << rowsText();
    setDelimitedTextPanel([&](DelimitedPanelKind, QWidget*) -> std::optional<DelimitedFileChoice> {
        return DelimitedFileChoice{source, "\\t", "\\n"};
    });
    menuCommand("importTabText:");
    ASSERT_EQ(delegate->openSheets().size(), 1u);
    expectLastRowReached(delegate->openSheets().back(), "import");

    WorkbookWindow* pasted = newWorkbook();
    ASSERT_NE(pasted, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(pasted));
    QGuiApplication::clipboard()->setText(QString::fromStdString(rowsText()));
    pasted->sheetView()->setRange(makeAddress(0, 0), makeAddress(0, 0), CellAddress::none(), 0);
    menuCommand("paste:");
    expectLastRowReached(pasted, "paste");

    WorkbookWindow* macro = newWorkbook();
    ASSERT_NE(macro, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(macro));
    AScript script;
    script.setName("M");
    script.setText("A1 := 1\nA2 := 2\nA25000 := 3");
    Script::of(macro->mgr().document()).addScript(script);
    ASSERT_TRUE(macro->theSheet()->runScript("M", 1));
    // From A1 the jump goes to the end of A1:A2, then on to A25000.
    expectLastRowReached(macro, "macro", 2);
}

TEST_F(SheetExtentTest, ALoadedSheetShowsCellsPastItsStoredExtent) {
    const std::string path = pathIn("Tall.Vorn3");
    {
        WorkbookWindow* window = newWorkbook();
        ASSERT_NE(window, nullptr);
        Sheet& sheet = *window->theSheet();
        sheet.cells.newCell(makeAddress(0, 0))->setNumber(1);
        sheet.cells.newCell(makeAddress(1, 0))->setNumber(2);
        sheet.cells.newCell(makeAddress(kLastRow, 0))->setNumber(3);
        // As a file written before every cell grew the extent has it.
        sheet.getGlobalFormat()->numRows = 20;
        ASSERT_TRUE(window->saveAs(path));
        window->close();
        settle();
    }
    WorkbookWindow* opened = delegate->openVornFile(path);
    ASSERT_NE(opened, nullptr);
    expectLastRowReached(opened, "load", 2);
}

}  // namespace

}  // namespace vorn
