// The graphs of a sheet: making a thousand of them, finding the one under a
// point among a thousand, and writing and reading a thousand chart records.

#include "charts/ChartServices.h"
#include "charts/DrawChart.h"
#include "engine/Cells.h"
#include "engine/FixedFontProvider.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace vorn {

namespace {

// Each benchmark installs the charts, makes a local font provider current, works on cells held in
// a store, and clears the provider before it goes out of scope. The results are checked inside the
// timed loops, so a wrong one ends the run with an error, and the cost of the check is part of the
// time.
constexpr int kGraphs = 1000;

// Ties the init and free of the cells to a scope, so that a loop pass left early by a break still
// frees its graphs.
struct Store {
    Cells cells;
    Store() { cells.init(); }
    ~Store() { cells.free(); }
};

void setUp(FixedFontProvider& fonts) {
    installCharts();
    FontProvider::setCurrent(&fonts);
}

void newGraphAtAThousandTimes(benchmark::State& state) {
    FixedFontProvider fonts;
    setUp(fonts);
    for (auto _ : state) {
        // A fresh store for each pass starts the numbering, stacking and naming anew, which the
        // checks below rely on. Its init and free are timed too.
        Store store;
        for (int i = 0; i < kGraphs; ++i) store.cells.newGraphAt(VRect{i * 10.0, 0, 50, 50});
        const auto& graphs = store.cells.graphs();
        bool sorted = true;
        for (std::size_t i = 1; i < graphs.size(); ++i) sorted = sorted && graphs[i - 1].graphNumber < graphs[i].graphNumber;
        // The 999 graphs made later push the first one back to order 999, and the thousandth is
        // named Graph 999.
        if (!sorted || store.cells.graphCount() != kGraphs || graphs.front().order != kGraphs - 1 ||
            graphs.back().name != "Graph 999") {
            state.SkipWithError("the graphs are not numbered, stacked and named as made");
            break;
        }
    }
    FontProvider::setCurrent(nullptr);
}
BENCHMARK(newGraphAtAThousandTimes)->Unit(benchmark::kMillisecond);

void findGraphAtAmongAThousand(benchmark::State& state) {
    FixedFontProvider fonts;
    setUp(fonts);
    Store store;
    // All hold the point; the one in front is an unfilled rectangle whose
    // outline misses it, so the search goes on to the filled oval behind.
    for (int i = 0; i < kGraphs; ++i) {
        // Widths grow from 100 to 1099 at a fixed height of 100, so (50, 50) lies on the
        // horizontal middle line of every oval.
        Graph* oval = store.cells.newGraphAt(VRect{0, 0, 100.0 + i, 100});
        oval->setType(kGraphOval);
        oval->hasClearBkg = 1;  // filled
    }
    Graph& front = store.cells.graphs().back();
    front.setType(kGraphRectangle);
    // Second from the end is the oval made just before the front graph, so it is the nearest one
    // that can be hit.
    const int wanted = store.cells.graphs()[store.cells.graphs().size() - 2].graphNumber;
    for (auto _ : state) {
        Graph* found = store.cells.findGraphAt(VPoint{50, 50}, -1);
        if (!found || found->graphNumber != wanted) {
            state.SkipWithError("the point found the wrong graph");
            break;
        }
        benchmark::DoNotOptimize(found);
    }
    FontProvider::setCurrent(nullptr);
}
BENCHMARK(findGraphAtAmongAThousand)->Unit(benchmark::kMicrosecond);

void writeAndReadAThousandChartRecords(benchmark::State& state) {
    FixedFontProvider fonts;
    setUp(fonts);
    Store source;
    for (int i = 0; i < kGraphs; ++i) {
        Graph* chart = source.cells.newGraphAt(VRect{i * 1.0, 0, 200, 100});
        // The last row runs from 0 to 19 with i, always over four columns.
        chart->setTypeAndRange(kGraphColumn, makeAddress(0, 0), makeAddress(static_cast<std::uint32_t>(i % 20), 3));
        drawChartOf(*chart)->setFirstTitle(std::string("Chart ") + std::to_string(i));
    }
    for (auto _ : state) {
        Store target;
        for (const Graph& graph : source.cells.graphs()) target.cells.readGraph(ByteView(graph.writeGraphRecord()), &target.cells.fonts());
        const Graph& last = target.cells.graphs().back();
        // Chart 999 ends at row 999 % 20 = 19, so it must come back with 20 colours, one for each
        // of its rows 0 to 19.
        if (target.cells.graphCount() != kGraphs || drawChartOf(last)->getFirstTitle() != "Chart 999" ||
            drawChartOf(last)->colorCount() != 20) {
            state.SkipWithError("the records did not read back");
            break;
        }
    }
    FontProvider::setCurrent(nullptr);
}
BENCHMARK(writeAndReadAThousandChartRecords)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vorn
