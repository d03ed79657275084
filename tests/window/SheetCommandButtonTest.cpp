// Command buttons on the sheet of a real document window: a command dropped
// from a tool bar shows as a framed button with its icon or title, goes down
// under a press, sends its command on a click and moves when dragged, and
// does all of it again after the workbook is saved and reopened.
#include "WindowTestSupport.h"

#include "charts/ChartServices.h"
#include "charts/render/GraphDraw.h"
#include "engine/Cells.h"
#include "engine/Graph.h"
#include "engine/Sheet.h"
#include "support/CommandRoutes.h"
#include "support/VornCommandCell.h"
#include "tests/common/LayerGuard.h"
#include "view/SheetView.h"
#include "window/WindowServices.h"
#include "workbook/MiscUndoManager.h"
#include "workbook/WorkbookMgr.h"

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTest>

namespace vorn {

namespace {

constexpr QRgb kFace = 0xaaaaaa, kFaceDown = 0x888888;

struct Sent {
    std::string route, name;
    unsigned tag;
    std::optional<std::string> argument;
};

class SheetCommandButtonTest : public WindowTest {
    LayerGuard<installCharts, uninstallCharts> charts_;
    LayerGuard<installChartsRender, uninstallChartsRender> chartsRender_;
    LayerGuard<installWindow, uninstallWindow> window_;

protected:
    SheetCommandButtonTest() {
        const auto note = [this](const char* route) {
            return [this, route](const std::string& name, QObject* sender) {
                sent.push_back({route, name, sender ? sender->property("tag").toUInt() : 0u, commandArgumentOf(sender)});
                return true;
            };
        };
        setCommandRoutes({note("front"), note("first")});
        window = newWindow();
    }
    ~SheetCommandButtonTest() override { setCommandRoutes({}); }

    SheetView* view() const { return window->sheetView(); }
    Graph* button() const {
        Cells& cells = window->theSheet()->cells;
        return cells.graphCount() > 0 ? &cells.graphs()[0] : nullptr;
    }
    void drop(const VornCommandCell& command, QPoint p) {
        const std::unique_ptr<QMimeData> data = command.mimeData();
        QDragEnterEvent enter(p, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view(), &enter);
        QDropEvent dropped(QPointF(p), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view(), &dropped);
    }
    QImage shot() const {
        view()->repaint();
        return view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Pixels of a colour inside a frame of the sheet.
    static int count(const QImage& image, const VRect& r, QRgb colour) {
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x)
                if ((image.pixel(x, y) & 0xffffff) == colour) ++n;
        return n;
    }
    // Pixels of text, drawn smooth in black.
    static int dark(const QImage& image, const VRect& r) {
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x)
                if (qGray(image.pixel(x, y)) < 0x50) ++n;
        return n;
    }
    static QPoint middle(const VRect& r) { return QPoint(int(r.x + r.width / 2), int(r.y + r.height / 2)); }

    WorkbookWindow* window = nullptr;
    std::vector<Sent> sent;
};

}  // namespace

TEST_F(SheetCommandButtonTest, ADroppedCommandShowsFramedGoesDownAndRunsOnAClickAlsoAfterReopening) {
    VornCommandCell command("Cells");
    command.setType(0x010000DF, "cellStyleInspector:");
    drop(command, {200, 100});
    ASSERT_NE(button(), nullptr);
    const VRect frame = button()->frame;
    ASSERT_EQ(frame, (VRect{173, 73, 54, 54}));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "as dropped" : "reopened");
        const int number = button()->graphNumber;
        // A raised grey face in a black outline, the command's icon on it.
        QImage image = shot();
        EXPECT_GT(count(image, frame, kFace), 1000);
        EXPECT_EQ(image.pixel(int(frame.x), int(frame.y + 27)) & 0xffffff, 0u);
        EXPECT_EQ(image.pixel(int(frame.x + 1), int(frame.y + 27)) & 0xffffff, 0xffffffu);  // lit left edge
        EXPECT_EQ(image.pixel(int(frame.x + 52), int(frame.y + 27)) & 0xffffff, 0x555555u);  // shaded right edge
        const VRect icon{frame.x + 15, frame.y + 18, 24, 24};
        EXPECT_GT(icon.width * icon.height - count(image, icon, kFace), 40) << "no icon";

        // Held down it sinks; nothing is sent until the release.
        sent.clear();
        QTest::mousePress(view(), Qt::LeftButton, {}, middle(frame));
        image = shot();
        EXPECT_GT(count(image, frame, kFaceDown), 1000);
        EXPECT_EQ(count(image, frame, kFace), 0);
        EXPECT_TRUE(sent.empty());
        QTest::mouseRelease(view(), Qt::LeftButton, {}, middle(frame));
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].route, "front");
        EXPECT_EQ(sent[0].name, "cellStyleInspector:");
        EXPECT_EQ(sent[0].tag, 0x010000DFu);
        EXPECT_GT(count(shot(), frame, kFace), 1000);
        // The press selected it, as a press selects any graph.
        EXPECT_EQ(view()->selectedGraphNumber(), number);

        // Dragged, it moves and runs nothing; undo puts it back.
        sent.clear();
        QTest::mousePress(view(), Qt::LeftButton, {}, middle(frame));
        QTest::mouseMove(view(), middle(frame) + QPoint(20, 0));
        QTest::mouseMove(view(), middle(frame) + QPoint(40, 0));
        QTest::mouseRelease(view(), Qt::LeftButton, {}, middle(frame) + QPoint(40, 0));
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(button()->frame.x, frame.x + 40);
        EXPECT_FALSE(button()->pressed);
        window->mgr().undoMgr().undo();
        EXPECT_EQ(button()->frame, frame);

        if (round == 0) {
            ASSERT_TRUE(window->saveAs(path("Buttons.vorn")));
            window = keep(WorkbookWindow::openWorkbookFile(path("Buttons.vorn")));
            ASSERT_NE(window, nullptr);
            ASSERT_NE(button(), nullptr);
            EXPECT_EQ(button()->type, kGraphButton);
            EXPECT_EQ(button()->frame, frame);
        }
    }
}

TEST_F(SheetCommandButtonTest, AButtonWithAnArgumentSendsItAndAnEmptyOneShowsItsTitleAndSendsNothing) {
    VornCommandCell command("Quarter");
    command.setType(0x04000000 | 0xDF, "cellStyleInspector:", std::string("Q1"));
    drop(command, {200, 100});
    ASSERT_NE(button(), nullptr);
    const VRect frame = button()->frame;
    QTest::mouseClick(view(), Qt::LeftButton, {}, middle(frame));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].route, "first");
    EXPECT_EQ(sent[0].argument, std::optional<std::string>("Q1"));

    // Without a command it shows its title on the face and sends nothing.
    sent.clear();
    Graph* g = button();
    g->topRowLabels = 0;
    g->commandName.clear();
    QTest::mouseClick(view(), Qt::LeftButton, {}, middle(frame));
    EXPECT_TRUE(sent.empty());
    const QImage image = shot();
    EXPECT_GT(count(image, frame, kFace), 1000);
    const VRect inside{frame.x + 3, frame.y + 3, frame.width - 6, frame.height - 6};
    EXPECT_GT(dark(image, inside), 5) << "no title";
}

}  // namespace vorn
