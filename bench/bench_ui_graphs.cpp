// Graphs in a full-screen document window: 20 column charts over a sheet.
// One rubber-band step of a chart drag, drawn on the instance layer without
// painting the cells (goal: under 1 ms); a release that moves a chart whose
// picture is current, with the repaint it asks for (goal: under 8 ms, a
// frame at 120 Hz); the chart tool over 1,000 rows by 10 columns, the chart
// rendered and shown (goal: under 16 ms, a frame at 60 Hz). Each run checks
// where the chart ended and which charts were rendered.

#include "charts/ChartServices.h"
#include "charts/render/GraphDraw.h"
#include "engine/Cells.h"
#include "engine/Graph.h"
#include "engine/Sheet.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/QtFontProvider.h"
#include "view/SheetView.h"
#include "window/WorkbookWindow.h"
#include "workbook/WorkbookMgr.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace vorn {

namespace {

constexpr int kCharts = 20;  // 5 across, 4 down
constexpr int kBlockRows = 6, kBlockColumns = 4;
constexpr int kToolRows = 1000, kToolColumns = 10;

std::vector<int> rendered;
void noteRender(const Graph& graph) { rendered.push_back(graph.graphNumber); }

CellAddress at(int row, int column) {
    return makeAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column));
}

struct Screen {
    int argc = 1;
    char arg0[16] = "bench_ui_graphs";
    char* argv[2] = {arg0, nullptr};
    std::unique_ptr<QApplication> app;
    QtFontProvider fonts;
    std::unique_ptr<WorkbookWindow> window;
    SheetView* view = nullptr;
    Sheet* sheet = nullptr;
    std::vector<int> numbers;

    Screen() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        FontProvider::setCurrent(&fonts);
        createDrawingObjects();
        installCharts();
        installChartsRender();
        setChartRenderObserver(&noteRender);
        window.reset(WorkbookWindow::initNew("Bench"));
        window->resize(1920, 1080);
        window->show();
        view = window->sheetView();
        sheet = window->theSheet();
        sheet->setMaxNumberOfRows(2000);
        sheet->setMaxNumberOfColumns(200);
        for (int i = 0; i < kCharts; ++i) {
            for (int r = 0; r < kBlockRows; ++r)
                for (int c = 0; c < kBlockColumns; ++c) {
                    const std::string text = r == 0 ? "Q" + std::to_string(c) : c == 0 ? "S" + std::to_string(r)
                                                                           : std::to_string(r * 10 + c + i);
                    sheet->setCellString(text.c_str(), at(r, i * kBlockColumns + c), 0, nullptr, nullptr, 0, 0);
                }
            const VRect frame{(i % 5) * 360.0 + 20, (i / 5) * 240.0 + 20, 340, 220};
            Graph* graph = sheet->createGraphWithRect(frame, kGraphColumn, at(0, i * kBlockColumns),
                                                      at(kBlockRows - 1, i * kBlockColumns + kBlockColumns - 1), 0);
            numbers.push_back(graph->graphNumber);
        }
        // The chart tool's data, below the charts' blocks.
        for (int r = 0; r < kToolRows; ++r)
            for (int c = 0; c < kToolColumns; ++c)
                sheet->setCellString(std::to_string((r * 7 + c * 3) % 101).c_str(), at(100 + r, c), 0, nullptr,
                                     nullptr, 0, 0);
        sheet->doRecalc();
        QApplication::processEvents();
        view->repaint();
    }
    ~Screen() {
        setChartRenderObserver(nullptr);
        window.reset();
        FontProvider::setCurrent(nullptr);
    }

    void mouse(QEvent::Type type, QPointF p) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, p, view->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    }
    VRect frameOf(int number) {
        VRect frame;
        sheet->cells.getRectForGraph(frame, number);
        return frame;
    }
};

Screen& screen() {
    static Screen s;
    return s;
}

void BM_RubberBandStepOverTwentyCharts(benchmark::State& state) {
    Screen& s = screen();
    const VRect before = s.frameOf(s.numbers[6]);
    const QPointF press(before.x + before.width / 2, before.y + before.height / 2);
    s.mouse(QEvent::MouseButtonPress, press);
    int step = 0;
    for (auto _ : state) {
        ++step;
        s.mouse(QEvent::MouseMove, press + QPointF(step % 2 ? 30 : 10, 20));
        // The layer shows what changed, as the event loop would.
        QApplication::processEvents();
    }
    const VRect band = s.view->graphDragFrame();
    const bool following = s.view->isMovingGraph() && band.y == before.y + 20 &&
                           (band.x == before.x + 10 || band.x == before.x + 30);
    // The release puts the chart back where it was: no frame change.
    s.mouse(QEvent::MouseMove, press);
    s.mouse(QEvent::MouseButtonRelease, press);
    if (!following || !(s.frameOf(s.numbers[6]) == before)) state.SkipWithError("the band did not follow the pointer");
}
BENCHMARK(BM_RubberBandStepOverTwentyCharts)->Unit(benchmark::kMillisecond);

void BM_ReleaseMovesACachedChart(benchmark::State& state) {
    Screen& s = screen();
    const int number = s.numbers[12];
    const VRect start = s.frameOf(number);
    s.view->repaint();
    rendered.clear();
    bool moved = true;
    int step = 0;
    for (auto _ : state) {
        const VRect from = s.frameOf(number);
        const QPointF press(from.x + from.width / 2, from.y + from.height / 2);
        const double dx = step++ % 2 ? -12 : 12;
        // The press and the band are another benchmark's; the release is timed.
        state.PauseTiming();
        s.mouse(QEvent::MouseButtonPress, press);
        s.mouse(QEvent::MouseMove, press + QPointF(dx, 0));
        QApplication::processEvents();
        state.ResumeTiming();
        s.mouse(QEvent::MouseButtonRelease, press + QPointF(dx, 0));
        // The repaint the release asks for, as the event loop runs it.
        QApplication::processEvents();
        moved = moved && s.frameOf(number).x == from.x + dx;
    }
    if (!moved) state.SkipWithError("the release did not move the chart");
    if (!rendered.empty()) state.SkipWithError("a moved chart was rendered again");
    (void)start;
}
BENCHMARK(BM_ReleaseMovesACachedChart)->Unit(benchmark::kMillisecond);

void BM_ChartToolOverThousandRows(benchmark::State& state) {
    Screen& s = screen();
    WorkbookMgr& mgr = s.window->mgr();
    s.view->setRange(at(100, 0), at(100 + kToolRows - 1, kToolColumns - 1), at(100, 0), 0);
    s.view->scrollPoint(VPoint{0, 0});
    bool made = true;
    for (auto _ : state) {
        rendered.clear();
        const int number = mgr.createBarGraph(kGraphColumn);
        s.view->repaint();
        made = made && number != -1 && rendered == std::vector<int>{number};
        state.PauseTiming();
        if (number != -1) mgr.clearGraphNumber(number, at(100, 0), at(100 + kToolRows - 1, kToolColumns - 1));
        QApplication::processEvents();
        s.view->repaint();
        state.ResumeTiming();
    }
    if (!made) state.SkipWithError("the chart tool did not make and show one chart");
}
BENCHMARK(BM_ChartToolOverThousandRows)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vorn
