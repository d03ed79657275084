/*
 * Checks what a workbook window writes to a file and gets back from it: saving, reopening,
 * reverting, the titles after Save As, and files or records that must be refused. Files go to the
 * fixture's temporary folder and are read back through openWorkbookFile or revertToSaved; the
 * result is compared with the window, its views and its manager. The suite is only another name
 * for WindowTest, so these tests register no application host. GrabbingResponder takes the alert
 * responder's place for a while to look at the sheet in the middle of a revert.
 */
#include "WindowTestSupport.h"

#include "engine/Sheet.h"
#include "platform/kit/AlertResponder.h"
#include "view/InspectorView.h"
#include "view/SheetView.h"
#include "view/SyncScrollView.h"
#include "workbook/WorkbookMgr.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTest>

namespace vorn {

namespace {

using WorkbookWindowFilesTest = WindowTest;

// Zero-based and row first: at(3, 2) is C4.
constexpr CellAddress at(std::uint32_t row, std::uint32_t column) { return makeAddress(row, column); }

TEST_F(WorkbookWindowFilesTest, SaveCloseAndReopenRestoresTheSheetSelectionSplitsAndFrame) {
    WorkbookWindow* window = newWindow("Book");
    window->mgr().addSheet();
    window->theSheet()->enterCellString("=2*21", at(0, 0), 0, nullptr, nullptr);
    window->sheetView()->setRange(at(1, 1), at(3, 2), at(2, 2), 0);  // B2:C4, C3 current
    window->scrollView()->setHSplit(at(0, 0), 40);
    window->scrollView()->setVSplit(at(0, 0), 80);
    window->setGeometry(40, 30, 720, 540);
    // Read back instead of repeating the numbers, since a window may adjust the geometry it is
    // asked for.
    const QRect frame = window->geometry();

    savePanelAnswer = path("Kept.vorn");
    ASSERT_TRUE(window->save());
    EXPECT_EQ(savePanelAsked, 1);
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_TRUE(window->bookCanClose());
    EXPECT_EQ(window->windowTitle().toStdString(), *savePanelAnswer + "[*]");
    EXPECT_TRUE(window->close()) << "a saved workbook closes without asking";
    EXPECT_TRUE(alerts.alerts().empty());
    // Deletes the first window before the file is opened, so the state checked below has to come
    // from the file.
    windows.clear();

    WorkbookWindow* opened = keep(WorkbookWindow::openWorkbookFile(*savePanelAnswer));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->mgr().sheetIndex(), 1);
    EXPECT_EQ(opened->tabView()->tabCount(), 2);
    EXPECT_EQ(opened->tabView()->lastTab(), 1);
    // This is the computed text, 2 * 21 = 42, and not the formula that was entered.
    EXPECT_EQ(shown(opened, 0, 0), "42");
    SheetView* view = opened->sheetView();
    EXPECT_EQ(view->theCellAddress(), at(2, 2));
    EXPECT_EQ(view->upperLeftCorner(), at(1, 1));
    EXPECT_EQ(view->lowerRightCorner(), at(3, 2));
    CellAddress hBase;
    CellAddress vBase;
    int hSize = 0;
    int vSize = 0;
    opened->scrollView()->getSplitInfo(&hBase, &hSize, &vBase, &vSize);
    EXPECT_EQ(hBase, at(0, 0));
    EXPECT_EQ(hSize, 40);
    EXPECT_EQ(vBase, at(0, 0));
    EXPECT_EQ(vSize, 80);
    EXPECT_EQ(opened->geometry(), frame);
    // The restored splits raise the minimum size: 500 + 80 wide and 200 + 40 high, where 500 by
    // 200 is the minimum without splits.
    EXPECT_EQ(opened->minimumSize(), QSize(580, 240));
    EXPECT_FALSE(opened->isWindowModified());

    // Saving again needs no panel: the workbook has its path.
    opened->theSheet()->enterCellString("7", at(5, 0), 0, nullptr, nullptr);
    ASSERT_TRUE(opened->save());
    EXPECT_EQ(savePanelAsked, 1);
}

TEST_F(WorkbookWindowFilesTest, RevertShowsTheSavedWorkbookAgain) {
    WorkbookWindow* window = newWindow("Book");
    window->theSheet()->enterCellString("saved", at(0, 0), 0, nullptr, nullptr);
    ASSERT_TRUE(window->saveAs(path("Revert.vorn")));
    // The new sheet and its text exist only in memory, so a revert has to drop the tab as well as
    // the entry.
    window->mgr().addSheet();
    window->theSheet()->enterCellString("later", at(0, 0), 0, nullptr, nullptr);
    ASSERT_EQ(window->tabView()->tabCount(), 2);

    alerts.setAnswer(AlertAlternateReturn);  // Cancel: nothing changes
    EXPECT_FALSE(window->revertToSaved());
    EXPECT_EQ(entry(window, 0, 0), "later");
    EXPECT_EQ(window->sheetView()->sheet(), window->theSheet());

    alerts.setAnswer(AlertDefaultReturn);
    ASSERT_TRUE(window->revertToSaved());
    EXPECT_EQ(window->tabView()->tabCount(), 1);
    // The sheet is fetched anew because reading the workbook again can replace its Sheet objects;
    // the view must show the one the manager has now.
    EXPECT_EQ(window->sheetView()->sheet(), window->theSheet());
    EXPECT_EQ(entry(window, 0, 0), "saved");
    EXPECT_FALSE(window->isWindowModified());
    // The reverted sheet takes entries like any other.
    window->sheetView()->setFocus();
    type("9");
    key(Qt::Key_Return);
    EXPECT_EQ(entry(window, 0, 0), "9");
}

TEST_F(WorkbookWindowFilesTest, AnOpenedOrRevertedWorkbookClosesWithoutAsking) {
    WorkbookWindow* window = newWindow("Book");
    window->sheetView()->setFocus();
    type("saved");
    key(Qt::Key_Return);
    ASSERT_TRUE(window->saveAs(path("Revert.vorn")));
    type("later");
    key(Qt::Key_Return);
    ASSERT_FALSE(window->bookCanClose());

    ASSERT_TRUE(window->revertToSaved());
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_TRUE(window->bookCanClose());
    // Drops the revert question from the list, so an alert found below can only come from
    // windowShouldClose.
    alerts.clear();
    EXPECT_TRUE(window->windowShouldClose());
    EXPECT_TRUE(alerts.alerts().empty());

    // An edit after the revert is an edit again.
    window->sheetView()->setFocus();
    type("again");
    key(Qt::Key_Return);
    EXPECT_FALSE(window->bookCanClose());
    EXPECT_TRUE(window->isWindowModified());

    WorkbookWindow* opened = keep(WorkbookWindow::openWorkbookFile(path("Revert.vorn")));
    ASSERT_NE(opened, nullptr);
    // The file still holds "saved": neither "later" nor "again" was written to it.
    EXPECT_EQ(entry(opened, 0, 0), "saved");
    EXPECT_TRUE(opened->bookCanClose());
}

// Answers the revert question the way it is told, and grabs the sheet view
// while the question is up.
class GrabbingResponder : public AlertResponder {
public:
    // Registers itself and remembers the responder it displaced, which the destructor puts back.
    // Nested responders therefore have to be destroyed in the reverse order of their creation.
    explicit GrabbingResponder(SheetView* view) : view_(view), previous_(setAlertResponder(this)) {}
    ~GrabbingResponder() override { setAlertResponder(previous_); }
    int answerAlert(const AlertRequest&) override {
        // This runs inside revertToSaved, before the answer is known, so the view must still hold
        // the sheet from before the call.
        shownSheet = view_->sheet();
        grabbed = view_->grab().toImage();
        return answer;
    }

    int answer = AlertDefaultReturn;
    const Sheet* shownSheet = nullptr;
    QImage grabbed;

private:
    SheetView* view_;
    AlertResponder* previous_;
};

TEST_F(WorkbookWindowFilesTest, TheSheetStaysOnShowWhileTheRevertQuestionIsAsked) {
    WorkbookWindow* window = newWindow("Book");
    window->theSheet()->enterCellString("saved", at(0, 0), 0, nullptr, nullptr);
    ASSERT_TRUE(window->saveAs(path("Shown.vorn")));
    window->theSheet()->enterCellString("later", at(0, 0), 0, nullptr, nullptr);
    QApplication::processEvents();
    // The reference picture shows the unsaved "later"; events are processed first so that pending
    // updates are done.
    const QImage before = window->sheetView()->grab().toImage();

    // Cancel has to come first. It leaves "later" in place, so the second pass starts from the
    // same picture; after a carried-out revert the cell shows "saved" and would no longer match.
    for (int answer : {AlertAlternateReturn, AlertDefaultReturn}) {
        SCOPED_TRACE(answer);
        // The revert may delete this sheet, so the pointer is only compared afterwards and not
        // followed.
        const Sheet* shown = window->theSheet();
        GrabbingResponder responder(window->sheetView());
        responder.answer = answer;
        EXPECT_EQ(window->revertToSaved(), answer == AlertDefaultReturn);
        EXPECT_EQ(responder.shownSheet, shown);
        EXPECT_EQ(responder.grabbed, before);
    }
    EXPECT_EQ(entry(window, 0, 0), "saved");
    EXPECT_EQ(window->sheetView()->sheet(), window->theSheet());
}

TEST_F(WorkbookWindowFilesTest, SaveAsFromEitherWindowRetitlesBothInOneForm) {
    WorkbookWindow* first = newWindow("Book");
    WorkbookWindow* second = keep(first->anotherWindow());
    ASSERT_EQ(second->windowTitle().toStdString(), "Book - 1[*]");

    const std::string one = path("One.vorn");
    ASSERT_TRUE(first->saveAs(one));
    EXPECT_EQ(first->windowTitle().toStdString(), one + "[*]");
    EXPECT_EQ(second->windowTitle().toStdString(), one + " - 1[*]");

    const std::string two = path("Two.vorn");
    // Saving from the second window renames the workbook both share, while the " - 1" stays with
    // the second window whichever one saved.
    ASSERT_TRUE(second->saveAs(two));
    EXPECT_EQ(first->windowTitle().toStdString(), two + "[*]");
    EXPECT_EQ(second->windowTitle().toStdString(), two + " - 1[*]");

    // A Save As that fails renames neither.
    EXPECT_FALSE(first->saveAs(path("no such folder/Three.vorn")));
    EXPECT_EQ(first->windowTitle().toStdString(), two + "[*]");
    EXPECT_EQ(second->windowTitle().toStdString(), two + " - 1[*]");
}

TEST_F(WorkbookWindowFilesTest, ADamagedFileOpensNoWindow) {
    const std::string damaged = path("Damaged.vorn");
    QFile file(QString::fromStdString(damaged));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a workbook at all");
    // Closing writes the buffered text out before the workbook reader opens the file.
    file.close();
    // Taken before the attempt, to show that a failed open leaves no window behind in the list.
    const std::size_t before = WorkbookWindow::allWindows().size();
    EXPECT_EQ(WorkbookWindow::openWorkbookFile(damaged), nullptr);
    EXPECT_EQ(WorkbookWindow::allWindows().size(), before);
    EXPECT_FALSE(alerts.alerts().empty());
}

TEST_F(WorkbookWindowFilesTest, ADamagedWindowStateIsLeftOutNotApplied) {
    WorkbookWindow* window = newWindow("Book");
    const QRect frame = window->geometry();
    WorkbookWindowRecord& record = window->mgr().windowRecord;
    // One bad value spoils the whole frame: the position and height are plausible, but a width of
    // 3.0e9 is beyond the range of an int, so the geometry has to stay as it was.
    record.frame = WindowFrame{10.0f, 10.0f, 3.0e9f, 200.0f};  // no window is that wide
    record.hSplitBase = makeAddress(0, 0);
    record.hSplitSize = 1000000000;                          // nor a frozen pane that high
    record.vSplitBase = makeAddress(5000000, 0);             // a base off the sheet
    // 50 is a plausible size, so the refusal of this split rests on its base alone.
    record.vSplitSize = 50;
    SheetViewRecord& view = window->mgr().sheetViewRecord;
    view.address = makeAddress(900000, 3);                   // off the sheet
    window->applyWindowRecords();
    EXPECT_EQ(window->geometry(), frame);
    CellAddress hBase;
    CellAddress vBase;
    int hSize = -1;
    int vSize = -1;
    window->scrollView()->getSplitInfo(&hBase, &hSize, &vBase, &vSize);
    EXPECT_TRUE(hBase.isNone());
    EXPECT_TRUE(vBase.isNone());
    // With neither split applied, nothing is added to the minimum of 500 by 200.
    EXPECT_EQ(window->minimumSize(), QSize(500, 200));
    EXPECT_EQ(window->sheetView()->theCellAddress(), makeAddress(0, 0));
}

TEST_F(WorkbookWindowFilesTest, SaveAsCancelledLeavesTheWorkbookUnnamed) {
    WorkbookWindow* window = newWindow("Book");
    savePanelAnswer.reset();
    // Without a path, saveAs asks the panel, whose empty answer means Cancel. The name given at
    // creation remains as pathName, but hasName stays false because no file was written.
    EXPECT_FALSE(window->saveAs());
    EXPECT_FALSE(window->mgr().document().hasName);
    EXPECT_EQ(window->mgr().pathName(), "Book");
}

}  // namespace

}  // namespace vorn
