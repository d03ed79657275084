// The Report panel: its list and buttons, saving and renaming, print
// ranges, the page with its tags, page setup, and printing from the panel.
#include "tests/window/WindowTestSupport.h"

#include "engine/Sheet.h"
#include "panels/FontDragData.h"
#include "platform/kit/ClipboardPasteboard.h"
#include "reports/ReportFormat.h"
#include "reports/TagDragData.h"
#include "reports/WorkbookMgrDoesPrint.h"
#include "reports/ui/PageSetupPanel.h"
#include "reports/ui/PaletteTag.h"
#include "reports/ui/PaperViewer.h"
#include "reports/ui/Report.h"
#include "reports/ui/ReportPrinting.h"
#include "reports/ui/TbPaperView.h"
#include "support/CommandRoutes.h"
#include "view/SheetView.h"
#include "view/SizeUnits.h"
#include "workbook/MiscUndoManager.h"
#include "workbook/WorkbookMgr.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

#include <filesystem>
#include <fstream>

namespace vorn {

namespace {

// Each test drives the one shared Report panel, opened on a fresh workbook. Mouse, key and drop
// helpers send input straight to its page in page points, and runner hooks stand in for the modal
// dialogs, so no test waits for a user.
class ReportPanelTest : public WindowTest {
protected:
    // The panel is shared by the whole program, so one left by an earlier test is released first.
    // existing() is asked only after the command has run, since that command is what creates the
    // panel.
    ReportPanelTest() {
        Report::releaseShared();
        window = newWindow("Book");
        mgr = &window->mgr();
        window->performSelector("reportSetup:", nullptr);
        panel = Report::existing();
    }
    // The runners hold lambdas that often refer to a test's locals, so they are cleared here, even
    // when an assertion has ended the test early. The preview runner isn't among them; a test that
    // sets it clears it itself.
    ~ReportPanelTest() override {
        Report::releaseShared();
        setPageSetupRunner({});
        setPrintDialogRunner({});
        setPageSetupPanelRunner({});
    }

    // A press, drag and release on the page, in page points.
    void dragOnPage(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = {}) {
        TbPaperView* page = panel->page();
        // Page points count up from the bottom edge and widget pixels down from the top, so y is
        // flipped before scaling. On a page 792 high, (100, 700) becomes (100, 92) at full size
        // and (50, 46) at half.
        const auto at = [page](QPointF p) {
            const PageLayout& l = page->layout();
            return QPointF(p.x() * l.scale, (l.pageHi - p.y()) * l.scale);
        };
        send(QEvent::MouseButtonPress, at(from), Qt::LeftButton, modifiers);
        // Equal points send no move at all, which makes the call a plain click. Otherwise the
        // pointer goes to the end by way of the middle, so the page sees a drag under way before
        // it finishes.
        if (from != to) {
            send(QEvent::MouseMove, at((from + to) / 2), Qt::LeftButton, modifiers);
            send(QEvent::MouseMove, at(to), Qt::LeftButton, modifiers);
        }
        // The buttons passed are those still held, and after the release there are none.
        send(QEvent::MouseButtonRelease, at(to), Qt::NoButton, modifiers);
    }
    void send(QEvent::Type type, QPointF at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(type, at, panel->page()->mapToGlobal(at), Qt::LeftButton, buttons, modifiers);
        QApplication::sendEvent(panel->page(), &event);
    }
    // A drop of mime data at a point of the page, in page points.
    void dropOnPage(QMimeData* data, QPointF at) {
        // The data is deleted after the drop, so callers pass a heap object they own and don't use
        // it again. The page is called directly, without a drag by the window system.
        panel->page()->performDrop(data, at);
        delete data;
    }
    // The event goes to the page itself, so the key works whichever widget has the focus.
    void pressKey(Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(panel->page(), &event);
    }
    // A new report of that name with one Page # tag on it, saved.
    void addReportWithPageTag(const std::string& name) {
        // The order matters: add() starts an empty report on the page, the name and the tag go
        // into that edit, and change() saves it. The drop point makes the tag's x 100, which later
        // tests count on.
        panel->add();
        panel->nameField()->setText(QString::fromStdString(name));
        dropOnPage(panel->paletteTag(kTagPageNumber)->dragData(), {100, 700});
        panel->change();
    }
    // This is an EXPECT because an ASSERT can't be used in a function that returns a value. The
    // reference leads into the layout's own tags, so keep a copy, as with frameOf(), over an edit
    // that may move or remove them.
    const PageTag& onlyTag() const {
        EXPECT_EQ(panel->page()->layout().tags().size(), 1u);
        return panel->page()->layout().tags().front();
    }

    WorkbookWindow* window = nullptr;
    WorkbookMgr* mgr = nullptr;
    Report* panel = nullptr;
};

std::optional<std::string> pdfText(const std::string& file) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // No value means only that the tool is missing; callers skip their test then.
    if (program.isEmpty()) return std::nullopt;
    QProcess process;
    // Kept in place: a plain run joins "-1-" to the next line as a hyphenation.
    process.start(program, {QStringLiteral("-layout"), QString::fromStdString(file), QStringLiteral("-")});
    process.waitForFinished(60000);
    return process.readAllStandardOutput().toStdString();
}

}  // namespace

TEST_F(ReportPanelTest, AWorkbookWithoutReportsShowsAnEmptyListAndNoPrint) {
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isOpen());
    EXPECT_EQ(panel->theMgr(), mgr);
    EXPECT_EQ(panel->reportList()->count(), 0);
    // With no report chosen the button shows the bare word; later tests see a colon and the
    // report's name added to it.
    EXPECT_EQ(panel->printButton()->text(), "Print");
    EXPECT_FALSE(panel->printButton()->isEnabled());
    EXPECT_FALSE(panel->changeButton()->isEnabled());
    EXPECT_FALSE(panel->removeButton()->isEnabled());
    // The palette shows captions; the placed tags show samples.
    EXPECT_EQ(panel->paletteTag(kTagPageNumber)->text(), "Page #");
    EXPECT_EQ(panel->paletteTag(kTagCellContents)->text(), "Cell Contents");
    EXPECT_EQ(tagSample(kTagCellContents), "A1");
}

TEST_F(ReportPanelTest, ASavedReportCanBeChosenAndItsNameGoesToThePrintButton) {
    addReportWithPageTag("Q1");
    ASSERT_EQ(numReports(mgr->document()), 1);
    const ReportFormat* saved = findReport(mgr->document(), "Q1");
    ASSERT_NE(saved, nullptr);
    // The four settings are added up so that one comparison covers them: a single one switched on
    // makes the sum differ from 0.
    EXPECT_EQ(saved->showGrid + saved->showTitles + saved->printAcross + saved->ignorePage, 0);
    EXPECT_EQ(saved->getScale(), 1.0f);
    ASSERT_EQ(saved->tagCount(), 1);
    EXPECT_EQ(saved->tagAtIndex(0).type, kTagPageNumber);
    // The saved text is the sample shown on the page, "-#-", not the palette's caption "Page #".
    EXPECT_EQ(saved->tagAtIndex(0).text, "-#-");
    EXPECT_EQ(saved->tagAtIndex(0).mode, 0);
    EXPECT_EQ(panel->printButton()->text(), "Print:Q1");
    EXPECT_EQ(panel->printButton()->property("sendArg").toString(), "Q1");
    // The button holds its command as a command button does, so it can be
    // dragged onto a workbook's buttons with the report's name.
    EXPECT_EQ(panel->printButton()->tag(), 0x050000CBu);
    EXPECT_EQ(panel->printButton()->command().sendAction(), "doPrintReport:");
    EXPECT_EQ(panel->printButton()->command().sendArg(), std::optional<std::string>("Q1"));
    EXPECT_TRUE(panel->printButton()->isEnabled());
    EXPECT_FALSE(panel->detailsWindow()->isVisible());
}

TEST_F(ReportPanelTest, AReportsPrintsAskForThePrinterOnceAndItsPreviewNever) {
    addReportWithPageTag("Q1");
    const std::string file = path("q1.pdf");
    int asked = 0;
    // The counter drives this test. Its value picks the answer, Cancel on the first call and
    // Accept afterwards, and on the fourth call alone the dialog must have the report chooser. The
    // test sets asked by hand further down to land on the value it needs.
    setPrintDialogRunner([&](QPrintDialog& dialog) {
        ++asked;
        // The first report print is cancelled: nothing is printed, and the
        // next one asks again.
        if (asked == 1) return int(QDialog::Rejected);
        EXPECT_EQ(dialog.findChild<QListWidget*>(QStringLiteral("ReportChooser")) != nullptr, asked == 4);
        dialog.printer()->setOutputFileName(QString::fromStdString(file));
        return int(QDialog::Accepted);
    });
    panel->printButton()->click();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(std::filesystem::exists(file));
    // The first round asks for the printer and the second must not, so asked stays at 2. The file
    // is removed after each round, so finding it again proves that the second click printed.
    for (int i = 0; i < 2; ++i) {
        panel->printButton()->click();
        EXPECT_EQ(asked, 2);
        ASSERT_TRUE(std::filesystem::exists(file)) << i;
        std::filesystem::remove(file);
    }
    // A macro's print of the same view goes where the report's went.
    EXPECT_TRUE(window->printRange(*mgr, window->theSheet()->sheetKey, makeAddress(0, 0), makeAddress(1, 1)));
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(std::filesystem::exists(file));
    // A sheet print always asks, with its Reports tab.
    asked = 3;
    // The count was raised to 3 so that this call is the fourth, the one on which the runner
    // expects the chooser.
    window->performCommand("print:", nullptr);
    EXPECT_EQ(asked, 4);

    int previews = 0;
    setPreviewDialogRunner([&](QPrintPreviewDialog&) {
        ++previews;
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(panel->previewButton()->isEnabled());
    EXPECT_EQ(panel->previewButton()->text(), "Preview");
    panel->previewButton()->click();
    setPreviewDialogRunner({});
    EXPECT_EQ(previews, 1);
    // The preview must leave the printer question alone, so the count has not moved.
    EXPECT_EQ(asked, 4);

    // This forgets the printer remembered for the view. The count goes back to 1 so that the next
    // question is the second, which the runner accepts and which expects no chooser.
    clearPrint(*window->sheetView());
    asked = 1;
    panel->printButton()->click();
    EXPECT_EQ(asked, 2);
}

TEST_F(ReportPanelTest, ThePageShowsTheReportsRangeAsItPrints) {
    Sheet* sheet = window->theSheet();
    for (std::uint32_t row = 0; row < 3; ++row)
        sheet->cells.setCellString(makeAddress(row, 0), "WWWWWWWW", 0, nullptr, nullptr, 0);
    // Dark pixels in the printable area's top-left corner, where A1:A3
    // print, leaving out the margin lines.
    const auto inkInCorner = [this] {
        // At full size one pixel is one point, so the margins can be used as pixel positions. With
        // a page 792 high and the top margin at 720, top is 72.
        panel->page()->set100();
        const QImage shown = panel->page()->grab().toImage();
        const double top = panel->page()->layout().pageHi - panel->page()->layout().topMarg;
        int dark = 0;
        // The scan starts 3 pixels inside the margin lines, at x 75 and y 75 for a top of 72, so
        // their own dark pixels aren't counted.
        for (int y = int(top) + 3; y < int(top) + 60; ++y)
            for (int x = 75; x < 150; ++x) dark += qGray(shown.pixel(x, y)) < 100 ? 1 : 0;
        return dark;
    };
    ReportFormat withRange;
    withRange.setName("Ranged");
    withRange.setRange(0, "A1:A3");
    // Without titles, the ink in the corner has to come from the cells.
    withRange.showTitles = 0;
    addReport(*mgr, withRange);
    ReportFormat empty;
    empty.setName("Empty");
    addReport(*mgr, empty);
    // The reports were added to the workbook directly, past the panel, so its list has to be read
    // again. It is sorted by name, which puts Empty at row 0 though it was added last.
    panel->reload();
    panel->reportList()->setCurrentRow(1);  // Ranged
    ASSERT_EQ(panel->nameField()->text(), "Ranged");
    EXPECT_GT(inkInCorner(), 40);
    panel->reportList()->setCurrentRow(0);  // Empty
    ASSERT_EQ(panel->nameField()->text(), "Empty");
    EXPECT_EQ(inkInCorner(), 0);
}

TEST_F(ReportPanelTest, EveryTagOfThePaletteShowsItsWholeCaption) {
    panel->add();
    // The window is asked to be far too small. The layout has to hold it wide enough for the
    // captions, and the events are processed so that the new sizes are in place before they are
    // measured.
    panel->detailsWindow()->resize(200, 200);
    QApplication::processEvents();
    // The loop relies on the palette's types having consecutive values from kTagCellContents to
    // kTagTime; a gap would fail on the null check below.
    for (int type = kTagCellContents; type <= kTagTime; ++type) {
        PaletteTag* tag = panel->paletteTag(type);
        ASSERT_NE(tag, nullptr);
        // The text needs its own width plus the margin on both sides.
        const int needed = tag->fontMetrics().horizontalAdvance(tag->text()) + 2 * tag->margin();
        EXPECT_GE(tag->contentsRect().width(), needed) << tag->text().toStdString();
    }
}

TEST_F(ReportPanelTest, AnEmptyNameIsRefusedAndTheDetailsWindowStays) {
    panel->add();
    ASSERT_TRUE(panel->detailsWindow()->isVisible());
    panel->change();
    // The number is asserted first because indexing an empty list would crash the test.
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].message, "Report format must have a name");
    EXPECT_EQ(numReports(mgr->document()), 0);
    // Closing the window is refused too, so the edit is kept.
    EXPECT_FALSE(panel->detailsWindow()->close());
    EXPECT_TRUE(panel->detailsWindow()->isVisible());
    EXPECT_EQ(alerts.alerts().size(), 2u);
    EXPECT_TRUE(panel->editingReport());
    // Adding another while the edit has no name only alerts.
    panel->add();
    EXPECT_EQ(alerts.alerts().back().message, "Current report format must have a name");
    panel->nameField()->setText("Named");
    // With a name in the field, closing saves the report, so it is found without a call to
    // change().
    EXPECT_TRUE(panel->detailsWindow()->close());
    EXPECT_NE(findReport(mgr->document(), "Named"), nullptr);
}

TEST_F(ReportPanelTest, ARenameInTheSavePromptReplacesTheReportAndOneLetterNamesAreSaved) {
    addReportWithPageTag("Q1");
    panel->reportList()->item(0)->setSelected(true);
    panel->editReport();
    panel->nameField()->setText("Z");
    // The default answer stands for Save. It has to be set before add(), which asks during the
    // call.
    alerts.setAnswer(AlertDefaultReturn);
    panel->add();  // the save prompt, answered "Save"
    ASSERT_FALSE(alerts.alerts().empty());
    EXPECT_EQ(alerts.alerts().back().message, "Save changes to report Z?");
    ASSERT_EQ(numReports(mgr->document()), 1);
    // The report was saved under its old name before, so a count of one and the name Z show that
    // the new one took its place. The tag must come along with it.
    EXPECT_EQ(getReportNumber(mgr->document(), 0), "Z");
    EXPECT_EQ(findReport(mgr->document(), "Z")->tagCount(), 1);
}

TEST_F(ReportPanelTest, ARenameSavedFromTheDetailsWindowLeavesOneReport) {
    addReportWithPageTag("Q1");
    panel->reportList()->item(0)->setSelected(true);
    panel->editReport();
    // This is the same rename by the other route: change() saves directly, with no prompt, and
    // must also drop the report stored as Q1.
    panel->nameField()->setText("Q2");
    panel->change();
    ASSERT_EQ(numReports(mgr->document()), 1);
    EXPECT_EQ(getReportNumber(mgr->document(), 0), "Q2");
    EXPECT_EQ(panel->printButton()->text(), "Print:Q2");
}

TEST_F(ReportPanelTest, ANewRangeNamesTheSheetAndTheSelection) {
    window->sheetView()->setRange(makeAddress(0, 0), makeAddress(19, 3), makeAddress(0, 0), 0);
    panel->add();
    panel->newRange();
    // The selection changes between the two calls, and each call adds a range of what is selected
    // at that moment. A single cell is still written as a range, B2:B2.
    window->sheetView()->setRange(makeAddress(1, 1), makeAddress(1, 1), makeAddress(1, 1), 0);
    panel->newRange();
    ASSERT_EQ(panel->rangeList().size(), 2u);
    // Row 19 and column 3, counted from 0, are row 20 and column D.
    EXPECT_EQ(panel->rangeList()[0].name(), "\"Sheet 1\"::A1:D20");
    EXPECT_EQ(panel->rangeList()[0].sizing(), 0);
    EXPECT_EQ(panel->rangeList()[1].name(), "\"Sheet 1\"::B2:B2");
    EXPECT_EQ(panel->sizing()->itemText(1), "Fit to Width");
    EXPECT_EQ(panel->sizing()->itemText(2), "Fit to Page");
    panel->sizing()->setCurrentIndex(2);
    // Setting the menu's index only changes what it shows; this call stores the index as the
    // sizing of the newest range.
    panel->setSizingTag();
    EXPECT_EQ(panel->rangeList()[1].sizing(), 2);
    // Cancel leaves the table as it was.
    panel->cancelReport();
    EXPECT_EQ(numReports(mgr->document()), 0);
    EXPECT_TRUE(panel->rangeList().empty());
}

TEST_F(ReportPanelTest, ClosingTheWorkbookOrRemovingTheSheetHidesThePanel) {
    addReportWithPageTag("Q1");
    ASSERT_TRUE(panel->window()->isVisible());
    // The workbook of the fixture goes away here, so window and mgr must not be used in the rest
    // of the test, which goes on with another workbook.
    windows.clear();
    EXPECT_FALSE(panel->window()->isVisible());
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(panel->theMgr(), nullptr);
    EXPECT_EQ(panel->theSheet(), nullptr);
    EXPECT_EQ(panel->reportList()->count(), 0);

    WorkbookWindow* other = newWindow("Other");
    // A second sheet is added so that the workbook still has one after removeSheet(). The panel
    // must let go because its sheet went, even though the workbook stays open.
    other->mgr().addSheet();
    other->performSelector("reportSetup:", nullptr);
    ASSERT_NE(panel->theSheet(), nullptr);
    other->mgr().removeSheet();
    EXPECT_FALSE(panel->window()->isVisible());
    EXPECT_EQ(panel->theMgr(), nullptr);
}

TEST_F(ReportPanelTest, ATagDragIsOneUndoStepOnThePanelsWorkbook) {
    panel->add();
    dropOnPage(panel->paletteTag(kTagText)->dragData(), {100, 600});
    // The frame is copied before the drag, as the expected positions and the undo checks below are
    // measured from it.
    const TagFrame start = frameOf(onlyTag().tag);
    // Another workbook in front must not take the step.
    WorkbookWindow* front = newWindow("Front");
    const std::size_t frontUndos = front->mgr().undoMgr().numberOfUndos();

    const QPointF middle(start.x + start.width / 2, start.y + start.height / 2);
    // The press is in the middle of the tag, which moves it without changing its size. Minus 20
    // goes down the page, as y grows upwards.
    dragOnPage(middle, middle + QPointF(30, -20));
    const TagFrame moved = frameOf(onlyTag().tag);
    EXPECT_EQ(moved, (TagFrame{start.x + 30, start.y - 20, start.width, start.height}));
    MiscUndoManager& undo = mgr->undoMgr();
    EXPECT_EQ(undo.undoName(), "Undo alter tag");
    EXPECT_EQ(front->mgr().undoMgr().numberOfUndos(), frontUndos);

    // The arrow key's step goes back to the frame just before the key.
    pressKey(Qt::Key_Up);
    // The Up key moves by one point, and up the page means a larger y.
    EXPECT_EQ(onlyTag().tag.y, moved.y + 1);
    // There are two steps to take back: the first undo returns to the frame after the drag, the
    // second to the frame before it. The redo then brings back the drag only.
    undo.undo();
    EXPECT_EQ(frameOf(onlyTag().tag), moved);
    undo.undo();
    EXPECT_EQ(frameOf(onlyTag().tag), start);
    EXPECT_EQ(undo.redoName(), "Redo alter tag");
    undo.redo();
    EXPECT_EQ(frameOf(onlyTag().tag), moved);
}

TEST_F(ReportPanelTest, MarginLinesDragAndAPlainPressLeavesThemAlone) {
    panel->add();
    // The top margin starts at 720, 72 points below the top of a page 792 high, so the press lands
    // on its line.
    dragOnPage({300, 720}, {300, 700});
    EXPECT_EQ(panel->page()->layout().topMarg, 700);
    // A press and release on the right margin line, at 612 - 72 = 540, sends no move and must
    // leave it in place.
    dragOnPage({540, 300}, {540, 300});
    EXPECT_EQ(panel->page()->layout().rightMarg, 540);
    dragOnPage({72, 300}, {1, 300});
    // A margin stays at least 5 points inside the paper, so the drag to 1 stops there.
    EXPECT_EQ(panel->page()->layout().leftMarg, 5);
}

TEST_F(ReportPanelTest, TheRubberBandSelectsWhatItTouchesAndRestackingResetsOrders) {
    panel->add();
    dropOnPage(panel->paletteTag(kTagDate)->dragData(), {100, 400});
    dropOnPage(panel->paletteTag(kTagTime)->dragData(), {300, 400});
    // Restacking changes the places in the list, so the first tag is followed by its id and not by
    // its index.
    const int first = panel->page()->layout().tags()[0].id;
    // The band runs from (90, 450) to (200, 380), in page points. It crosses the tag dropped at
    // (100, 400) and ends well short of the one at x 300.
    dragOnPage({90, 450}, {200, 380});
    ASSERT_EQ(panel->page()->layout().selection().size(), 1u);
    EXPECT_EQ(panel->page()->layout().selection()[0], first);
    panel->page()->bringToFront();
    // The list runs from back to front, so the tag brought forward must now be the last.
    EXPECT_EQ(panel->page()->layout().tags().back().id, first);
    for (const PageTag& item : panel->page()->layout().tags()) EXPECT_EQ(item.order, 1);
    // A click on the empty paper deselects.
    dragOnPage({400, 200}, {400, 200});
    EXPECT_TRUE(panel->page()->layout().selection().empty());
}

TEST_F(ReportPanelTest, BadDropsAddNothingAndImagesLoadLazily) {
    panel->add();
    auto* truncated = new QMimeData;
    // The length is given because these are raw bytes; two of them can't hold a tag.
    truncated->setData(QStringLiteral("application/x-vorn-VornTextTagPboardType"), QByteArray("\x01\x02", 2));
    dropOnPage(truncated, {100, 100});
    EXPECT_TRUE(panel->page()->layout().tags().empty());

    const std::string notImage = path("notes.png");
    // Only the name says it is a picture. The drop must be judged by the contents, not by the
    // ending.
    std::ofstream(notImage) << "not a picture";
    auto* files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(QString::fromStdString(notImage))});
    dropOnPage(files, {100, 100});
    EXPECT_TRUE(panel->page()->layout().tags().empty());

    const std::string picture = path("logo.png");
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(QString::fromStdString(picture)));
    // The earlier object was deleted by dropOnPage, so a new one is needed. The file that is no
    // picture comes first in the list and must not keep the good one from being added.
    files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(QString::fromStdString(notImage)),
                    QUrl::fromLocalFile(QString::fromStdString(picture))});
    dropOnPage(files, {100, 100});
    ASSERT_EQ(panel->page()->layout().tags().size(), 1u);
    const ReportTag& image = onlyTag().tag;
    EXPECT_EQ(image.type, kTagImage);
    // The frame starts at the drop point and takes its size from the picture, one point for each
    // of its 20 by 10 pixels.
    EXPECT_EQ(frameOf(image), (TagFrame{100, 100, 20, 10}));

    // A tag whose file has gone shows a placeholder and has no picture.
    ReportTag lost = image;
    lost.path = path("gone.png");
    // No picture is reported for a path without a file; callers have to expect a null pointer
    // here.
    EXPECT_EQ(panel->page()->imageFor(lost), nullptr);
    panel->page()->addTag(lost);
    // Grabbing makes the page paint, which runs the drawing of the tag whose picture is missing.
    EXPECT_FALSE(panel->page()->grab().isNull());
}

TEST_F(ReportPanelTest, ThePageShowsAnImageTagStretchedToItsFrameUnderTheTextTags) {
    panel->add();
    const std::string picture = path("tall.png");
    // The picture is narrow and tall and its frame wide and low. Scaled in proportion, 10 by 40
    // would be only 25 points wide in a frame 100 high, so red near both side edges proves that it
    // was stretched.
    QImage tall(10, 40, QImage::Format_RGB32);
    tall.fill(QColor(255, 0, 0));
    ASSERT_TRUE(tall.save(QString::fromStdString(picture)));
    ReportTag text;
    text.type = kTagText;
    text.mode = 0;
    text.x = 100, text.y = 600, text.width = 200, text.height = 100;
    text.text = "Over";
    panel->page()->addTag(text);  // under the image in the page's order
    // The copy has the text tag's frame, so the two cover each other exactly and only the drawing
    // order decides which is seen.
    ReportTag image = text;
    image.type = kTagImage;
    image.text.clear();
    image.needsPath = true;
    image.path = picture;
    panel->page()->addTag(image);
    panel->page()->set100();
    const QImage shown = panel->page()->grab().toImage();
    const PageLayout& l = panel->page()->layout();
    const auto at = [&](double x, double y) { return shown.pixel(int(x * l.scale), int((l.pageHi - y) * l.scale)); };
    const auto red = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; };
    // The frame spans 100 to 300 across and 600 to 700 up, so three of these points lie 4 points
    // inside its corners. The top-left corner is left out, since the text is looked for on that
    // side below.
    for (const QPointF corner : {QPointF(104, 604), QPointF(296, 604), QPointF(296, 696), QPointF(200, 650)})
        EXPECT_TRUE(red(at(corner.x(), corner.y()))) << corner.x() << "," << corner.y();
    int dark = 0;
    for (int y = 610; y < 690; ++y)
        for (int x = 102; x < 160; ++x) {
            const QRgb p = at(x, y);
            // Dark means low in red as well as green; the picture's pure red, at 255, doesn't
            // count, so these pixels can only come from the text.
            dark += qRed(p) < 100 && qGreen(p) < 100 ? 1 : 0;
        }
    EXPECT_GT(dark, 10) << "the text tag is not over the picture";
}

TEST_F(ReportPanelTest, AFontDroppedOnATextTagBecomesItsFontAndIsSaved) {
    panel->add();
    panel->nameField()->setText("Fonts");
    dropOnPage(panel->paletteTag(kTagText)->dragData(), {100, 600});
    // The bytes are built by the same function that font drags use, and the type name is turned
    // into a MIME type as the pasteboard does.
    const ByteBuffer bytes = fontDragData({"Times-Roman", 14});
    auto* font = new QMimeData;
    font->setData(QString::fromStdString(mimeOfPasteboardType(kTbFontPboardType)),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    // This point is 10 points right of and 5 above the corner where the tag was dropped, so it
    // lies inside the tag.
    dropOnPage(font, {110, 605});
    panel->change();
    const ReportTag& saved = findReport(mgr->document(), "Fonts")->tagAtIndex(0);
    EXPECT_TRUE(saved.hasFont);
    EXPECT_EQ(saved.fontName, "Times-Roman");
    EXPECT_EQ(saved.fontSize, 14);
    // Off any tag, or damaged, a font changes nothing.
    auto* lost = new QMimeData;
    lost->setData(QString::fromStdString(mimeOfPasteboardType(kTbFontPboardType)), QByteArray("x"));
    // performDrop is called directly here to see its result, so the test deletes the data itself.
    EXPECT_FALSE(panel->page()->performDrop(lost, {110, 605}));
    delete lost;
}

TEST_F(ReportPanelTest, MenuCommandsInThePanelActOnItsPage) {
    panel->add();
    dropOnPage(panel->paletteTag(kTagTime)->dragData(), {100, 600});
    const TagFrame start = frameOf(onlyTag().tag);
    // A dropped tag is left selected, so the key, and clear: further down, act on it without a
    // click.
    pressKey(Qt::Key_Right);
    EXPECT_TRUE(panel->performCommand("undo:", nullptr));
    EXPECT_EQ(frameOf(onlyTag().tag), start);
    EXPECT_TRUE(panel->performCommand("copy:", nullptr));
    // Copying must leave the tag where it is; clear: then removes it.
    EXPECT_EQ(panel->page()->layout().tags().size(), 1u);
    EXPECT_TRUE(panel->performCommand("clear:", nullptr));
    EXPECT_TRUE(panel->page()->layout().tags().empty());
    // False means that the panel doesn't handle the command itself; saving the workbook isn't its
    // business.
    EXPECT_FALSE(panel->performCommand("save:", nullptr));
}

TEST_F(ReportPanelTest, AnEditOnTheShownReportsPageIsOfferedForSavingBeforeAnotherIsShown) {
    addReportWithPageTag("A");
    addReportWithPageTag("B");
    panel->reportList()->item(0)->setSelected(true);
    panel->selectedACell();
    ASSERT_EQ(panel->nameField()->text(), "A");
    // Showing a saved report selects none of its tags for the test, so the tag is selected by id
    // before the key can move it.
    panel->page()->layout().addToSelection(panel->page()->layout().tags().front().id);
    pressKey(Qt::Key_Left);
    // Old alerts are dropped so that the one checked below comes from changing the row. The answer
    // must be ready first, because the prompt runs inside setSelected().
    alerts.clear();
    alerts.setAnswer(AlertDefaultReturn);
    panel->reportList()->item(1)->setSelected(true);
    ASSERT_FALSE(alerts.alerts().empty());
    EXPECT_EQ(alerts.alerts().back().message, "Save changes to report A?");
    // The tag was dropped at x 100 and the Left key took one point off. Finding 99 in the workbook
    // shows that the edit was saved before B was shown.
    EXPECT_EQ(findReport(mgr->document(), "A")->tagAtIndex(0).x, 99);
    EXPECT_EQ(panel->nameField()->text(), "B");
}

TEST_F(ReportPanelTest, ADoubleClickEditsAPlacedTextTagInPlace) {
    panel->add();
    dropOnPage(panel->paletteTag(kTagText)->dragData(), {100, 600});
    const TagFrame f = frameOf(onlyTag().tag);
    const QPointF middle(f.x + f.width / 2, f.y + f.height / 2);
    const PageLayout& l = panel->page()->layout();
    // send() takes widget pixels, so the point is flipped and scaled as dragOnPage does it.
    const QPointF view(middle.x() * l.scale, (l.pageHi - middle.y()) * l.scale);
    send(QEvent::MouseButtonDblClick, view, Qt::LeftButton, {});
    auto* editor = panel->page()->findChild<QLineEdit*>("TagEditor");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "Text");
    editor->setText("Quarterly &d");
    // The signal is given by hand, as the Enter key or a loss of focus would give it; setText
    // alone doesn't finish the edit.
    emit editor->editingFinished();
    EXPECT_EQ(onlyTag().tag.text, "Quarterly &d");
    // The new text is longer than "Text", yet the frame stays as it was placed.
    EXPECT_EQ(frameOf(onlyTag().tag), f);
}

TEST_F(ReportPanelTest, DuplicatingShowsTheCopyWithTheOriginalsTags) {
    addReportWithPageTag("Q1");
    panel->duplicate();
    ASSERT_EQ(numReports(mgr->document()), 2);
    // The copy's name is the old one with "CopyOf" in front, and the panel moves on to it, so
    // further edits go to the copy.
    EXPECT_EQ(panel->nameField()->text(), "CopyOfQ1");
    EXPECT_EQ(panel->printButton()->text(), "Print:CopyOfQ1");
    ASSERT_EQ(panel->page()->layout().tags().size(), 1u);
    EXPECT_EQ(onlyTag().tag.type, kTagPageNumber);
}

TEST(PaperViewerTest, TheFirstZoomControlStays) {
    PaperViewer viewer;
    QWidget first;
    QWidget second;
    viewer.addScale(&first);
    // The second call must not replace the control that is already there. Both widgets outlive the
    // calls and stay usable for the comparison.
    viewer.addScale(&second);
    EXPECT_EQ(viewer.scaleControl(), &first);
}

TEST_F(ReportPanelTest, ZoomAndGridSpacingIgnoreNonsense) {
    TbPaperView* page = panel->page();
    panel->scaleMenu()->setCurrentText("50%");
    EXPECT_EQ(page->layout().scale, 0.5);
    // Half of the paper's 612 points.
    EXPECT_EQ(page->width(), 306);
    // A text that isn't a number leaves the scale at its last value instead of setting it to zero.
    page->setScale("abc");
    EXPECT_EQ(page->layout().scale, 0.5);
    page->set100();
    EXPECT_EQ(panel->scaleMenu()->currentText(), "100%");
    // Zero, a negative number and no number at all must each leave the spacing at 1. The panel is
    // opened anew for each, as confirming ends it.
    for (const char* text : {"0", "-3", "abc"}) {
        panel->openGridPanel();
        panel->gridSpacingField()->setText(text);
        panel->okChangeGridSpacing();
        EXPECT_EQ(page->getGrid(), 1) << text;
    }
    panel->openGridPanel();
    panel->gridSpacingField()->setText("8");
    // Cancel drops the 8 and also puts the spacing in use back into the field, so the rejected
    // value isn't offered the next time.
    panel->cancelChangeGridSpacing();
    EXPECT_EQ(page->getGrid(), 1);
    EXPECT_EQ(panel->gridSpacingField()->text(), "1");
}

TEST_F(ReportPanelTest, PageSetupTakesThePaperKeepsTheDistancesAndLeavesTheUnitAlone) {
    // About the number of points in a centimetre, 72 / 2.54. It is set to something other than 72
    // so that a page setup which wrote its own unit there would be noticed.
    unitToPoint = 28.35;
    panel->add();
    setPageSetupRunner([](QPageSetupDialog&) { return int(QDialog::Rejected); });
    panel->runPageLayout();
    // The dialog was cancelled, so the page keeps the width of Letter paper.
    EXPECT_EQ(panel->page()->layout().pageWid, 612);
    setPageSetupRunner([](QPageSetupDialog& dialog) {
        dialog.printer()->setPageSize(QPageSize(QPageSize::A4));
        return int(QDialog::Accepted);
    });
    panel->runPageLayout();
    EXPECT_EQ(unitToPoint, 28.35);
    const PageLayout& page = panel->page()->layout();
    // A4 is 210 by 297 mm, or about 595 by 842 points; the tolerance allows for rounding to whole
    // points.
    EXPECT_NEAR(page.pageWid, 595, 1);
    EXPECT_NEAR(page.pageHi, 842, 1);
    EXPECT_NEAR(page.leftMarg, 72, 0.5);
    // Margins are stored as positions from the left and bottom edges. To keep 72 points of space
    // on the new paper, right moves from 540 to about 523 and top from 720 to about 770.
    EXPECT_NEAR(page.rightMarg, page.pageWid - 72, 0.5);
    EXPECT_NEAR(page.topMarg, page.pageHi - 72, 0.5);
    EXPECT_NEAR(page.bottomMarg, 72, 0.5);
    EXPECT_NEAR(panel->curInfo().paperHeight, 842, 1);
    // Saved, the report keeps the new paper and its margins.
    panel->nameField()->setText("A4");
    panel->change();
    const ReportFormat* saved = findReport(mgr->document(), "A4");
    ASSERT_NE(saved, nullptr);
    EXPECT_NEAR(saved->getPageHi(), 842, 1);
    EXPECT_NEAR(saved->getPrintInfo().topMargin, page.pageHi - 72, 0.5);
}

TEST_F(ReportPanelTest, WithoutASystemPrinterThePanelsOwnPageSetupKeepsItsUnitToItself) {
    unitToPoint = 72.0;
    panel->add();
    std::vector<std::string> shown;
    // The four fields are read in the order left, right, top, bottom and joined into one line. It
    // runs at three moments of the dialog, so each change can be compared as a whole.
    auto fields = [&shown](PageSetupPanel& setup) {
        std::string line;
        for (int row = 0; row < 4; ++row) line += setup.marginField(row)->text().toStdString() + " ";
        shown.push_back(line);
    };
    setPageSetupPanelRunner([&](PageSetupPanel& setup) {
        fields(setup);
        setup.unitMenu()->setCurrentText("Centimeters");
        fields(setup);
        setup.paperMenu()->setCurrentText("A4");
        fields(setup);
        setup.marginField(3)->setText("-40");  // below the paper: clamped
        return int(QDialog::Accepted);
    });
    // A new printer object has the native format only when the system has a printer; without one
    // Qt sets it to PDF, which is the situation this test is about.
    QPrinter probe;
    if (probe.outputFormat() == QPrinter::NativeFormat) GTEST_SKIP() << "a system printer is installed";
    panel->runPageLayout();
    ASSERT_EQ(shown.size(), 3u);
    // In inches the positions are 72/72, 540/72, 720/72 and 72/72.
    EXPECT_EQ(shown[0], "1.00 7.50 10.00 1.00 ");
    // The same positions divided by 28.35: 72 gives 2.54, 540 gives 19.05 and 720 gives 25.40.
    EXPECT_EQ(shown[1], "2.54 19.05 25.40 2.54 ");
    // On A4 the right and top margins keep their distance from the edge: (595 - 72) / 28.35 is
    // 18.45 and (842 - 72) / 28.35 is 27.16.
    EXPECT_EQ(shown[2], "2.54 18.45 27.16 2.54 ");
    EXPECT_EQ(unitToPoint, 72.0);
    const PageLayout& page = panel->page()->layout();
    EXPECT_EQ(page.pageWid, 595);
    // The margin is taken from the field's text, so it is 2.54 * 28.35 = 72.009 and not the 72 it
    // started from.
    EXPECT_NEAR(page.leftMarg, 2.54 * 28.35, 1e-6);
    // The -40 typed into the last field is raised to the smallest margin, 5 points.
    EXPECT_EQ(page.bottomMarg, 5);

    // Cancel leaves the page as it was.
    setPageSetupPanelRunner([](PageSetupPanel& setup) {
        setup.paperMenu()->setCurrentText("Legal");
        return int(QDialog::Rejected);
    });
    panel->runPageLayout();
    // page is a reference to the live layout, so it would show the 612 points of Legal paper had
    // the cancelled choice been taken.
    EXPECT_EQ(page.pageWid, 595);
}

TEST_F(ReportPanelTest, APageTagDroppedAndSavedPrintsThePageNumber) {
    // newRange() takes the selection, so A1:B2 is selected before it is called, and the report
    // then prints the "hello" in A1.
    window->sheetView()->setRange(makeAddress(0, 0), makeAddress(1, 1), makeAddress(0, 0), 0);
    mgr->theSheet()->cells.setCellString(makeAddress(0, 0), "hello", 0, nullptr, nullptr, 0);
    panel->add();
    panel->newRange();
    panel->nameField()->setText("Paged");
    dropOnPage(panel->paletteTag(kTagPageNumber)->dragData(), {100, 740});
    panel->change();
    panel->reportList()->item(0)->setSelected(true);
    panel->selectedACell();
    ASSERT_EQ(panel->printButton()->text(), "Print:Paged");

    const std::string file = path("paged.pdf");
    setPrintDialogRunner([&](QPrintDialog& dialog) {
        // The format is set before the file name so that the output is a PDF even where a system
        // printer is installed.
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(QString::fromStdString(file));
        return int(QDialog::Accepted);
    });
    panel->printButton()->click();
    const std::optional<std::string> text = pdfText(file);
    if (!text) GTEST_SKIP() << "pdftotext is not installed";
    // "-#-" on the page has become "-1-" in the print, and the cell's text shows that the range
    // was printed along with the tag.
    EXPECT_NE(text->find("-1-"), std::string::npos) << *text;
    EXPECT_NE(text->find("hello"), std::string::npos) << *text;
}

// A workbook's command button holding the print command sends the report's
// name as its argument, not the panel's button.
TEST_F(ReportPanelTest, ACommandButtonsArgumentNamesTheReportToPrint) {
    addReportWithPageTag("Q1");
    const std::string file = path("argument.pdf");
    setPrintDialogRunner([&](QPrintDialog& dialog) {
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(QString::fromStdString(file));
        return int(QDialog::Accepted);
    });
    // The argument takes the place of the sender and carries the report's name, so the command can
    // find the report without the panel's button.
    CommandArgument argument("Q1");
    EXPECT_TRUE(window->performSelector("doPrintReport:", &argument));
    EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace vorn
