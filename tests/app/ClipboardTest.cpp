// Cut, Copy, Paste and Clear through the Edit menu, between windows and with
// other programs over the system clipboard, and delimited text through the
// File menu.
#include "AppTestSupport.h"

#include "document/RangeSnapshot.h"
#include "engine/CellAddress.h"
#include "engine/Sheet.h"
#include "view/SheetView.h"
#include "window/TextDelimiterPanel.h"
#include "window/WorkbookWindow.h"
#include "workbook/WorkbookMgr.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <sstream>

namespace vorn {

namespace {

class ClipboardTest : public AppFixture {
protected:
    // The panel hook is global, and the functions installed by the tests capture their locals by
    // reference. It has to be emptied before another test could call it.
    ~ClipboardTest() override { setDelimitedTextPanel({}); }

    void command(const char* name) { menuCommand(name); }
    // Reports failures with EXPECT because ASSERT cannot be used in a function that returns a
    // value. Callers check for null themselves. Waiting for activation matters, since the menu
    // commands are sent without naming a window.
    WorkbookWindow* activeWorkbook() {
        WorkbookWindow* window = newWorkbook();
        EXPECT_NE(window, nullptr);
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        }
        return window;
    }
    static void select(WorkbookWindow* window, CellAddress first, CellAddress last) {
        window->sheetView()->setRange(first, last, CellAddress::none(), 0);
    }
    // Gives the cell's input and not its result: for a formula that is text such as "=D3+1".
    static std::string input(WorkbookWindow* window, std::uint32_t row, std::uint32_t col) {
        return window->theSheet()->getCellString(makeAddress(row, col));
    }
    static void enter(WorkbookWindow* window, std::uint32_t row, std::uint32_t col, const char* text) {
        window->theSheet()->enterCellString(text, makeAddress(row, col), 0, nullptr, nullptr);
    }
    std::string undoTitle() { return delegate->mainMenu().itemFor("undo:")->text().toStdString(); }
};

TEST_F(ClipboardTest, TheEditMenuCopiesPastesCutsAndUndoesAndRedoesEach) {
    WorkbookWindow* window = activeWorkbook();
    ASSERT_NE(window, nullptr);
    enter(window, 0, 0, "41");
    enter(window, 0, 1, "=A1+1");
    select(window, makeAddress(0, 0), makeAddress(0, 1));
    command("copy:");
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("application/x-vorn-TbCellType"));

    // Pasted at one cell, the block fills D3:E3; undo takes all of it back.
    select(window, makeAddress(2, 3), makeAddress(2, 3));
    // The formula moves from B1 to E3, two rows down and three columns right, so its reference
    // moves from A1 to D3 and the text becomes "=D3+1".
    command("paste:");
    EXPECT_EQ(input(window, 2, 3), "41");
    EXPECT_EQ(input(window, 2, 4), "=D3+1");
    EXPECT_EQ(undoTitle(), "Undo Paste");
    command("undo:");
    EXPECT_EQ(input(window, 2, 3), "");
    EXPECT_EQ(input(window, 2, 4), "");
    command("redo:");
    EXPECT_EQ(input(window, 2, 4), "=D3+1");

    select(window, makeAddress(0, 0), makeAddress(0, 1));
    // The pasted block at D3:E3 is still there from the redo; the cut touches only the original
    // A1:B1, and the clear step below uses D3 again.
    command("cut:");
    EXPECT_EQ(input(window, 0, 0), "");
    EXPECT_EQ(undoTitle(), "Undo Cut");
    command("undo:");
    EXPECT_EQ(input(window, 0, 0), "41");
    EXPECT_EQ(input(window, 0, 1), "=A1+1");
    // The selection is the one the cut had.
    EXPECT_EQ(window->sheetView()->upperLeftCorner(), makeAddress(0, 0));
    EXPECT_EQ(window->sheetView()->lowerRightCorner(), makeAddress(0, 1));
    command("redo:");
    // The redo has to empty the cells again from the undo history alone, without a new cut
    // command.
    EXPECT_EQ(input(window, 0, 1), "");

    select(window, makeAddress(2, 3), makeAddress(2, 3));
    command("clear:");
    EXPECT_EQ(input(window, 2, 3), "");
    command("undo:");
    EXPECT_EQ(input(window, 2, 3), "41");
    EXPECT_TRUE(alerts.alerts().empty());
}

TEST_F(ClipboardTest, CellsTravelBetweenWindowsExactly) {
    WorkbookWindow* first = activeWorkbook();
    ASSERT_NE(first, nullptr);
    enter(first, 0, 0, "2.5");
    enter(first, 1, 0, "label");
    enter(first, 1, 1, "=A1*4");
    // The bold style is there so that formatting is compared as well as content.
    first->theSheet()->cells.setCellToFontStyle(makeAddress(1, 0), kFontStyleBold);
    // Taken before the copy, so it also serves as the reference if copying were to alter the
    // source.
    const ByteBuffer before = takeRangeSnapshot(*first->theSheet(), makeAddress(0, 0), makeAddress(1, 1));
    select(first, makeAddress(0, 0), makeAddress(1, 1));
    command("copy:");

    WorkbookWindow* second = activeWorkbook();
    ASSERT_NE(second, nullptr);
    select(second, makeAddress(0, 0), makeAddress(0, 0));
    command("paste:");
    // Compares whole snapshots byte for byte. The block is pasted at the same address it came
    // from, so "=A1*4" needs no adjusting and the two can be equal.
    EXPECT_EQ(takeRangeSnapshot(*second->theSheet(), makeAddress(0, 0), makeAddress(1, 1)), before);
}

TEST_F(ClipboardTest, PlainTextFromAnotherProgramEntersNumbersAndFormulas) {
    WorkbookWindow* window = activeWorkbook();
    ASSERT_NE(window, nullptr);
    // Tabs separate columns and newlines rows, so this fills A1:B2. The formula gives 5 * 2 = 10,
    // and 7% is entered as the number 0.07.
    QGuiApplication::clipboard()->setText(QStringLiteral("5\t=A1*2\nname\t7%\n"));
    select(window, makeAddress(0, 0), makeAddress(0, 0));
    command("paste:");
    Sheet& sheet = *window->theSheet();
    EXPECT_DOUBLE_EQ(sheet.cells.findCell(makeAddress(0, 0))->value().number, 5.0);
    ASSERT_TRUE(sheet.cells.findCell(makeAddress(0, 1))->hasFormula());
    EXPECT_DOUBLE_EQ(sheet.cells.findCell(makeAddress(0, 1))->value().number, 10.0);
    EXPECT_EQ(input(window, 1, 0), "name");
    EXPECT_DOUBLE_EQ(sheet.cells.findCell(makeAddress(1, 1))->value().number, 0.07);

    // What Vorn copies reaches other programs as tab-separated text.
    select(window, makeAddress(0, 0), makeAddress(0, 1));
    command("copy:");
    // The plain text holds the formula's result, 10, where the cell itself holds "=A1*2".
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "5\t10\n");
}

TEST_F(ClipboardTest, TheFileMenuImportsAndExportsDelimitedText) {
    const std::string source = pathIn("prices.csv");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the import reads it.
    std::ofstream(source) << "item;cost\npen;2.5\n";
    std::vector<DelimitedPanelKind> asked;
    std::string target;
    // One hook answers both panels. It captures target by reference, so the path assigned further
    // down is the one the export sees. The row delimiter is passed as a backslash and an n, two
    // characters, and not as a newline.
    setDelimitedTextPanel([&](DelimitedPanelKind kind, QWidget*) -> std::optional<DelimitedFileChoice> {
        asked.push_back(kind);
        return DelimitedFileChoice{kind == DelimitedPanelKind::Import ? source : target, ";", "\\n"};
    });
    command("importTabText:");
    ASSERT_EQ(delegate->openSheets().size(), 1u);
    WorkbookWindow* window = delegate->openSheets().back();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(window->theSheet()->name, std::optional<std::string>("prices.csv"));
    EXPECT_EQ(input(window, 1, 1), "2.5");

    target = pathIn("out.txt");
    select(window, makeAddress(0, 0), makeAddress(1, 1));
    command("exportTabText:");
    std::ifstream in(target);
    std::stringstream written;
    written << in.rdbuf();
    // The export reproduces the imported text exactly, with the same delimiters and a newline
    // after the last row.
    EXPECT_EQ(written.str(), "item;cost\npen;2.5\n");
    EXPECT_EQ(asked, (std::vector<DelimitedPanelKind>{DelimitedPanelKind::Import, DelimitedPanelKind::Export}));
}

TEST_F(ClipboardTest, TheStopKeyStopsAnImportAndOpensNothing) {
    const std::string source = pathIn("rows.csv");
    std::ofstream(source) << "1,2\n3,4\n";
    setDelimitedTextPanel([&](DelimitedPanelKind, QWidget*) -> std::optional<DelimitedFileChoice> {
        return DelimitedFileChoice{source, ",", "\\n"};
    });
    // Escape, waiting in the queue when the import looks at the input.
    QCoreApplication::postEvent(delegate->menuWindow(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    // The key press was posted, not sent, so it is still in the queue when the import starts.
    command("importTabText:");
    EXPECT_TRUE(delegate->openSheets().empty());
    // Ctrl+. stops it as well; a later import without a key goes through.
    QCoreApplication::postEvent(delegate->menuWindow(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Period, Qt::ControlModifier));
    command("importTabText:");
    EXPECT_TRUE(delegate->openSheets().empty());
    // Each stopped import used up its own key press. With none left, this one completes, which
    // also shows that a stop is not remembered.
    command("importTabText:");
    ASSERT_EQ(delegate->openSheets().size(), 1u);
    EXPECT_EQ(input(delegate->openSheets().back(), 1, 1), "4");
}

TEST_F(ClipboardTest, TheExportPanelIsTitledExport) {
    WorkbookWindow* window = activeWorkbook();
    ASSERT_NE(window, nullptr);
    // Without a replacement the real file dialog opens, which is what this test needs to see.
    setDelimitedTextPanel({});
    QString title;
    // Queued before the command, because the dialog blocks it until it is closed; the timer fires
    // in the dialog's own event loop.
    QTimer::singleShot(0, [&title] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible()) {
                title = dialog->windowTitle();
                // Rejecting the dialog lets the command return without writing a file. The title
                // is read first, while the dialog is known to be there.
                dialog->reject();
            }
        }
    });
    command("exportTabText:");
    // The title stays empty if no visible file dialog was found, so that case fails here too.
    EXPECT_EQ(title, QStringLiteral("Export"));
}

}  // namespace

}  // namespace vorn
