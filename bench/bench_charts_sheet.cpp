// Charts over a full 1920 x 1080 view of a sheet: 20 charts, each over its
// own block of numbers, drawn by the sheet painter onto an image. Repainting
// with every chart's picture current composites the pictures (goal: under
// 8 ms, a frame at 120 Hz); entering one cell of a chart's range renders
// that chart alone again and repaints (goal: under 8 ms). Each run checks
// which charts were rendered.

#include "charts/ChartServices.h"
#include "charts/render/GraphDraw.h"
#include "engine/Graph.h"
#include "engine/Sheet.h"
#include "platform/dps/PainterContext.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/QtFontProvider.h"
#include "view/SheetPainter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace vorn {

namespace {

constexpr VRect kView{0, 0, 1920, 1080};
constexpr int kCharts = 20;  // 5 across, 4 down
constexpr int kBlockRows = 6, kBlockColumns = 4;

std::vector<int> rendered;
void noteRender(const Graph& graph) { rendered.push_back(graph.graphNumber); }

struct Screen {
    Screen() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        FontProvider::setCurrent(&fonts);
        createDrawingObjects();
        installCharts();
        installChartsRender();
        setChartRenderObserver(&noteRender);
        sheet.init();
        sheet.setAutorecalc(1);
        sheet.cells.sheetDefaults().numRows = 1000;
        sheet.cells.sheetDefaults().numCols = 200;
        // Chart i reads rows 0..5 of columns 4i..4i+3: labels on top and
        // left, numbers inside.
        for (int i = 0; i < kCharts; ++i) {
            for (int r = 0; r < kBlockRows; ++r)
                for (int c = 0; c < kBlockColumns; ++c) {
                    const std::string text = r == 0 ? "Q" + std::to_string(c) : c == 0 ? "S" + std::to_string(r)
                                                                           : std::to_string(r * 10 + c + i);
                    sheet.setCellString(text.c_str(), at(r, i * kBlockColumns + c), 0, nullptr, nullptr, 0, 0);
                }
            const VRect frame{(i % 5) * 384.0 + 8, (i / 5) * 270.0 + 8, 368, 254};
            Graph* graph = sheet.createGraphWithRect(frame, kGraphColumn, at(0, i * kBlockColumns),
                                                     at(kBlockRows - 1, i * kBlockColumns + kBlockColumns - 1), 0);
            numbers.push_back(graph->graphNumber);
        }
        sheet.doRecalc();
        paint();
    }
    ~Screen() {
        setChartRenderObserver(nullptr);
        sheet.free();
        destroyDrawingObjects();
        FontProvider::setCurrent(nullptr);
    }
    static CellAddress at(int row, int column) {
        return makeAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column));
    }
    void paint() {
        QPainter painter(&image);
        PainterContext context(&painter, true);
        DrawingContext::setCurrent(&context);
        drawSheet(kView, CellAddress::none(), CellAddress::none(), -1, -1, 1, &sheet.cells);
        DrawingContext::setCurrent(nullptr);
    }

    int argc = 1;
    char name[24] = "bench_charts_sheet";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
    QtFontProvider fonts;
    Sheet sheet;
    std::vector<int> numbers;
    QImage image{1920, 1080, QImage::Format_RGB32};
};

Screen& screen() {
    static Screen s;
    return s;
}

void BM_RepaintSheetWithTwentyCachedCharts(benchmark::State& state) {
    Screen& s = screen();
    rendered.clear();
    for (auto _ : state) {
        s.paint();
        benchmark::DoNotOptimize(s.image.constBits());
    }
    if (!rendered.empty()) state.SkipWithError("a cached chart was rendered again");
    // The first chart's white background inside its frame.
    if ((s.image.pixel(100, 20) & 0xffffff) != 0xffffff) state.SkipWithError("the chart is not shown");
}
BENCHMARK(BM_RepaintSheetWithTwentyCachedCharts)->Unit(benchmark::kMillisecond);

void BM_EntryInOneChartsRangeRendersItAloneAndRepaints(benchmark::State& state) {
    Screen& s = screen();
    int value = 0;
    bool onlyThatChart = true;
    for (auto _ : state) {
        rendered.clear();
        const std::string text = std::to_string(++value % 97);
        s.sheet.enterCellString(text.c_str(), Screen::at(2, 2 * kBlockColumns + 1), 0, nullptr, nullptr);
        s.paint();
        benchmark::DoNotOptimize(s.image.constBits());
        onlyThatChart = onlyThatChart && rendered == std::vector<int>{s.numbers[2]};
    }
    if (!onlyThatChart) state.SkipWithError("other charts than the entered one were rendered");
}
BENCHMARK(BM_EntryInOneChartsRangeRendersItAloneAndRepaints)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vorn
