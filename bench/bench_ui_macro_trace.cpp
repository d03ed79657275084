// Opening the macro trace panel for the first time: made, given a traced
// line, shown and laid out. Each run checks the line it shows.

#include "engine/CellAddress.h"
#include "macro/ui/DebugPanel.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace vorn {

namespace {

struct TraceApp {
    TraceApp() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    }
    int argc = 1;
    char name[24] = "bench_ui_macro_trace";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
};

void BM_TracePanelFirstOpen(benchmark::State& state) {
    static TraceApp app;
    for (auto _ : state) {
        DebugPanel::destroyShared();
        DebugPanel::initDebugShared();
        DebugPanel::setDebugShared("?a := 1", makeAddress(0, 0));
        QApplication::processEvents();
        DebugPanel* panel = DebugPanel::existing();
        if (!panel || !panel->isVisible() || panel->text() != QStringLiteral("A1: ?a := 1\n")) {
            state.SkipWithError("the panel did not show the traced line");
            break;
        }
        DebugPanel::freeDebugShared();
    }
    DebugPanel::destroyShared();
}
BENCHMARK(BM_TracePanelFirstOpen)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vorn
