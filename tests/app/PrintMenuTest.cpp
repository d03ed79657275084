// The File menu's Print Preview: the pages of the selection in a preview,
// without the print dialog.
#include "tests/app/AppTestSupport.h"

#include "engine/Sheet.h"
#include "reports/ui/ReportPrinting.h"
#include "view/SheetView.h"
#include "window/WorkbookWindow.h"

#include <QAction>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

namespace vorn {
namespace {

class PrintMenuTest : public AppFixture {};

TEST_F(PrintMenuTest, PrintPreviewShowsThePagesOfTheSelection) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    window->windowDidBecomeMain();
    Sheet* sheet = window->theSheet();
    // The sheet is twice as tall as the selection: only rows 0 to 99 of column 0 are filled and
    // selected.
    sheet->cells.sheetDefaults().numRows = 200;
    for (std::uint32_t row = 0; row < 100; ++row)
        sheet->enterCellString(("row " + std::to_string(row + 1)).c_str(), makeAddress(row, 0), 0, nullptr, nullptr);
    window->sheetView()->setRange(makeAddress(0, 0), makeAddress(99, 0), makeAddress(0, 0), 0);
    // Stays -1 if the runner is never called or finds no preview widget, so the page check fails
    // in those cases too.
    int pages = -1;
    // Takes the place of running the dialog and returns at once, so the test doesn't wait for a
    // user.
    setPreviewDialogRunner([&](QPrintPreviewDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Print Preview");
        if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) {
            // The dialog is never shown here, so the pages must be generated by hand before they
            // can be counted.
            preview->updatePreview();
            pages = preview->pageCount();
        }
        return int(QDialog::Rejected);
    });
    int asked = 0;
    setPrintDialogRunner([&](QPrintDialog&) {
        ++asked;
        return int(QDialog::Rejected);
    });
    QAction* item = menuItem(window, QStringLiteral("&File"), QStringLiteral("Print Pre&view..."));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    settle();
    // Both runners hold references to local variables of this test, so they must be removed before
    // it returns.
    setPreviewDialogRunner({});
    setPrintDialogRunner({});
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(asked, 0);
}

}  // namespace
}  // namespace vorn
