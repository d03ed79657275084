// The functions that walk ranges or search: SUM(, STDEV( and NPV( over a
// column of 1,000,000 numbers (one pass over the existing cells, running
// figures only), IRR( over 10,000 flows, and DDB( and CALCRATE( with huge
// period counts, which must return at once.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/ACell.h"
#include "engine/Cells.h"

namespace vorn {

namespace {

constexpr int kColumnLength = 1000000;

CellAddress rowCell(int row, int column = 0) {
    return makeAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column));
}

// A1:A1000000 holding 1, 2, 3, ... and A1:B10000's column B holding -1000
// then small returns, built once.
Cells& numberSheet() {
    static Cells* cells = [] {
        auto* store = new Cells;
        store->init();
        for (int row = 0; row < kColumnLength; ++row)
            store->setCellString(rowCell(row), std::to_string(row + 1).c_str(), 0, nullptr, nullptr, 0);
        store->setCellString(rowCell(0, 1), "-1000", 0, nullptr, nullptr, 0);
        for (int row = 1; row < 10000; ++row) store->setCellString(rowCell(row, 1), "0.2", 0, nullptr, nullptr, 0);
        return store;
    }();
    return *cells;
}

void evaluate(benchmark::State& state, const std::string& formula, long long items) {
    Cells& cells = numberSheet();
    ACell* cell = cells.newCell(rowCell(0, 3));
    cell->setFormula(formula.c_str());
    for (auto _ : state) {
        cell->setRecalc(kRecalcStale);
        cell->executeRpn(&cells, 1);
    }
    if (cell->value.type != kValueNumber) state.SkipWithError(("no number from " + formula).c_str());
    state.SetItemsProcessed(state.iterations() * items);
}

void sumOverTheColumn(benchmark::State& state) {
    evaluate(state, "=SUM(A1:A" + std::to_string(kColumnLength) + ")", kColumnLength);
}
BENCHMARK(sumOverTheColumn)->Unit(benchmark::kMillisecond);

void stdevOverTheColumn(benchmark::State& state) {
    evaluate(state, "=STDEV(A1:A" + std::to_string(kColumnLength) + ")", kColumnLength);
}
BENCHMARK(stdevOverTheColumn)->Unit(benchmark::kMillisecond);

void npvOverTheColumn(benchmark::State& state) {
    evaluate(state, "=NPV(0.05,A1:A" + std::to_string(kColumnLength) + ")", kColumnLength);
}
BENCHMARK(npvOverTheColumn)->Unit(benchmark::kMillisecond);

void irrOverTenThousandFlows(benchmark::State& state) { evaluate(state, "=IRR(0,B1:B10000)", 10000); }
BENCHMARK(irrOverTenThousandFlows)->Unit(benchmark::kMillisecond);

void ddbWithAHugePeriodCount(benchmark::State& state) { evaluate(state, "=DDB(1000,0,1e15,5e14)", 1); }
BENCHMARK(ddbWithAHugePeriodCount)->Unit(benchmark::kMicrosecond);

void calcRateWithAHugePeriodCount(benchmark::State& state) { evaluate(state, "=CALCRATE(1,100,1e15)", 1); }
BENCHMARK(calcRateWithAHugePeriodCount)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace vorn
