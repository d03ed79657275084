// Entry order: a chain A{r} = A{r+1}+1 typed into a store in row order and
// in a shuffled order (100,000 cells; 1,000,000 shuffled), and SUM over a
// column of 1,000,000 numbers entered in a shuffled order. Each checks that
// the store ended with every cell in its row, in walk order.

#include "engine/ACell.h"
#include "engine/Cells.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace vorn {

namespace {

CellAddress columnA(std::uint32_t row) { return makeAddress(row, 0); }

std::vector<std::string> chainTexts(std::uint32_t n) {
    std::vector<std::string> texts(n);
    for (std::uint32_t r = 0; r < n; ++r) texts[r] = "=A" + std::to_string(r + 2) + "+1";
    return texts;
}

std::vector<std::uint32_t> entryOrder(std::uint32_t n, bool shuffled) {
    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    if (shuffled) std::shuffle(order.begin(), order.end(), std::mt19937(18));
    return order;
}

// Every row 0..n-1 holds one cell, the walk gives them in row order, and the
// formula list holds them all.
bool wholeColumn(Cells& cells, std::uint32_t n) {
    if (cells.rowCount() != static_cast<int>(n) || cells.formulaList().count() != static_cast<int>(n)) return false;
    CellWalk walk;
    cells.walkRange(columnA(0), columnA(n - 1), 0, walk);
    std::uint32_t expected = 0;
    for (ACell* cell = walk.current(); cell; cell = walk.next(), ++expected)
        if (rowOfAddress(cell->address) != expected || !cell->hasFormula()) return false;
    return expected == n;
}

void enterChain(benchmark::State& state, bool shuffled) {
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const std::vector<std::string> texts = chainTexts(n);
    const std::vector<std::uint32_t> order = entryOrder(n, shuffled);
    for (auto _ : state) {
        Cells cells;
        cells.init();
        for (const std::uint32_t r : order) cells.setCellString(columnA(r), texts[r].c_str(), 0, nullptr, nullptr, 0);
        state.PauseTiming();
        if (!wholeColumn(cells, n)) state.SkipWithError("the chain is not whole and in order");
        cells.free();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * n);
}

void chainInRowOrder(benchmark::State& state) { enterChain(state, false); }
BENCHMARK(chainInRowOrder)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void chainInShuffledOrder(benchmark::State& state) { enterChain(state, true); }
BENCHMARK(chainInShuffledOrder)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The column's rows end up in chunks split in the middle, not filled in
// order: the walk must stay as quick.
void sumOverShuffledColumn(benchmark::State& state) {
    constexpr std::uint32_t kRows = 1000000;
    static Cells* cells = [] {
        auto* store = new Cells;
        store->init();
        for (const std::uint32_t r : entryOrder(kRows, true)) store->setCellToNumber(columnA(r), r + 1.0);
        return store;
    }();
    ACell* cell = cells->newCell(makeAddress(0, 3));
    cell->setFormula("=SUM(A1:A1000000)");
    for (auto _ : state) {
        cell->setRecalc(kRecalcStale);
        cell->executeRpn(cells, 1);
    }
    double sum = 0.0;
    int err = 0;
    cell->getNumber(sum, err, cells);
    if (err || sum != 500000500000.0) state.SkipWithError("wrong sum");
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(sumOverShuffledColumn)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vorn
