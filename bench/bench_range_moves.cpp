// Moving a block that 100,000 formulas read (their programs rewritten, no
// text rebuilt until read), and deleting a block of 1,000,000 cells.
// Goals: the move under 100 ms, the deletion under 50 ms.
#include "BenchSheet.h"

#include <benchmark/benchmark.h>

#include <string>

namespace vorn {
namespace {

constexpr int kFormulas = 100000;

void BM_MoveBlockRereadBy100kFormulas(benchmark::State& state) {
    BenchSheet bench;
    for (int row = 0; row < kFormulas; ++row) {
        bench.put(row, 0, std::to_string(row));
        bench.put(row, 1, "=A" + std::to_string(row + 1) + "*2");
    }
    Cells& cells = bench.sheet().cells;
    const CellAddress top = BenchSheet::at(0, 0), bottom = BenchSheet::at(kFormulas - 1, 0);
    const CellAddress otherTop = BenchSheet::at(0, 4), otherBottom = BenchSheet::at(kFormulas - 1, 4);
    // One move an iteration, there and back in turn.
    bool there = true;
    for (auto _ : state) {
        if (there)
            cells.moveRangeTo(top, bottom, otherTop, otherBottom);
        else
            cells.moveRangeTo(otherTop, otherBottom, top, bottom);
        there = !there;
    }
    if (!there) cells.moveRangeTo(otherTop, otherBottom, top, bottom);
    state.SetItemsProcessed(state.iterations());
    // Sentinel: texts wait for a read, then read the block where it stands.
    ACell* last = cells.findCell(BenchSheet::at(kFormulas - 1, 1));
    if (!last || !last->input().needsRedo()) {
        state.SkipWithError("a text was rebuilt before it was read");
        return;
    }
    cells.moveRangeTo(top, bottom, otherTop, otherBottom);
    last = cells.findCell(BenchSheet::at(kFormulas - 1, 1));
    if (!last || std::string(last->inputText()) != "=E" + std::to_string(kFormulas) + "*2")
        state.SkipWithError("the formulas do not follow the block");
}
BENCHMARK(BM_MoveBlockRereadBy100kFormulas)->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_ClearRangeOfAMillionCells(benchmark::State& state) {
    BenchSheet bench;
    Cells& cells = bench.sheet().cells;
    constexpr int kSide = 1000;
    bool right = true;
    for (auto _ : state) {
        state.PauseTiming();
        for (int row = 0; row < kSide; ++row)
            for (int col = 0; col < kSide; ++col) cells.setCellToNumber(BenchSheet::at(row, col), row + col);
        right = right && cells.cellCount() == static_cast<std::size_t>(kSide) * kSide;
        state.ResumeTiming();
        bench.sheet().clearRange(BenchSheet::at(0, 0), BenchSheet::at(kSide - 1, kSide - 1), 1);
        state.PauseTiming();
        right = right && cells.cellCount() == 0;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    if (!right) state.SkipWithError("the block was not filled or not emptied");
}
BENCHMARK(BM_ClearRangeOfAMillionCells)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vorn
