// The Chart Inspector: its first opening on a chart (goal: under 100 ms),
// the refill when another chart is selected (under 10 ms), and one edit of a
// 1,000-point chart, which writes the panel into the chart, renders the
// chart again on the painted sheet and refills the panel (under 16 ms).
// Each run checks what it made, so a fast wrong answer stops with an error.

#include "charts/ChartServices.h"
#include "charts/DrawChart.h"
#include "charts/render/GraphDraw.h"
#include "charts/ui/GraphInspector.h"
#include "engine/CellAddress.h"
#include "engine/Cells.h"
#include "engine/Graph.h"
#include "engine/Sheet.h"
#include "panels/InspectorController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/VornDefaults.h"
#include "view/SheetView.h"
#include "window/WorkbookWindow.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace vorn {

namespace {

struct Charts {
    Charts() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        registerVornDefaults();
        installCharts();
        installChartsRender();
        installChartsUi();
        window.reset(WorkbookWindow::initNew("Bench"));
        window->show();
        Sheet& sheet = *window->theSheet();
        // 500 rows of two series: 1,000 points.
        for (std::uint32_t row = 0; row < 500; ++row)
            for (std::uint32_t col = 0; col < 2; ++col)
                sheet.enterCellString(std::to_string((row * 7 + col * 3) % 97).c_str(), makeAddress(row, col), 0,
                                      nullptr, nullptr);
        big = sheet.createGraphWithRect(VRect{40, 40, 400, 260}, kGraphColumn, makeAddress(0, 0),
                                        makeAddress(499, 1), 1)
                  ->graphNumber;
        small = sheet.createGraphWithRect(VRect{460, 40, 200, 160}, kGraphXY, makeAddress(0, 0), makeAddress(9, 1), 1)
                    ->graphNumber;
        QApplication::processEvents();
    }

    Sheet& sheet() const { return *window->theSheet(); }

    int argc = 1;
    char name[24] = "bench_ui_charts";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    std::unique_ptr<WorkbookWindow> window;
    int big = -1;
    int small = -1;
};

// Kept to the end of the program: Qt's input devices, first made while the
// panels show, are gone before a static application could be destroyed.
Charts& charts() {
    static Charts* c = new Charts();
    return *c;
}

void BM_ChartInspectorFirstOpen(benchmark::State& state) {
    Charts& c = charts();
    for (auto _ : state) {
        GraphInspector::destroyShared();
        GraphInspector& inspector = GraphInspector::shared();
        inspector.openPanel();
        inspector.setSheetAndNumber(&c.sheet(), c.big);
        QApplication::processEvents();
        if (inspector.showsNoChart() || inspector.graphName->text().isEmpty()) {
            state.SkipWithError("the Chart Inspector did not open on the chart");
            break;
        }
    }
}
BENCHMARK(BM_ChartInspectorFirstOpen)->Unit(benchmark::kMillisecond);

void BM_ChartInspectorSelectAnotherChart(benchmark::State& state) {
    Charts& c = charts();
    GraphInspector& inspector = GraphInspector::shared();
    inspector.openPanel();
    bool toSmall = true;
    for (auto _ : state) {
        const int number = toSmall ? c.small : c.big;
        inspector.setSheetAndNumber(&c.sheet(), number);
        if (inspector.graphNumber() != number ||
            inspector.chooserGroup() != (toSmall ? ChartTypeGroup::Line : ChartTypeGroup::Bar)) {
            state.SkipWithError("the panel was not filled from the selected chart");
            break;
        }
        toSmall = !toSmall;
    }
}
BENCHMARK(BM_ChartInspectorSelectAnotherChart)->Unit(benchmark::kMillisecond);

void BM_ChartInspectorEditOf1000PointChart(benchmark::State& state) {
    Charts& c = charts();
    GraphInspector& inspector = GraphInspector::shared();
    inspector.openPanel();
    inspector.setSheetAndNumber(&c.sheet(), c.big);
    int precision = 0;
    for (auto _ : state) {
        precision = (precision + 1) % 6;
        inspector.decimalPlaces->setText(QString::number(precision));
        emit inspector.decimalPlaces->editingFinished();
        c.window->sheetView()->repaint();
        const DrawChart* chart = drawChartOf(*c.sheet().cells.findGraph(c.big));
        if (!chart || chart->precision != precision || inspector.decimalPlaces->text().toInt() != precision) {
            state.SkipWithError("the edit did not reach the chart");
            break;
        }
    }
}
BENCHMARK(BM_ChartInspectorEditOf1000PointChart)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vorn
