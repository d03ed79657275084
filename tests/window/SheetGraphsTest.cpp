// Graphs on the sheet of a real document window, driven as a user drives
// them: pressed, dragged by their knobs and released, undone and redone;
// dropped shapes, buttons, colours and files; the chart tool, clearing a
// chart and bringing it back, the clipboard and the stacking order.
#include "WindowTestSupport.h"

#include "charts/ChartServices.h"
#include "charts/render/GraphDraw.h"
#include "document/CellArchive.h"
#include "engine/Cells.h"
#include "engine/Graph.h"
#include "engine/Sheet.h"
#include "panels/ColorDragData.h"
#include "platform/foundation/Environment.h"
#include "platform/kit/ClipboardPasteboard.h"
#include "support/CommandRoutes.h"
#include "support/VornCommandCell.h"
#include "tests/common/LayerGuard.h"
#include "view/SheetPainter.h"
#include "view/SheetView.h"
#include "window/SheetDrops.h"
#include "window/WindowServices.h"
#include "workbook/GraphInspectorHook.h"
#include "workbook/MiscUndoManager.h"
#include "workbook/WorkbookMgr.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <QUrl>

#include <map>
#include <set>

namespace vorn {

namespace {

// Counts the paint events of a widget.
struct PaintCounter : QObject {
    // Returning false passes the event on, so the watched widget still paints. The regions are
    // united over all paints, which lets a test ask where painting took place as well as how
    // often.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
    int paints = 0;
    QRegion painted;
};

// Stands in for the chart inspector and records what it is told. The number shown starts at -2
// because -1 is what arrives when no graph is selected, so "never told" and "none selected" stay
// apart.
struct InspectorCalls : GraphInspectorHook {
    void openPanel() override { ++opened; }
    void setSheetAndNumber(Sheet*, int number) override { shown = number; }
    void graphRemoved(Sheet*, int number) override { removed.push_back(number); }
    void closeSelectionWindow() override { ++closed; }
    int opened = 0, closed = 0, shown = -2;
    std::vector<int> removed;
};

// The observer is a free function with no fixture to write to, so its list lives at namespace
// scope and outlasts a test. Clear it before counting renders.
std::vector<int> renders;
void noteRender(const Graph& graph) { renders.push_back(graph.graphNumber); }

CellAddress at(std::uint32_t row, std::uint32_t column) { return makeAddress(row, column); }

// The layer guards are members, so the layers are in place before the constructor body runs and
// are taken down only after the destructor body has finished.
class SheetGraphsTest : public WindowTest {
    LayerGuard<installCharts, uninstallCharts> charts_;
    LayerGuard<installChartsRender, uninstallChartsRender> chartsRender_;
    LayerGuard<installWindow, uninstallWindow> window_;

protected:
    // The observer, the inspector hook and the beep handler are set before the window is made, so
    // whatever it triggers while opening already reaches them.
    SheetGraphsTest() {
        setChartRenderObserver(&noteRender);
        setGraphInspectorHook(&inspector);
        Environment::shared().setBeepHandler([this] { ++beeps; });
        window = newWindow();
        view = window->sheetView();
        sheet = window->theSheet();
    }
    // The beep handler captures this fixture and the hook points at one of its members, so both
    // have to be withdrawn before the fixture is gone.
    ~SheetGraphsTest() override {
        Environment::shared().setBeepHandler(nullptr);
        setGraphInspectorHook(nullptr);
        setSheetDropRoutine(nullptr);
        setChartRenderObserver(nullptr);
        setGraphDrawRoutines({});
    }

    MiscUndoManager& undo() { return window->mgr().undoMgr(); }
    std::size_t graphCount() const { return static_cast<std::size_t>(sheet->cells.graphCount()); }
    // Takes a position in the sheet's table, whereas graph() takes a graph number. The pointer
    // leads into that table, so tests keep the number, not the pointer, across clears, undos and
    // redos.
    Graph* nth(std::size_t i) const { return &sheet->cells.graphs()[i]; }
    Graph* graph(int number) const { return sheet->cells.findGraph(number); }
    // A missing graph gives a frame of -1s, which matches no expected frame, so the comparison
    // fails instead of the test crashing on a null pointer.
    VRect frameOf(int number) const {
        const Graph* g = graph(number);
        return g ? g->frame : VRect{-1, -1, -1, -1};
    }

    // Adds the shape at the frame's corner, then sets the exact frame, since adding takes only a
    // point. Returns the graph number, or -1 after a recorded failure.
    int shapeWithFrame(int kind, const VRect& frame) {
        Graph* made = sheet->addShapeAtPoint(kind, VPoint{frame.x, frame.y});
        EXPECT_NE(made, nullptr);
        if (!made) return -1;
        // Filled, so that a press anywhere inside hits it.
        made->hasClearBkg = 1;
        sheet->setGraphToFrame(made->graphNumber, frame, 1);
        return made->graphNumber;
    }

    // Fills A1:B5 with five labels and the values 10, 15, 20, 25 and 30; row 4 gives 10 + 5 * 4 =
    // 30. Charts over this range use at(0, 0) to at(4, 1).
    void fillPieData() {
        const char* labels[] = {"North", "South", "East", "West", "Centre"};
        for (std::uint32_t row = 0; row < 5; ++row) {
            sheet->enterCellString(labels[row], at(row, 0), 0, nullptr, nullptr);
            sheet->enterCellString(std::to_string(10 + 5 * row).c_str(), at(row, 1), 0, nullptr, nullptr);
        }
    }

    void press(QPoint p) { QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, p); }
    // The pointer passes through the midpoint before the end, so the view sees a drag in steps:
    // from {198, 148} to {218, 148} it goes by way of {208, 148}.
    void gesture(QPoint from, QPoint to) {
        press(from);
        QTest::mouseMove(view, (from + to) / 2);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
    }
    void click(QPoint p) { QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, p); }

    // A drop on the view at a point of the view, as the platform delivers it.
    bool drop(const QMimeData& data, QPoint p) {
        // The enter event comes first, as in a real drag. sendEvent delivers at once, so the sheet
        // can be checked as soon as this returns; the result tells whether the view accepted the
        // drop.
        QDragEnterEvent enter(p, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &enter);
        QDropEvent dropped(QPointF(p), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &dropped);
        return dropped.isAccepted();
    }
    // Wraps raw bytes under the MIME name of a pasteboard type, which also lets a test send data
    // that is too short or out of range.
    static std::unique_ptr<QMimeData> typed(const char* pasteboardType, const QByteArray& bytes) {
        auto data = std::make_unique<QMimeData>();
        data->setData(QString::fromStdString(mimeOfPasteboardType(pasteboardType)), bytes);
        return data;
    }
    std::set<int> numbers() const {
        std::set<int> all;
        for (std::size_t i = 0; i < graphCount(); ++i) all.insert(nth(i)->graphNumber);
        return all;
    }

    // A part of the view as the window shows it now, not painted afresh.
    QImage onScreen(const QRect& part) const {
        const QPoint origin = view->mapTo(view->window(), part.topLeft());
        const QPixmap all = view->screen()->grabWindow(view->window()->winId());
        // The grabbed window is measured in device pixels, so the place and size are scaled by the
        // ratio. At a ratio of 2, a part 100 by 50 at {10, 10} is cut out as 200 by 100 at {20,
        // 20}.
        const qreal ratio = all.devicePixelRatio();
        return all.copy(QRect(origin * ratio, part.size() * ratio)).toImage().convertToFormat(QImage::Format_RGB32);
    }

    QImage shot() {
        // repaint() paints immediately instead of queueing, so the picture taken next shows the
        // current state. Only the top left 600 by 400 is taken, and test coordinates must lie
        // within it.
        view->repaint();
        return view->grab(QRect(0, 0, 600, 400)).toImage();
    }

    InspectorCalls inspector;
    int beeps = 0;
    WorkbookWindow* window = nullptr;
    SheetView* view = nullptr;
    Sheet* sheet = nullptr;
};

}  // namespace

// ---- Knob gestures -------------------------------------------------------------

TEST_F(SheetGraphsTest, DraggingAKnobGivesItsFrameAndUndoAndRedoRestoreIt) {
    // The frame ends at x 200 and y 150, and the knob cases press 2 points inside an edge or
    // corner. Corner 7 pulled 20 right grows to 120 by 60, keeping 2:1. Corner 1 pulled 20 right
    // shrinks to 80 by 40 with its top fixed. Edge 6 ignores the vertical part of the move, edge 4
    // the horizontal. Edge 8 raised by 38 would leave a height of 12, under 16, so the frame stays
    // as it was.
    const VRect start{100, 100, 100, 50};
    const double right = view->width();
    const struct {
        const char* what;
        QPoint from, to;
        VRect expected;
    } cases[] = {
        {"corner 7 keeps the aspect", {198, 148}, {218, 148}, {100, 100, 120, 60}},
        {"corner 1 raises the bottom", {102, 148}, {122, 148}, {120, 100, 80, 40}},
        {"edge 6 moves the right side", {198, 125}, {238, 140}, {100, 100, 140, 50}},
        {"edge 4 moves the top", {150, 102}, {170, 122}, {100, 120, 100, 30}},
        {"body moves the whole", {150, 125}, {180, 135}, {130, 110, 100, 50}},
        {"body stops at the top", {150, 125}, {150, -25}, {100, 0, 100, 50}},
        {"body stops at the left", {150, 125}, {-100, 125}, {0, 100, 100, 50}},
        {"body stops at the right bound", {150, 125}, {int(right) + 100, 125}, {right - 100, 100, 100, 50}},
        {"edge 8 keeps 16 points", {150, 148}, {150, 110}, {100, 100, 100, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int number = shapeWithFrame(kGraphRectangle, start);
        // Taken after the shape is made, so only what the drag itself records is compared.
        const std::size_t undos = undo().numberOfUndos();
        gesture(c.from, c.to);
        EXPECT_EQ(view->selectedGraphNumber(), number);
        EXPECT_EQ(frameOf(number), c.expected);
        if (c.expected == start) {
            EXPECT_EQ(undo().numberOfUndos(), undos) << "an unchanged frame records nothing";
        } else {
            ASSERT_EQ(undo().undoName(), std::optional<std::string>("Undo Drag Graph"));
            // The same name moves from the undo side to the redo side, and the redo must give the
            // dragged frame again, limits included.
            undo().undo();
            EXPECT_EQ(frameOf(number), start);
            EXPECT_EQ(undo().redoName(), std::optional<std::string>("Redo Drag Graph"));
            undo().redo();
            EXPECT_EQ(frameOf(number), c.expected);
        }
        // Each case starts with an empty sheet and no selection; a shape left over from the case
        // before could take the next press.
        sheet->clearGraph(number, 1);
        view->selectGraphNumber(-1);
    }
}

TEST_F(SheetGraphsTest, TheRubberBandFollowsThePointerAndTheFrameChangesOnlyAtTheRelease) {
    const int number = shapeWithFrame(kGraphOval, VRect{100, 100, 100, 50});
    press({150, 125});
    EXPECT_TRUE(view->isMovingGraph());
    // Delivers the paints still due from the press, so that the counter sees only those caused by
    // the move.
    QApplication::processEvents();
    PaintCounter cells;
    view->installEventFilter(&cells);
    QTest::mouseMove(view, {170, 145});
    QApplication::processEvents();
    EXPECT_EQ(cells.paints, 0) << "the band is drawn without painting the cells";
    view->removeEventFilter(&cells);
    // The pointer went from {150, 125} to {170, 145}, so the band lies 20 right and 20 down of the
    // frame, while the stored frame has not changed.
    EXPECT_EQ(view->graphDragFrame(), (VRect{120, 120, 100, 50}));
    EXPECT_EQ(frameOf(number), (VRect{100, 100, 100, 50}));
    // The band always starts again from the stored frame and the first point.
    QTest::mouseMove(view, {160, 125});
    EXPECT_EQ(view->graphDragFrame(), (VRect{110, 100, 100, 50}));
    QApplication::processEvents();
    // The release paints again what lies under the band and the oval's old
    // and new places, not the whole sheet, and leaves the screen as a fresh
    // paint would.
    view->installEventFilter(&cells);
    // Starts a new region, so that what is checked below comes from the release alone.
    cells.painted = QRegion();
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, {160, 125});
    QApplication::processEvents();
    view->removeEventFilter(&cells);
    EXPECT_FALSE(view->isMovingGraph());
    EXPECT_EQ(frameOf(number), (VRect{110, 100, 100, 50}));
    EXPECT_FALSE(cells.painted.isEmpty());
    // The old and new ovals and the farthest band, which reached {220, 170}, together span 100 to
    // 220 across and 100 to 170 down. The box allows 6 points more at the left and top and 4 at
    // the right and bottom.
    EXPECT_TRUE(QRect(94, 94, 130, 80).contains(cells.painted.boundingRect())) 
        << cells.painted.boundingRect().x() << "," << cells.painted.boundingRect().y() << " "
        << cells.painted.boundingRect().width() << "x" << cells.painted.boundingRect().height();
    // Limited to what is visible, since a screen grab cannot show parts of the view that are
    // scrolled away or clipped.
    const QRect seen = view->visibleRegion().boundingRect();
    ASSERT_FALSE(seen.isEmpty());
    // Leftover band lines or a missed area would make the screen differ from a picture painted
    // from nothing.
    EXPECT_EQ(onScreen(seen), view->grab(seen).toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(SheetGraphsTest, AMovedChartKeepsItsPictureAndAResizedOneIsRenderedAgain) {
    fillPieData();
    Graph* chart = sheet->createGraphWithRect(VRect{100, 100, 200, 120}, kGraphColumn, at(0, 0), at(4, 1), 1);
    ASSERT_NE(chart, nullptr);
    const int number = chart->graphNumber;
    // Has the chart rendered once before the list is cleared, so the first render is not mistaken
    // for one caused by the move.
    shot();
    renders.clear();
    gesture({200, 160}, {230, 170});
    EXPECT_EQ(frameOf(number), (VRect{130, 110, 200, 120}));
    shot();
    EXPECT_TRUE(renders.empty()) << "a move paints the picture it has";
    // After the move the chart's right edge is at 330, so a press at 329 catches the edge knob,
    // and 20 points to the right widen it from 200 to 220.
    gesture({329, 170}, {349, 170});
    EXPECT_EQ(frameOf(number).width, 220);
    shot();
    // shot() both repaints and grabs, yet the number must appear just once: the new picture is
    // kept after its first render.
    EXPECT_EQ(renders, std::vector<int>{number});
}

TEST_F(SheetGraphsTest, DraggingALineEndMovesThatEndWithUndo) {
    Graph* line = sheet->addShapeAtPoint(kGraphLine, VPoint{100, 100});
    ASSERT_NE(line, nullptr);
    const int number = line->graphNumber;
    sheet->cells.setLineGraphLocation(number, 100, 100, 200, 150, 1);
    // Gives both ends in sheet coordinates. The chart measures y upwards from the bottom of its
    // frame, so it is subtracted from the frame's lower edge: in a frame from 100 to 150, a y of 0
    // is 150 on the sheet. The graph is looked up on each call, because the table may have changed
    // since.
    const auto ends = [this, number] {
        const Graph* g = graph(number);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        g->chart->getLineCoord(x1, y1, x2, y2);
        const VRect& f = g->frame;
        return std::vector<VPoint>{{f.x + x1, f.y + f.height - y1}, {f.x + x2, f.y + f.height - y2}};
    };
    ASSERT_NE(line->chart, nullptr);
    const std::vector<VPoint> before = ends();
    // Makes sure that the second end lies exactly where the gesture is about to press.
    ASSERT_EQ(before[1], (VPoint{200, 150}));
    gesture({200, 150}, {260, 190});
    EXPECT_EQ(ends()[0], before[0]);
    EXPECT_EQ(ends()[1], (VPoint{260, 190}));
    ASSERT_EQ(undo().undoName(), std::optional<std::string>("Undo Drag Graph"));
    undo().undo();
    EXPECT_EQ(ends(), before);
    undo().redo();
    EXPECT_EQ(ends()[1], (VPoint{260, 190}));
}

TEST_F(SheetGraphsTest, SettingTheFrameOfAVanishedGraphRecordsNothing) {
    const int number = shapeWithFrame(kGraphRectangle, VRect{10, 10, 50, 50});
    sheet->clearGraph(number, 1);
    // Counted after the clear, so only the attempt to set the frame is measured. The number
    // belongs to no graph any more, and the call must neither record an undo nor make a graph.
    const std::size_t undos = undo().numberOfUndos();
    view->setGraphToRect(number, VRect{0, 0, 20, 20});
    EXPECT_EQ(undo().numberOfUndos(), undos);
    EXPECT_EQ(graphCount(), 0u);
}

TEST_F(SheetGraphsTest, ADoubleClickOpensTheChartInspectorOnTheGraph) {
    const int number = shapeWithFrame(kGraphRectangle, VRect{100, 100, 100, 50});
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, {150, 125});
    EXPECT_EQ(inspector.opened, 1);
    EXPECT_EQ(inspector.shown, number);
    // The point lies well outside the shape, which ends at {200, 150}, so the click drops the
    // selection and the inspector is told -1.
    click({400, 300});
    EXPECT_EQ(view->selectedGraphNumber(), -1);
    EXPECT_EQ(inspector.shown, -1);
}

// ---- Drops -----------------------------------------------------------------------

TEST_F(SheetGraphsTest, DroppedFilesPlaceOneImageEachAndBeepForEachOther) {
    QImage small(30, 20, QImage::Format_RGB32);
    small.fill(Qt::red);
    ASSERT_TRUE(small.save(QString::fromStdString(path("one.png"))));
    ASSERT_TRUE(small.save(QString::fromStdString(path("two.bmp"))));
    // A valid image of only 20000 pixels in all, so it is its width and not its size as a file
    // that gets it refused.
    QImage wide(20000, 1, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    ASSERT_TRUE(wide.save(QString::fromStdString(path("wide.png"))));
    // Has the name of an image but plain text inside, so the decision cannot rest on the suffix.
    QFile text(QString::fromStdString(path("notes.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture\n");
    text.close();
    QFile big(QString::fromStdString(path("big.png")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Gives the file a length of 200 MB without writing any contents from here.
    ASSERT_TRUE(big.resize(200ll * 1024 * 1024));
    big.close();
    ASSERT_TRUE(QDir(QString::fromStdString(path(""))).mkdir(QStringLiteral("folder")));

    // Every file either becomes an image or causes one beep, so placed and beeps add up to the
    // number of files: 2 + 1 for three, 1 + 4 for five. "gone.png" is never created.
    const struct {
        const char* what;
        std::vector<const char*> files;
        std::size_t placed;
        int beeps;
    } cases[] = {
        {"three files, one not an image", {"one.png", "notes.png", "two.bmp"}, 2, 1},
        {"missing, folder, huge and too wide", {"gone.png", "folder", "big.png", "wide.png", "one.png"}, 1, 4},
        {"nothing readable", {"notes.png"}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = graphCount();
        beeps = 0;
        QMimeData data;
        QList<QUrl> urls;
        for (const char* name : c.files) urls.append(QUrl::fromLocalFile(QString::fromStdString(path(name))));
        data.setUrls(urls);
        // One image placed is enough for the drop to be accepted, even if the other files are
        // refused.
        EXPECT_EQ(drop(data, {200, 100}), c.placed > 0);
        // The images of earlier cases stay on the sheet, so the difference is compared and not the
        // total.
        EXPECT_EQ(graphCount() - before, c.placed);
        EXPECT_EQ(beeps, c.beeps);
    }
    // The first file of the first case. Its corner is at the drop point and its size is that of
    // the picture in pixels.
    const Graph* image = nth(0);
    EXPECT_EQ(image->type, kGraphImageBitmap);
    EXPECT_EQ(image->frame, (VRect{200, 100, 30, 20}));
}

TEST_F(SheetGraphsTest, ADroppedButtonSitsAroundThePointAndItsUndoActsOnItAlone) {
    VornCommandCell command("Sum");
    command.setType(0x010000DF, "cellStyleInspector:");
    ASSERT_TRUE(drop(*command.mimeData(), {200, 100}));
    ASSERT_EQ(graphCount(), 1u);
    const Graph* button = nth(0);
    const int number = button->graphNumber;
    EXPECT_EQ(button->type, kGraphButton);
    // A button is centred on the drop point: half of 54 is 27, so {200, 100} gives the corner
    // {173, 73}.
    EXPECT_EQ(button->frame, (VRect{173, 73, 54, 54}));
    EXPECT_EQ(button->text, "Sum");
    EXPECT_EQ(button->commandName, "cellStyleInspector:");
    EXPECT_EQ(undo().undoName(), std::optional<std::string>("Undo Add Button"));

    // After scrolling, another graph lies under the window point of the drop.
    view->scrollPoint(VPoint{0, 200});
    // With the sheet scrolled by 200, the drop's window point {200, 100} falls on {200, 300},
    // inside this rectangle. An undo that searched by that point would remove the wrong graph.
    const int other = shapeWithFrame(kGraphRectangle, VRect{150, 250, 100, 100});
    undo().undo();
    EXPECT_EQ(graph(number), nullptr);
    EXPECT_EQ(numbers(), std::set<int>{other});
    undo().redo();
    ASSERT_EQ(graphCount(), 2u);
    // The redo may give the button another number, so it is found as the one graph that is not the
    // rectangle.
    const Graph* back = nullptr;
    for (int n : numbers())
        if (n != other) back = graph(n);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->commandName, "cellStyleInspector:");
    EXPECT_EQ(back->text, "");
    EXPECT_EQ(back->frame.x, 173);
}

TEST_F(SheetGraphsTest, TheEmptyCommandClearsAButtonsCommandWithUndo) {
    VornCommandCell command("Go");
    command.setType(0x010000DF, "cellStyleInspector:");
    ASSERT_TRUE(drop(*command.mimeData(), {200, 100}));
    const int number = nth(0)->graphNumber;
    // {200, 100} is the middle of the existing button, so the blank command acts on that button
    // and adds no second one.
    ASSERT_TRUE(drop(*VornCommandCell::blankCommand().mimeData(), {200, 100}));
    EXPECT_EQ(graphCount(), 1u);
    EXPECT_EQ(graph(number)->commandName, "");
    ASSERT_EQ(undo().undoName(), std::optional<std::string>("Undo Button Clear"));
    undo().undo();
    EXPECT_EQ(graph(number)->commandName, "cellStyleInspector:");
    undo().redo();
    EXPECT_EQ(graph(number)->commandName, "");
}

TEST_F(SheetGraphsTest, DroppedShapesUndoAndRedoToExactlyOneAndBadDataBeeps) {
    ASSERT_TRUE(drop(*typed(kTbShapePboardType, shapeDragData(kGraphOval)), {300, 200}));
    ASSERT_EQ(graphCount(), 1u);
    EXPECT_EQ(nth(0)->type, kGraphOval);
    EXPECT_EQ(undo().undoName(), std::optional<std::string>("Undo Drop Shape"));
    undo().undo();
    EXPECT_EQ(graphCount(), 0u);
    undo().redo();
    ASSERT_EQ(graphCount(), 1u);
    EXPECT_EQ(nth(0)->type, kGraphOval);

    // Kinds below, above and outside the range of a byte are tried; 261 would pass for 5 if it
    // were cut to eight bits. The last two entries hold too few or the wrong number of bytes.
    const struct {
        const char* what;
        std::unique_ptr<QMimeData> data;
    } refused[] = {
        {"shape 0", typed(kTbShapePboardType, shapeDragData(0))},
        {"shape 255", typed(kTbShapePboardType, shapeDragData(255))},
        {"shape 261", typed(kTbShapePboardType, shapeDragData(261))},
        {"shape -1", typed(kTbShapePboardType, shapeDragData(-1))},
        {"a truncated shape", typed(kTbShapePboardType, shapeDragData(kGraphOval).left(3))},
        {"a colour of 3 bytes", typed(kTbColorPboardType, QByteArray("\x01\x02\x03", 3))},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        beeps = 0;
        // A refused drop leaves no trace but its beep: the oval from above stays the only graph
        // and the undo list does not grow.
        const std::size_t undos = undo().numberOfUndos();
        drop(*c.data, {100, 300});
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(graphCount(), 1u);
        EXPECT_EQ(undo().numberOfUndos(), undos);
    }
}

TEST_F(SheetGraphsTest, ACommandNotInTheTableMakesAnInertButton) {
    // Both routes installed, as the application installs them: whatever
    // would be sent is seen here.
    std::vector<std::string> sent;
    // Both routes write to a local list by reference, so they have to be withdrawn at the end,
    // before that list goes out of scope.
    setCommandRoutes({[&sent](const std::string& name, QObject*) {
                          sent.push_back(name);
                          return true;
                      },
                      [&sent](const std::string& name, QObject*) {
                          sent.push_back(name);
                          return true;
                      }});
    const struct {
        std::uint32_t tag;  // with and without the variable-target bit
        const char* what;
    } cases[] = {{0x01000001, "front workbook"}, {0x00000001, "first responder"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears from the last position to the first, so the removal of one graph cannot shift
        // those still to be visited.
        for (std::size_t i = graphCount(); i > 0; --i) sheet->clearGraph(nth(i - 1)->graphNumber, 1);
        VornCommandCell command("Odd");
        command.setType(c.tag, "noSuchCommand:");
        drop(*command.mimeData(), {200, 100});
        ASSERT_EQ(graphCount(), 1u);
        EXPECT_EQ(nth(0)->type, kGraphButton);
        EXPECT_EQ(nth(0)->commandName, "noSuchCommand:");
        click({200, 100});
        QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, {200, 100});
        // Lets anything queued by the clicks run, so a command sent late would be noticed too.
        QApplication::processEvents();
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(sent.empty()) << sent.front();
        EXPECT_TRUE(alerts.alerts().empty());
        // Not even when its command is sent for it by name.
        EXPECT_FALSE(sendCommandToFrontWorkbook(nth(0)->commandName, view));
        // Both senders have to refuse the name themselves: they return false and neither route is
        // reached.
        EXPECT_FALSE(sendCommandToFirstResponder(nth(0)->commandName, view));
        EXPECT_TRUE(sent.empty());
    }
    setCommandRoutes({});
}

TEST_F(SheetGraphsTest, AColourDroppedOnABarRecoloursItsSeries) {
    fillPieData();
    Graph* chart = sheet->createGraphWithRect(VRect{20, 20, 300, 200}, kGraphColumn, at(0, 0), at(4, 1), 1);
    ASSERT_NE(chart, nullptr);
    // On a white background, axes and text in black or grey have equal red, green and blue, so a
    // pixel with unequal parts can be taken for a bar.
    chart->bkgColor = 0xffffff;
    QApplication::processEvents();
    QImage image = shot();
    // A bar: a run of one colour that is neither white nor grey, low in the plot.
    QPoint bar(-1, -1);
    QRgb barColour = 0;
    // Searches rows upwards from 190 in steps of 5, each from left to right; both loops end once a
    // bar is found, because bar.x() is no longer negative.
    for (int y = 190; y > 60 && bar.x() < 0; y -= 5)
        for (int x = 30; x < 310 && bar.x() < 0; ++x) {
            const QRgb c = image.pixel(x, y) & 0xffffff;
            if (qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) continue;
            // Four equal pixels in a row are required, which rules out blended pixels at an edge.
            // The second one is kept, so the drop lands inside the bar.
            bool run = true;
            for (int d = 1; d < 4; ++d) run = run && (image.pixel(x + d, y) & 0xffffff) == c;
            if (run) bar = QPoint(x + 1, y), barColour = c;
        }
    ASSERT_GE(bar.x(), 0) << "no bar drawn";
    const ColorWord blue = TbColorFromRGB(0, 0, 255, 0);
    // QByteArray copies the bytes, and the temporaries returned by colorDragData last until the
    // end of the whole statement.
    ASSERT_TRUE(drop(*typed(kTbColorPboardType, QByteArray(reinterpret_cast<const char*>(colorDragData(blue).data()),
                                                           int(colorDragData(blue).size()))),
                     bar));
    QApplication::processEvents();
    image = shot();
    EXPECT_EQ(image.pixel(bar) & 0xffffff, 0x0000ffu);
    // Had the bars been blue from the start, the check above would prove nothing.
    EXPECT_NE(barColour, 0x0000ffu);
    int left = 0;
    // Counts the old colour across the whole row and not just at the drop point, so a bar that
    // kept it would be found.
    for (int x = 30; x < 310; ++x) left += (image.pixel(x, bar.y()) & 0xffffff) == barColour;
    EXPECT_EQ(left, 0) << "every bar of the series takes the colour";
}

// ---- Chart commands ----------------------------------------------------------------

TEST_F(SheetGraphsTest, TheChartToolMakesAChartOverTheRangeAndOpensTheInspectorAfterwards) {
    fillPieData();
    view->setRange(at(0, 0), at(4, 1), at(0, 0), 0);
    QObject sender;
    // The kind of chart travels in the upper 16 bits of the sender's tag; a 5 there makes a pie,
    // although the command is named for bars.
    sender.setProperty("tag", 5 << 16);
    ASSERT_TRUE(window->performSelector("createBarGraph:", &sender));
    ASSERT_EQ(graphCount(), 1u);
    const Graph* pie = nth(0);
    EXPECT_EQ(pie->type, kGraphPie);
    EXPECT_EQ(pie->dataStart, at(0, 0));
    EXPECT_EQ(pie->dataEnd, at(4, 1));
    const VRect visible = view->visibleRect();
    // The new chart fills the visible part of the sheet less 40 points on each side, hence 80 off
    // the width and the height.
    EXPECT_EQ(pie->frame, (VRect{visible.x + 40, visible.y + 40, visible.width - 80, visible.height - 80}));
    EXPECT_EQ(view->selectedGraphNumber(), pie->graphNumber);
    EXPECT_EQ(inspector.closed, 1);
    EXPECT_EQ(inspector.opened, 0) << "the inspector opens once the command has finished";
    // The opening is queued by the command, so it happens only when events are processed, while
    // the closing of the selection window has already been counted.
    QApplication::processEvents();
    EXPECT_EQ(inspector.opened, 1);

    EXPECT_EQ(undo().undoName(), std::optional<std::string>("Undo Create Graph"));
    undo().undo();
    EXPECT_EQ(graphCount(), 0u);
    undo().redo();
    ASSERT_EQ(graphCount(), 1u);
    EXPECT_EQ(nth(0)->type, kGraphPie);

    // One cell makes no chart: a beep and nothing to undo.
    view->setRange(at(0, 0), at(0, 0), at(0, 0), 0);
    // The redo above has changed the undo list, so the count is taken again just before the
    // command that must add nothing.
    const std::size_t undos = undo().numberOfUndos();
    beeps = 0;
    window->performSelector("createBarGraph:", &sender);
    EXPECT_EQ(graphCount(), 1u);
    EXPECT_EQ(undo().numberOfUndos(), undos);
    EXPECT_EQ(beeps, 1);
}

TEST_F(SheetGraphsTest, UndoingAClearBringsBackTheWholeGraph) {
    fillPieData();
    WorkbookMgr& mgr = window->mgr();
    const int number = mgr.createGraphAt(VRect{30, 40, 250, 150}, kGraphColumn, at(0, 0), at(4, 1));
    ASSERT_NE(number, -1);
    Graph* made = graph(number);
    // Gives the chart titles, colours, a layer and a name of its own, so an undo that merely made
    // a new chart of the same kind and range would be caught.
    made->setName("Regions");
    made->topTitleText = "Sales by region";
    made->sideTitleText = "Units";
    made->colors[2] = 0x123456;
    made->bkgColor = 0xabcdef;
    made->borderColor = 0x00ff00;
    made->fonts[1] = made->fonts[0];
    made->layer = 1;
    // The chart's own settings are compared as one record, saved now because the graph is gone
    // after the clear.
    const ByteBuffer chartRecord = made->chart ? made->chart->writeRecord() : ByteBuffer{};
    ASSERT_EQ(numbers(), std::set<int>{number});

    const std::size_t undos = undo().numberOfUndos();
    // The only graph on the sheet is the one just made, so this number belongs to none.
    mgr.clearGraphNumber(number + 100, at(0, 0), at(4, 1));
    EXPECT_EQ(undo().numberOfUndos(), undos) << "no such graph: nothing recorded";

    mgr.clearGraphNumber(number, at(0, 0), at(4, 1));
    EXPECT_EQ(graphCount(), 0u);
    EXPECT_EQ(inspector.removed, std::vector<int>{number});
    ASSERT_EQ(undo().undoName(), std::optional<std::string>("Undo Clear Graph"));
    // The second round clears and restores a graph that was itself restored, so the undo record
    // must survive being used and lose nothing on the way.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        undo().undo();
        ASSERT_EQ(graphCount(), 1u);
        // Taken by position, since the restored graph need not have its former number.
        const Graph* back = nth(0);
        EXPECT_EQ(back->type, kGraphColumn);
        EXPECT_EQ(back->frame, (VRect{30, 40, 250, 150}));
        EXPECT_EQ(back->dataStart, at(0, 0));
        EXPECT_EQ(back->dataEnd, at(4, 1));
        EXPECT_EQ(back->name, "Regions");
        EXPECT_EQ(back->topTitleText, std::optional<std::string>("Sales by region"));
        EXPECT_EQ(back->sideTitleText, std::optional<std::string>("Units"));
        EXPECT_EQ(back->colors[2], 0x123456u);
        EXPECT_EQ(back->bkgColor, 0xabcdefu);
        EXPECT_EQ(back->borderColor, 0x00ff00u);
        EXPECT_EQ(back->fonts[1], back->fonts[0]);
        EXPECT_EQ(back->layer, 1);
        if (back->chart) {
            EXPECT_EQ(back->chart->writeRecord(), chartRecord);
        }
        // The undo also selects the restored graph, under whatever number it has now.
        EXPECT_EQ(view->selectedGraphNumber(), back->graphNumber);
        undo().redo();
        EXPECT_EQ(graphCount(), 0u);
    }
}

TEST_F(SheetGraphsTest, UndoingTheClearOfAnImageBringsBackItsPicture) {
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(QString::fromStdString(path("pic.png"))));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path("pic.png")))});
    ASSERT_TRUE(drop(data, {50, 60}));
    const Graph* image = nth(0);
    // A copy, because the graph and its picture leave the sheet with the clear, and the pointer
    // must not be used after it.
    const ByteBuffer bytes = image->image;
    ASSERT_FALSE(bytes.empty());
    window->mgr().clearGraphNumber(image->graphNumber, at(0, 0), at(0, 0));
    ASSERT_EQ(graphCount(), 0u);
    undo().undo();
    ASSERT_EQ(graphCount(), 1u);
    EXPECT_EQ(nth(0)->type, kGraphImageBitmap);
    EXPECT_EQ(nth(0)->image, bytes);
    EXPECT_EQ(nth(0)->frame, (VRect{50, 60, 12, 8}));
}

TEST_F(SheetGraphsTest, CutCopyAndPasteOfASelectedChartGoThroughTheClipboard) {
    fillPieData();
    const int number = window->mgr().createGraphAt(VRect{200, 100, 200, 120}, kGraphPie, at(0, 0), at(4, 1));
    ASSERT_NE(number, -1);
    graph(number)->setName("Share");
    graph(number)->colors[1] = 0x336699;
    // Drops any selection left by the creation, so that the click alone accounts for the one
    // checked next.
    view->selectGraphNumber(-1);
    click({300, 160});
    ASSERT_EQ(view->selectedGraphNumber(), number);

    // Counts every pie with this range, colour and width, the original included, so one paste
    // beside the original gives 2.
    const auto pastedCopies = [this] {
        int copies = 0;
        for (std::size_t i = 0; i < graphCount(); ++i) {
            const Graph* g = nth(i);
            copies += g->type == kGraphPie && g->dataStart == at(0, 0) && g->dataEnd == at(4, 1) &&
                      g->colors[1] == 0x336699u && g->frame.width == 200;
        }
        return copies;
    };
    ASSERT_TRUE(window->performSelector("copy:", nullptr));
    EXPECT_EQ(graphCount(), 1u);
    // With no graph selected and the cursor in an empty cell, the paste has to get the chart from
    // the clipboard and not from the selection.
    view->selectGraphNumber(-1);
    view->setRange(at(10, 2), at(10, 2), at(10, 2), 0);
    ASSERT_TRUE(window->performSelector("paste:", nullptr));
    EXPECT_EQ(graphCount(), 2u);
    EXPECT_EQ(pastedCopies(), 2);

    click({300, 160});
    // Original and copy may both lie under the click, so the test goes on with whichever one was
    // hit.
    const int selected = view->selectedGraphNumber();
    ASSERT_NE(selected, -1);
    const std::size_t undos = undo().numberOfUndos();
    ASSERT_TRUE(window->performSelector("cut:", nullptr));
    EXPECT_EQ(graphCount(), 1u);
    EXPECT_EQ(graph(selected), nullptr);
    EXPECT_EQ(view->selectedGraphNumber(), -1);
    EXPECT_EQ(undo().numberOfUndos(), undos) << "a graph's cut is not undoable";
    // The cut cannot be undone, but the clipboard still holds the chart, so a paste brings the
    // count back to 2.
    ASSERT_TRUE(window->performSelector("paste:", nullptr));
    EXPECT_EQ(pastedCopies(), 2);
}

TEST_F(SheetGraphsTest, BringToFrontAndSendToBackChangeWhichGraphIsHit) {
    const int first = shapeWithFrame(kGraphRectangle, VRect{100, 100, 100, 100});
    const int second = shapeWithFrame(kGraphOval, VRect{150, 150, 100, 100});
    // Lies in both shapes: inside the rectangle, which ends at 200, and about 35 points from the
    // oval's centre {200, 200}, within its radius of 50.
    const VPoint overlap{175, 175};
    // Asks which shape is hit first instead of assuming that the later one lies on top.
    const int onTop = sheet->cells.findGraphAt(overlap, -1)->graphNumber;
    const int below = onTop == first ? second : first;

    // Nothing selected: nothing changes.
    view->selectGraphNumber(-1);
    window->performSelector("bringToFront:", nullptr);
    EXPECT_EQ(sheet->cells.findGraphAt(overlap, -1)->graphNumber, onTop);

    view->selectGraphNumber(below);
    // Clears pending paints, so the region gathered next shows what the new order alone repaints.
    QApplication::processEvents();
    PaintCounter repaint;
    view->installEventFilter(&repaint);
    ASSERT_TRUE(window->performSelector("bringToFront:", nullptr));
    EXPECT_EQ(sheet->cells.findGraphAt(overlap, -1)->graphNumber, below);
    QApplication::processEvents();
    view->removeEventFilter(&repaint);
    const VRect f = frameOf(below);
    // The whole frame must be painted again, as parts that were covered until now come into view.
    EXPECT_TRUE(repaint.painted.contains(QRect(int(f.x), int(f.y), int(f.width), int(f.height))))
        << "the new order shows at once";
    ASSERT_TRUE(window->performSelector("sendToBack:", nullptr));
    EXPECT_EQ(sheet->cells.findGraphAt(overlap, -1)->graphNumber, onTop);
}

// On a sheet without graphs each lookup has its own empty answer: null, 0 or a zero frame.
// Clearing an unknown number changes nothing.
TEST_F(SheetGraphsTest, TheGraphTableAnswersForNumbersItHasNot) {
    WorkbookMgr& mgr = window->mgr();
    EXPECT_EQ(mgr.numberOfGraphs(), 0);
    EXPECT_EQ(mgr.findGraph(3), nullptr);
    EXPECT_EQ(mgr.getNumberOfGraph(3), 0);
    EXPECT_EQ(mgr.getRectForGraph(3), (VRect{0, 0, 0, 0}));
    EXPECT_EQ(mgr.newGraphAt(VPoint{1, 1}, sheet), nullptr);
    mgr.clearGraph(3);
    EXPECT_EQ(mgr.numberOfGraphs(), 0);
}

// The two arguments are not interchangeable: the cell type first with the string type second is
// accepted, and the same pair the other way round is refused.
TEST_F(SheetGraphsTest, OtherProgramsMayAskForTheSharedTypesOnly) {
    EXPECT_TRUE(WorkbookMgr::validRequestorForTypes(TbCellPboardType, "NSStringPboardType"));
    EXPECT_TRUE(WorkbookMgr::validRequestorForTypes("", "TbShapeType"));
    EXPECT_FALSE(WorkbookMgr::validRequestorForTypes("", "NSStringPboardType"));
    EXPECT_FALSE(WorkbookMgr::validRequestorForTypes("NSStringPboardType", TbCellPboardType));
    EXPECT_FALSE(WorkbookMgr::validRequestorForTypes("", ""));
}

}  // namespace vorn
