/*
 * Drives workbook windows through activation, tab clicks, closing, redrawing and named commands,
 * and checks both the windows and what they tell the application. RecordingHost takes the
 * application's place: windows report to it when they are added, become main or close, and hand it
 * commands they don't perform themselves. Where a question is due, a test sets the alert answer
 * and the save panel's answer before the action that asks, then compares the host's lists, the
 * recorded alerts and the cells.
 */
#include "WindowTestSupport.h"

#include "engine/Sheet.h"
#include "platform/kit/CommandTable.h"
#include "view/InspectorView.h"
#include "view/SheetView.h"
#include "view/Ruler.h"
#include "view/SyncScrollView.h"
#include "view/TbEditView.h"
#include "workbook/WorkbookMgr.h"
#include "window/WorkbookWindowHost.h"

#include <QAction>
#include <QFile>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

namespace vorn {

namespace {

// An application delegate reduced to what the windows tell it.
class RecordingHost : public WorkbookWindowHost {
public:
    // The host is registered for exactly as long as it lives, so the registered pointer does not
    // outlast the object.
    RecordingHost() { setWorkbookWindowHost(this); }
    ~RecordingHost() override { setWorkbookWindowHost(nullptr); }
    void addBook(WorkbookWindow* window) override { added.push_back(window); }
    void workbookHasClosed(WorkbookWindow* window) override { closed.push_back(window); }
    void setTopManager(WorkbookWindow* window) override { top = window; }
    WorkbookWindow* topManager() const override { return top; }
    QAction* buttonItem() const override { return item.get(); }
    // The name is recorded before the result is decided, so the list also shows commands that were
    // refused; only "terminate:" counts as performed.
    bool performCommand(const std::string& name, QObject*) override {
        performed.push_back(name);
        return name == "terminate:";
    }

    std::vector<WorkbookWindow*> added;
    std::vector<WorkbookWindow*> closed;
    std::vector<std::string> performed;
    WorkbookWindow* top = nullptr;
    std::unique_ptr<QAction> item = std::make_unique<QAction>(QStringLiteral("Button Bar"));
};

class WorkbookWindowEventsTest : public WindowTest {
protected:
    // Built after the WindowTest base and destroyed before it, so windows a test leaves open are
    // deleted by the fixture with no host registered.
    RecordingHost host;
};

TEST_F(WorkbookWindowEventsTest, TheMainWindowIsTheFrontWorkbook) {
    WorkbookWindow* first = newWindow("One");
    WorkbookWindow* second = newWindow("Two");
    EXPECT_EQ(host.added, (std::vector<WorkbookWindow*>{first, second}));
    EXPECT_EQ(host.top, second);
    EXPECT_EQ(host.item->text(), "Hide Button Bar");

    std::vector<const void*> posted;
    NotificationObserver observer = NotificationCenter::defaultCenter().observe(
        "VornDidChangeWorkbook", nullptr, [&](const Notification& n) {
            // Only notices that carry a sheet under "NewSheet" are kept, so other workbook changes
            // don't upset the comparison below.
            if (n.info<const SheetKey*>("NewSheet")) posted.push_back(n.sender);
        });
    // Toggles the first window's bar while the second is in front. The two windows then differ,
    // and the item's text shows which of them it follows.
    first->retile(nullptr);
    activate(first);
    EXPECT_EQ(host.top, first);
    EXPECT_EQ(host.item->text(), "Show Button Bar");
    EXPECT_EQ(posted, std::vector<const void*>{&first->mgr()});
}

TEST_F(WorkbookWindowEventsTest, ClickingATabShowsThatSheetAndRenamingItRelinksFormulas) {
    WorkbookWindow* window = newWindow();
    window->mgr().addSheet();  // Sheet 2, shown
    ASSERT_EQ(window->mgr().sheetIndex(), 1);
    Sheet* second = window->theSheet();
    // The formula sits on Sheet 2 and names Sheet 1, so it shows whether the rename further down
    // rewrites text on a sheet that is not on show.
    second->enterCellString("=\"Sheet 1\"!A1*2", makeAddress(0, 0), 0, nullptr, nullptr);

    InspectorView* tabs = window->tabView();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, onTab(window, 0));
    EXPECT_EQ(window->mgr().sheetIndex(), 0);
    EXPECT_EQ(window->sheetView()->sheet()->name.value_or(""), "Sheet 1");
    EXPECT_EQ(window->scrollView()->horRuler()->sheet(), window->theSheet());

    // Typing on the shown sheet goes to Sheet 1.
    EXPECT_EQ(QApplication::focusWidget(), window->sheetView());
    type("21");
    key(Qt::Key_Return);
    EXPECT_EQ(entry(window, 0, 0), "21");
    // The typed 21 may land on Sheet 1 only; the same address on Sheet 2 keeps its formula.
    EXPECT_EQ(second->getCellString(makeAddress(0, 0)), "=\"Sheet 1\"!A1*2");

    QTest::mouseDClick(tabs, Qt::LeftButton, {}, onTab(window, 0));
    ASSERT_TRUE(tabs->isEditing());
    // The rename is finished by Return in the title field. The tab, the sheet's own name and the
    // reference in the other sheet's formula all have to follow it.
    tabs->titleField()->setText(QStringLiteral("Costs"));
    QTest::keyClick(tabs->titleField(), Qt::Key_Return);
    EXPECT_FALSE(tabs->isEditing());
    EXPECT_EQ(tabs->tabAt(0).name(), "Costs");
    EXPECT_EQ(window->theSheet()->name.value_or(""), "Costs");
    EXPECT_EQ(second->getCellString(makeAddress(0, 0)), "=\"Costs\"!A1*2");
    EXPECT_TRUE(alerts.alerts().empty());
}

TEST_F(WorkbookWindowEventsTest, ClosingAnEditedWindowAsksAndOnlyCloseAnywayOrASaveLetsItGo) {
    WorkbookWindow* window = newWindow();
    window->theSheet()->enterCellString("12", makeAddress(0, 0), 0, nullptr, nullptr);
    ASSERT_FALSE(window->bookCanClose());
    // Called directly so that host.top is this window even when the activation wait ran out; the
    // cancelled close below must leave it so.
    window->windowDidBecomeMain();

    alerts.setAnswer(AlertAlternateReturn);  // Cancel
    EXPECT_FALSE(window->close());
    EXPECT_EQ(host.top, window) << "a cancelled close keeps the window main";
    ASSERT_EQ(alerts.alerts().size(), 1u);
    const AlertRequest& asked = alerts.alerts()[0];
    EXPECT_EQ(asked.title, "");
    EXPECT_EQ(asked.message, "There are unsaved Sheets");
    EXPECT_EQ(asked.defaultButton, "Save...");
    EXPECT_EQ(asked.alternateButton, "Cancel");
    EXPECT_EQ(asked.otherButton, "Close Anyway");
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(host.closed.empty());

    // "Save..." on a workbook never saved asks for a path; cancelling the
    // save panel keeps the window.
    alerts.clear();
    alerts.setAnswer(AlertDefaultReturn);
    // An empty optional is how the save panel reports Cancel.
    savePanelAnswer.reset();
    EXPECT_FALSE(window->close());
    EXPECT_EQ(savePanelAsked, 1);
    EXPECT_TRUE(window->isVisible());

    // A save that fails (no such folder) keeps it too.
    savePanelAnswer = path("missing/folder/Book.vorn");
    alerts.clear();
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(host.closed.empty());
    EXPECT_GE(alerts.alerts().size(), 2u) << "the question and the failure";

    alerts.clear();
    alerts.setAnswer(AlertOtherReturn);  // Close Anyway
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    // A single entry shows that the three refused closes above reported nothing to the host.
    EXPECT_EQ(host.closed, std::vector<WorkbookWindow*>{window});
}

TEST_F(WorkbookWindowEventsTest, SaveInTheClosingQuestionClosesOnceTheWorkbookIsSaved) {
    WorkbookWindow* window = newWindow();
    window->theSheet()->enterCellString("12", makeAddress(0, 0), 0, nullptr, nullptr);
    savePanelAnswer = path("Saved.vorn");
    alerts.setAnswer(AlertDefaultReturn);
    // The question, the panel and the save all run inside close(), so the file is there by the
    // time it returns.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(*savePanelAnswer)));
    EXPECT_EQ(host.closed, std::vector<WorkbookWindow*>{window});
}

TEST_F(WorkbookWindowEventsTest, ASecondWindowClosesWithoutAsking) {
    WorkbookWindow* first = newWindow();
    WorkbookWindow* second = keep(first->anotherWindow());
    // "[*]" is Qt's placeholder for the modified mark; windowTitle() returns it as it was set.
    EXPECT_EQ(second->windowTitle().toStdString(), "Book - 1[*]");
    // This leaves the workbook with an unsaved edit, yet the second window may close unasked
    // because the first still shows the workbook.
    first->theSheet()->enterCellString("12", makeAddress(0, 0), 0, nullptr, nullptr);
    EXPECT_TRUE(second->close());
    EXPECT_TRUE(alerts.alerts().empty());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->theSheet()->getCellString(makeAddress(0, 0)), "12");
}

TEST_F(WorkbookWindowEventsTest, RemovingASheetAnotherWindowShowsMovesThatWindowToo) {
    WorkbookWindow* first = newWindow();
    first->mgr().addSheet();
    first->mgr().addSheet();  // Sheet 3, shown
    WorkbookWindow* second = keep(first->anotherWindow());
    // Index 2 is the third sheet. Once it is removed only 0 and 1 are valid, so neither window can
    // stay where it was.
    ASSERT_EQ(second->mgr().sheetIndex(), 2);
    alerts.setAnswer(AlertDefaultReturn);
    first->mgr().removeSheet();
    // The tab view, the sheet view and the manager are checked against each other in both windows;
    // a view left behind would show a sheet the workbook no longer has.
    for (WorkbookWindow* window : {first, second}) {
        EXPECT_EQ(window->tabView()->tabCount(), 2);
        ASSERT_NE(window->theSheet(), nullptr);
        EXPECT_EQ(window->sheetView()->sheet(), window->theSheet());
        EXPECT_EQ(window->tabView()->lastTab(), window->mgr().sheetIndex());
    }
    // The second window still takes entries, on a sheet of the workbook.
    activate(second);
    second->sheetView()->setFocus();
    type("4");
    key(Qt::Key_Return);
    EXPECT_EQ(entry(second, 0, 0), "4");
}

// Counts the paintings of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    // Returning false lets the event go on to the widget, so counting does not stop the painting.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST_F(WorkbookWindowEventsTest, RedrawingAllReachesTheWorkbooksWindowsOnly) {
    WorkbookWindow* first = newWindow("One");
    WorkbookWindow* second = keep(first->anotherWindow());
    WorkbookWindow* other = newWindow("Two");
    // Delivers the paint events left over from opening the windows, before the counters exist, so
    // that they don't count towards redrawAll.
    QApplication::processEvents();
    PaintCounter firstPaints(first->sheetView());
    PaintCounter secondPaints(second->sheetView());
    PaintCounter otherPaints(other->sheetView());

    first->redrawAll();
    QApplication::processEvents();
    EXPECT_GT(firstPaints.paints, 0);
    EXPECT_GT(secondPaints.paints, 0);
    EXPECT_EQ(otherPaints.paints, 0);

    // A rectangle to redraw is drawn at once, before the event loop runs.
    otherPaints.paints = 0;
    Notification notice{"redraw", nullptr, {{"UpdateRect", VRect{0, 0, 100, 40}}}};
    other->redrawNotify(notice);
    // No events are processed in between, so an update that was merely scheduled would leave the
    // count at 0.
    EXPECT_EQ(otherPaints.paints, 1);
}

TEST_F(WorkbookWindowEventsTest, TheEditedMarkIsSharedByTheWorkbooksWindows) {
    WorkbookWindow* first = newWindow();
    WorkbookWindow* second = keep(first->anotherWindow());
    EXPECT_FALSE(first->isWindowModified());
    // Set through the first window only; the second has to pick the mark up without being
    // activated or told.
    first->setChanged(true);
    EXPECT_TRUE(first->isWindowModified());
    EXPECT_TRUE(second->isWindowModified());
    first->setChanged(false);
    EXPECT_FALSE(second->isWindowModified());
}

TEST_F(WorkbookWindowEventsTest, CommandsByNameReachTheirPerformer) {
    WorkbookWindow* window = newWindow();
    // The window performs selectAll: through its sheet view.
    EXPECT_TRUE(window->performSelector("selectAll:", nullptr));
    EXPECT_FALSE(window->sheetView()->upperLeftCorner().isNone());
    // A command the window performs itself is not offered to the application as well.
    EXPECT_TRUE(host.performed.empty());

    // One only the application performs reaches it.
    EXPECT_TRUE(window->performSelector("terminate:", nullptr));
    EXPECT_EQ(host.performed, std::vector<std::string>{"terminate:"});

    // A name outside the command table goes nowhere, whoever could take it.
    host.performed.clear();
    // The host records each name it is offered, so its empty list shows that both names were
    // stopped earlier. The second differs from a valid command only by its missing colon.
    EXPECT_FALSE(window->performSelector("deleteEverything:", nullptr));
    EXPECT_FALSE(window->performSelector("selectAll", nullptr));
    EXPECT_TRUE(host.performed.empty());

    // Undo and redo go to the window's own undo manager.
    window->sheetView()->setFocus();
    type("5");
    key(Qt::Key_Return);
    ASSERT_EQ(entry(window, 0, 0), "5");
    // Typing and Return make one undo step: undo empties the cell and redo puts the 5 back.
    EXPECT_TRUE(window->performSelector("undo:", nullptr));
    EXPECT_EQ(entry(window, 0, 0), "");
    EXPECT_TRUE(window->performSelector("redo:", nullptr));
    EXPECT_EQ(entry(window, 0, 0), "5");
}

TEST_F(WorkbookWindowEventsTest, CopyAndCutFromTheMenuTakeTheTextSelectedInTheEntryField) {
    WorkbookWindow* window = newWindow();
    // With a known text on the clipboard, a copy that did nothing would show up as "before".
    QApplication::clipboard()->setText("before");
    window->sheetView()->setFocus();
    // Typing on the sheet view moves the focus to the entry field, and the menu commands then have
    // to act on that field's text, not on the selected cells.
    type("hello world");
    TbEditView* field = window->editView();
    ASSERT_EQ(QApplication::focusWidget(), field);

    // Start 6 and length 5 pick "world" out of "hello world". Start 0 and length 6 below pick
    // "hello " with its space, so the cut leaves "world".
    field->setSelection(6, 5);
    EXPECT_TRUE(window->performSelector("copy:", nullptr));
    EXPECT_EQ(QApplication::clipboard()->text(), "world");
    field->setSelection(0, 6);
    EXPECT_TRUE(window->performSelector("cut:", nullptr));
    EXPECT_EQ(QApplication::clipboard()->text(), "hello ");
    EXPECT_EQ(field->text(), "world");

    // Return enters the text as it stands after the cut.
    key(Qt::Key_Return);
    EXPECT_EQ(entry(window, 0, 0), "world");
}

}  // namespace

}  // namespace vorn
