// The Format menu on a workbook window: the commands change what the sheet
// view paints, undo and redo put it back and again, drops go to the cell or
// selection under them, the font panel serves the front workbook, and the
// display-format items list the workbook's table.
#include "AppTestSupport.h"

#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "engine/pFont.h"
#include "panels/CellFormatPanel.h"
#include "panels/TbFontPanel.h"
#include "view/SheetView.h"
#include "view/SyncScrollView.h"
#include "window/FontPanel.h"
#include "window/WorkbookWindow.h"
#include "workbook/WorkbookMgr.h"

#include <QAction>
#include <QFontDialog>
#include <QImage>
#include <QScrollBar>

namespace vorn {
namespace {

// Drives menu commands, drops and the font panel against a workbook window and checks the sheet's
// stored formats, the painted pixels and the undo titles. The fixture puts text in B2 and C3 and
// selects B2:C3, and the tests count on that selection. Commands go through choose(), which finds
// the menu item by command name and operand, triggers it and lets the application settle before
// the checks run. Drops skip the menu and hand the view a point in window coordinates, which
// windowPointOf() works out from a cell name.
CellAddress at(const char* text) {
    CellAddress address = CellAddress::none();
    isCellNum(text, address, 0);
    return address;
}

class FormatMenuTest : public AppFixture {
protected:
    FormatMenuTest() {
        window = newWorkbook();
        // Called by hand to make this the front workbook. The font panel test does the same with a
        // second window to move the target of font changes.
        window->windowDidBecomeMain();
        sheet = window->theSheet();
        view = window->sheetView();
        // The text gives a font change something to paint: with empty cells, bold would leave the
        // image as it was. C2 and B3 stay empty, so the tests also cover formats on cells without
        // content.
        sheet->enterCellString("WWWW", at("B2"), 0, nullptr, nullptr);
        sheet->enterCellString("MMMM", at("C3"), 0, nullptr, nullptr);
        view->setRange(at("B2"), at("C3"), at("B2"), 0);
    }

    // The operand tells apart items that share one command, such as the pages of "movePage:". A
    // missing item ends only this helper, as a fatal assertion returns from the function it stands
    // in, so the calling test runs on.
    void choose(const char* command, int operand = 0) {
        QAction* item = delegate->mainMenu().itemFor(command, operand);
        ASSERT_NE(item, nullptr) << command;
        item->trigger();
        settle();
    }
    // What the view paints over B2:C3 and the grid lines around it.
    QImage painted() {
        // A1:D4 reaches one cell beyond the selection on every side, so a border drawn on the
        // outer edge of B2:C3 falls inside the image.
        VRect cells{};
        sheet->getRectForRange(&cells, at("A1"), at("D4"));
        view->repaint();
        // toAlignedRect() rounds outwards and keeps partly covered edge pixels. The fixed RGB32
        // format lets two grabs be compared pixel by pixel, without alpha.
        return view->grab(QRectF(cells.x, cells.y, cells.width, cells.height).toAlignedRect())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // Takes the middle of the cell, away from its edges, then maps it from the view to the window,
    // since the drop methods are given window points here.
    QPoint windowPointOf(const char* cell) {
        VRect r{};
        sheet->getRectForCell(&r, at(cell));
        return view->mapTo(window, QPoint(int(r.x + r.width / 2), int(r.y + r.height / 2)));
    }
    // The size is cut to a whole number, so 12.0 gives "Helvetica 12" and a fraction of a point
    // would not show.
    std::string fontOf(const char* cell) {
        const pFont* font = sheet->cells.fontForCell(at(cell));
        return font->getName() + " " + std::to_string(static_cast<int>(font->getSize()));
    }
    std::string undoTitle() { return delegate->mainMenu().undoItem()->text().toStdString(); }
    std::string redoTitle() { return delegate->mainMenu().redoItem()->text().toStdString(); }

    WorkbookWindow* window = nullptr;
    Sheet* sheet = nullptr;
    SheetView* view = nullptr;
};

TEST_F(FormatMenuTest, BoldAndThickBorderPaintAndUndoAndRedoPutThemBackAndAgain) {
    ASSERT_NE(window, nullptr);
    // The three images plain, bold and framed are the reference states. Each undo or redo below
    // must give back one of them exactly.
    const QImage plain = painted();
    choose("styleFontRange:", kFontStyleBold);
    EXPECT_EQ(fontOf("B2"), "Helvetica-Bold 12");
    const QImage bold = painted();
    // Needed for the later comparisons to mean something: if bold painted nothing new, undo would
    // seem to work without doing anything.
    EXPECT_NE(bold, plain);
    choose("thickBorder:");
    EXPECT_EQ(sheet->getFormatForAddress(at("C3")).otherInfo.border(), 2u);
    const QImage framed = painted();
    EXPECT_NE(framed, bold);
    EXPECT_EQ(undoTitle(), "Undo Thick Border");

    // Two steps are on the stack, font style below border. The first undo returns to bold and
    // offers the border for redo, the second returns to plain and offers the font style.
    choose("undo:");
    EXPECT_EQ(painted(), bold);
    EXPECT_EQ(redoTitle(), "Redo Thick Border");
    choose("undo:");
    EXPECT_EQ(painted(), plain);
    EXPECT_EQ(redoTitle(), "Redo Set Font Style");
    choose("redo:");
    EXPECT_EQ(painted(), bold);
    choose("redo:");
    EXPECT_EQ(painted(), framed);
    EXPECT_EQ(undoTitle(), "Undo Thick Border");
}

TEST_F(FormatMenuTest, ADropInsideTheSelectionChangesTheRangeAndOutsideOneCell) {
    const ColorWord red = TbColorFromRGB(255, 0, 0, 0);
    // C3 is only one corner of the selection, yet all four cells must turn red, the empty ones
    // included.
    view->acceptTbColor(red, windowPointOf("C3"));
    for (const char* cell : {"B2", "C2", "B3", "C3"}) EXPECT_EQ(sheet->getFormatForAddress(at(cell)).textColor, red);
    EXPECT_EQ(undoTitle(), "Undo Drop Color");

    const ColorWord blue = TbColorFromRGB(0, 0, 255, 0);
    // E5 lies outside B2:C3, so it alone turns blue. C3 keeps its red, and D4, between the two,
    // keeps the default colour.
    view->acceptTbColor(blue, windowPointOf("E5"));
    EXPECT_EQ(sheet->getFormatForAddress(at("E5")).textColor, blue);
    EXPECT_EQ(sheet->getFormatForAddress(at("C3")).textColor, red);
    EXPECT_EQ(sheet->getFormatForAddress(at("D4")).textColor, sheet->cells.defaultFormat().textColor);

    view->acceptFont(QFont(QStringLiteral("Liberation Mono"), 14), windowPointOf("E6"));
    // The sheet stores its own font name: Liberation Mono from the Qt side becomes Courier, as
    // Liberation Serif becomes Times-Roman further down.
    EXPECT_EQ(fontOf("E6"), "Courier 14");
    EXPECT_EQ(undoTitle(), "Undo Drop Font");
    choose("undo:");
    EXPECT_EQ(fontOf("E6"), "Helvetica 12");
    // This undo takes back the blue drop. The title still reads "Undo Drop Color" because the red
    // drop lies beneath it.
    choose("undo:");
    EXPECT_EQ(sheet->getFormatForAddress(at("E5")).textColor, sheet->cells.defaultFormat().textColor);
    EXPECT_EQ(undoTitle(), "Undo Drop Color");

    // A pattern past the 87 changes nothing.
    view->acceptPattern(90, windowPointOf("B2"));
    // The title is still that of the red drop, so the refused pattern left no undo step.
    EXPECT_EQ(undoTitle(), "Undo Drop Color");
}

TEST_F(FormatMenuTest, TheFontPanelSetsTheFontOfTheFrontWorkbookOnly) {
    choose("fontPanel:");
    QFontDialog* panel = FontPanel::shared().dialog();
    ASSERT_TRUE(panel->isVisible());
    QFont times(QStringLiteral("Liberation Serif"));
    times.setPointSizeF(18.0);
    // Setting the font and accepting the dialog from code stands in for a user who picks a font
    // and confirms it.
    panel->setCurrentFont(times);
    panel->accept();
    settle();
    EXPECT_EQ(fontOf("C3"), "Times-Roman 18");
    EXPECT_EQ(undoTitle(), "Undo Set Font");

    // Another workbook in front: this one is left alone.
    WorkbookWindow* other = newWorkbook();
    ASSERT_NE(other, nullptr);
    other->windowDidBecomeMain();
    // The first window is passed here although the other workbook was made main last. The font
    // must still go to the other one, which the checks on both sheets show.
    FontPanel::shared().orderFront(times, window);
    QFont courier(QStringLiteral("Liberation Mono"));
    courier.setPointSizeF(9.0);
    panel->setCurrentFont(courier);
    panel->accept();
    settle();
    EXPECT_EQ(fontOf("C3"), "Times-Roman 18");
    Sheet* otherSheet = other->theSheet();
    EXPECT_EQ(otherSheet->cells.fontForCell(otherSheet->currentCell)->getName(), "Courier");
}

TEST_F(FormatMenuTest, TheDisplayFormatItemsListTheWorkbooksTable) {
    MainMenu& menu = delegate->mainMenu();
    // Fills the menu from the table first, so that the lookup by index below can find its items.
    menu.refreshDisplayFormats();
    const DisplayFormatTable& table = window->mgr().document().displayFormats;
    QAction* item = menu.itemFor("rangeDisplayFormat:", 9);
    ASSERT_NE(item, nullptr);
    // Qt menus write a literal ampersand as "&&", so the text is turned back before it is compared
    // with the table's name.
    EXPECT_EQ(item->text().replace(QStringLiteral("&&"), QStringLiteral("&")).toStdString(), table.nameAtIndex(9));
    // The item for the last index must exist too, which shows that the menu reaches the end of the
    // table.
    EXPECT_EQ(menu.itemFor("rangeDisplayFormat:", table.count() - 1) != nullptr, true);
    item->trigger();
    settle();
    EXPECT_EQ(sheet->getFormatForAddress(at("C3")).displayFormat, 9);
    EXPECT_EQ(undoTitle(), "Undo Set Display Format");
}

TEST_F(FormatMenuTest, PagesMoveByTheVisibleSizeAndStopAtTheFirstRow) {
    // A large sheet gives both scroll bars room to move; otherwise a page down or right could
    // leave them at 0.
    sheet->setMaxNumberOfRows(2000);
    sheet->setMaxNumberOfColumns(200);
    settle();
    QScrollBar* vertical = window->scrollView()->verticalScrollBar();
    QScrollBar* horizontal = window->scrollView()->horizontalScrollBar();
    const QString titles[] = {QStringLiteral("Page &Left"), QStringLiteral("Page R&ight"), QStringLiteral("Page &Up"),
                              QStringLiteral("Page &Down"), QStringLiteral("&Home")};
    // The tag is the index into titles: 0 left, 1 right, 2 up, 3 down, 4 home. The titled entry in
    // the Sheet menu must be the very action found by command and tag.
    for (int tag = 0; tag < 5; ++tag)
        EXPECT_EQ(menuItem(window, QStringLiteral("&Sheet"), titles[tag]), delegate->mainMenu().itemFor("movePage:", tag))
            << tag;
    choose("movePage:", 2);  // up at the top edge
    choose("movePage:", 0);  // left at the left edge
    EXPECT_EQ(vertical->value(), 0);
    EXPECT_EQ(horizontal->value(), 0);
    choose("movePage:", 3);
    EXPECT_GT(vertical->value(), 0);
    choose("movePage:", 1);
    EXPECT_GT(horizontal->value(), 0);
    // One page down followed by one page up must land on exactly 0.
    choose("movePage:", 2);
    EXPECT_EQ(vertical->value(), 0);
    view->setCellAd(at("D9"));
    choose("movePage:", 4);
    EXPECT_EQ(view->theCellAddress(), at("A1"));
}

// Make Default Format resets the range and tells an open cell format
// inspector, which shows the current cell's new format.
TEST_F(FormatMenuTest, MakeDefaultFormatTellsTheCellFormatInspector) {
    choose("styleFontRange:", 1);  // bold
    choose("cellStyleInspector:");
    CellFormatPanel* panel = CellFormatPanel::existing();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isActive());
    // The inspector must differ from the default beforehand, or the equality after
    // "setToDefaults:" would prove nothing.
    EXPECT_NE(panel->theFormat(), sheet->cells.defaultFormat());
    choose("setToDefaults:");
    EXPECT_EQ(sheet->getFormatForAddress(at("B2")), sheet->cells.defaultFormat());
    EXPECT_EQ(panel->theFormat(), sheet->cells.defaultFormat());
    // The title still names the bold change from the start of the test, not the reset.
    EXPECT_EQ(undoTitle(), "Undo Set Font Style");
}

// The font panel on screen follows the current cell.
TEST_F(FormatMenuTest, MovingTheCurrentCellShowsItsFontInTheFontPanel) {
    // Narrows the selection to C3, so the font set below leaves A1 with the default that the
    // sample check expects.
    view->setRange(at("C3"), at("C3"), at("C3"), 0);
    view->setCellAd(at("C3"));
    choose("fontPanel:");
    QFont times(QStringLiteral("Liberation Serif"));
    times.setPointSizeF(18.0);
    TbFontPanel& panel = TbFontPanel::sharedFontPanel();
    panel.setCurrentFont(times);
    panel.accept();
    settle();
    ASSERT_EQ(fontOf("C3"), "Times-Roman 18");
    // Brings the panel up again after accept(), as the test is about a panel that is on screen
    // while the current cell moves.
    choose("fontPanel:");
    view->setCellAd(at("A1"));
    EXPECT_EQ(panel.sampleFont(), (FontDragRecord{"Helvetica", 12}));
    view->moveCellBy(2, 2);  // to C3, as the arrow keys move it
    EXPECT_EQ(panel.sampleFont(), (FontDragRecord{"Times-Roman", 18}));
}

}  // namespace
}  // namespace vorn
