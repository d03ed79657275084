// Tool bars, shelves and matrices ask the resource manager for icons and
// help texts on every redraw and tool-tip query: after the first read each
// answer must come from memory. The first reads of the whole icon set show
// what a cold start costs.
#include "support/CommandResourceTable.h"
#include "support/ResourceManager.h"
#include "platform/kit/ResourceLocator.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace vorn {

namespace {

QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "bench_ui_resources";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

void BM_CachedIconsAndHelp(benchmark::State& state) {
    application();
    ResourceManager resources(resourceDirectory());
    for (unsigned id = 1; id < kNumIcons; ++id) resources.getIcon(id);
    for (auto _ : state) {
        for (unsigned id = 1; id < kNumIcons; ++id) {
            benchmark::DoNotOptimize(resources.getIcon(id));
            benchmark::DoNotOptimize(resources.getHelp(id));
        }
    }
    state.SetItemsProcessed(state.iterations() * (kNumIcons - 1));
}
BENCHMARK(BM_CachedIconsAndHelp);

void BM_FirstReadOfEveryIcon(benchmark::State& state) {
    application();
    for (auto _ : state) {
        ResourceManager resources(resourceDirectory());
        for (unsigned id = 1; id < kNumIcons; ++id) benchmark::DoNotOptimize(resources.getIcon(id));
    }
}
BENCHMARK(BM_FirstReadOfEveryIcon)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vorn
