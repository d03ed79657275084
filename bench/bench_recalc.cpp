// Evaluating formula cells: a chain of 1,000,000 cells, each adding 1 to the
// cell above it, evaluated in row order as a recalculation visits them (so
// every read finds its cell already evaluated), and a logical function that
// walks the whole column.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/ReferenceText.h"

namespace vorn {

namespace {

constexpr int kChainLength = 1000000;

CellAddress rowCell(int row) { return makeAddress(static_cast<std::uint32_t>(row), 0); }

// A sheet holding the chain A1 = 1, A(n) = A(n-1)+1.
Cells* makeChain(int length) {
    auto* store = new Cells;
    store->init();
    store->setCellString(rowCell(0), "1", 0, nullptr, nullptr, 0);
    std::string above;
    for (int row = 1; row < length; ++row) {
        adToStr(rowCell(row - 1), above);
        store->newCell(rowCell(row))->setFormula(("=" + above + "+1").c_str());
    }
    return store;
}

// The long chain, built once.
Cells& chainSheet() {
    static Cells* cells = makeChain(kChainLength);
    return *cells;
}

void evaluateInRowOrder(Cells& cells) {
    const FormulaList& list = cells.formulaList();
    for (int i = 0; i < list.count(); ++i) {
        ACell* cell = cells.findCell(list.at(i));
        if (cell && cell->recalc() == kRecalcStale) cell->executeRpn(&cells, 1);
    }
}

void makeStale(Cells& cells) {
    for (int r = 0; r < cells.rowCount(); ++r)
        for (ACell& cell : cells.rowAt(r).cells) cell.setRecalc(kRecalcStale);
}

void chainInRowOrder(benchmark::State& state) {
    Cells& cells = chainSheet();
    const FormulaList& list = cells.formulaList();
    for (auto _ : state) {
        state.PauseTiming();
        makeStale(cells);
        state.ResumeTiming();
        evaluateInRowOrder(cells);
    }
    const ACell* last = cells.findCell(rowCell(kChainLength - 1));
    if (!last || last->valueNumber() != kChainLength) state.SkipWithError("the chain did not evaluate");
    state.SetItemsProcessed(state.iterations() * list.count());
}
BENCHMARK(chainInRowOrder)->Unit(benchmark::kMillisecond);

// The same work on a chain that stays in the caches: what the interpreter
// itself costs a cell.
void shortChainInRowOrder(benchmark::State& state) {
    static Cells* cells = makeChain(1000);
    for (auto _ : state) {
        state.PauseTiming();
        makeStale(*cells);
        state.ResumeTiming();
        evaluateInRowOrder(*cells);
    }
    state.SetItemsProcessed(state.iterations() * cells->formulaList().count());
}
BENCHMARK(shortChainInRowOrder)->Unit(benchmark::kMicrosecond);

// AND( over the evaluated column: one walk over 1,000,000 existing cells.
void andOverTheColumn(benchmark::State& state) {
    Cells& cells = chainSheet();
    evaluateInRowOrder(cells);
    ACell* cell = cells.newCell(makeAddress(0, 2));
    cell->setFormula(("=AND(A1:A" + std::to_string(kChainLength) + ")").c_str());
    for (auto _ : state) {
        cell->setRecalc(kRecalcStale);
        cell->executeRpn(&cells, 1);
    }
    if (cell->valueNumber() != 1) state.SkipWithError("AND( did not see the column");
    state.SetItemsProcessed(state.iterations() * kChainLength);
}
BENCHMARK(andOverTheColumn)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vorn
