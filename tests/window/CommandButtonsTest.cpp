// The window's two command buttons: a command dragged out of the inspector
// row, dropped on the first, run, saved with the workbook and run again
// after the workbook is reopened.
#include "WindowTestSupport.h"

#include "panels/InspectorMatrix.h"
#include "support/CommandRoutes.h"
#include "support/TbMatrix.h"
#include "support/VornCommandButton.h"
#include "window/WorkbkMgrNib.h"
#include "workbook/WorkbookMgr.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

namespace vorn {

namespace {

// Replaces two global hooks for the length of a test: the route commands take and the starter of a
// command drag. The first records each command and passes it to the front window, the second keeps
// the dragged data for the test to drop itself.
class CommandButtonsTest : public WindowTest {
protected:
    CommandButtonsTest() {
        // As the application does: the front workbook is the active window.
        setCommandRoutes({[this](const std::string& name, QObject* sender) {
                              // Recorded before it is performed, so the list also shows commands
                              // the window turns down or that come without a front window.
                              sent.emplace_back(name, sender);
                              return front && front->performSelector(name, sender);
                          },
                          {}});
        setCommandDragStarter([this](QWidget*, std::unique_ptr<QMimeData> data, const QImage&, QPoint) {
            dragged = std::move(data);
        });
    }
    ~CommandButtonsTest() override {
        // Both hooks capture this fixture and would outlive it, so they are reset here.
        setCommandRoutes({});
        setCommandDragStarter(nullptr);
    }

    static void drop(QWidget* target, const QMimeData& data) {
        const QPointF middle(target->width() / 2.0, target->height() / 2.0);
        // The enter event comes first because Qt lets a widget accept or refuse a drag there. Both
        // events are delivered directly and only borrow the data, which stays with the caller.
        QDragEnterEvent enter(middle.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent dropped(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
    }

    WorkbookWindow* front = nullptr;
    std::vector<std::pair<std::string, QObject*>> sent;
    std::unique_ptr<QMimeData> dragged;
};

TEST_F(CommandButtonsTest, ACommandFromTheInspectorRowRunsBeforeAndAfterReopening) {
    front = newWindow();
    InspectorMatrix row;
    row.show();
    QToolButton* cellFormat = row.buttonWithTag(0x010000DF);
    ASSERT_NE(cellFormat, nullptr);
    // Pressing with Control held drags the command out instead of running it.
    QTest::mousePress(cellFormat, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 20));
    QTest::mouseRelease(cellFormat, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 20));
    ASSERT_NE(dragged, nullptr);

    VornCommandButton* button = front->outlets().button1;
    drop(button, *dragged);
    EXPECT_TRUE(alerts.alerts().empty());
    EXPECT_EQ(button->tag(), 0x010000DFu);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Cell Format Inspector"));
    EXPECT_TRUE(front->mgr().document().hasChanged());
    button->click();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::make_pair(std::string("cellStyleInspector:"), static_cast<QObject*>(button)));

    // Taken before saving, to compare with the button's place in the reopened window.
    const QRect place = button->geometry();
    ASSERT_TRUE(front->saveAs(path("Buttons.vorn")));
    // The route goes through this pointer, so from here on commands reach the reopened window.
    front = keep(WorkbookWindow::openWorkbookFile(path("Buttons.vorn")));
    ASSERT_NE(front, nullptr);
    VornCommandButton* reopened = front->outlets().button1;
    EXPECT_EQ(reopened->tag(), 0x010000DFu);
    EXPECT_EQ(reopened->geometry(), place);
    EXPECT_FALSE(reopened->icon().isNull());
    // The second button never got a command, and saving must not give it one.
    EXPECT_EQ(front->outlets().button2->tag(), 0u);
    reopened->click();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], std::make_pair(std::string("cellStyleInspector:"), static_cast<QObject*>(reopened)));
}

TEST_F(CommandButtonsTest, DataOfAnotherKindIsNotTakenByTheButton) {
    front = newWindow();
    VornCommandButton* button = front->outlets().button2;
    QMimeData text;
    text.setText(QStringLiteral("save:"));
    drop(button, text);
    QMimeData foreign;
    // Nine bytes under a command's type name that hold no command. The button must look at the
    // content, not just at the type.
    foreign.setData(QStringLiteral("application/x-vorn-VornCommandType"), QByteArray("\x01\x02garbage", 9));
    drop(button, foreign);
    EXPECT_EQ(button->tag(), 0u);
    // A refused drop must not mark the document as changed either.
    EXPECT_FALSE(front->mgr().document().hasChanged());
}

}  // namespace

}  // namespace vorn
