// Filling a sheet's store: 1,000,000 numbers entered as values and as typed
// text, in a block of 1000 rows by 1000 columns and down one column; and the
// memory a formula cell costs in rows of 100 and of 1000 cells, reported as
// counters: bytes_per_cell is the
// heap the store grew by for each formula cell (cell record, row slack,
// formula list entry, formula text, compiled program, display string),
// store_bytes_per_cell the part that is the store's own records. Then a
// sheet's cost for 1,000,000 number cells and 1,000,000 =1+1 cells, and a
// chain of formulas entered in row order and in a random row order.

#include "bench/BenchSheet.h"
#include "engine/Cells.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace vorn {

namespace {

constexpr std::uint32_t kSide = 1000;
constexpr std::uint32_t kCells = kSide * kSide;

// Blocks the allocator maps on their own (large arrays) count too.
std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_EnterNumbersBlock(benchmark::State& state) {
    for (auto _ : state) {
        Cells cells;
        cells.init();
        for (std::uint32_t r = 0; r < kSide; ++r)
            for (std::uint32_t c = 0; c < kSide; ++c) cells.setCellToNumber(makeAddress(r, c), r * 1000.0 + c);
        benchmark::DoNotOptimize(cells.findCell(makeAddress(kSide - 1, kSide - 1)));
        state.PauseTiming();
        cells.free();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kCells);
}
BENCHMARK(BM_EnterNumbersBlock)->Unit(benchmark::kMillisecond);

void BM_EnterNumbersColumn(benchmark::State& state) {
    for (auto _ : state) {
        Cells cells;
        cells.init();
        for (std::uint32_t r = 0; r < kCells; ++r) cells.setCellToNumber(makeAddress(r, 0), r);
        benchmark::DoNotOptimize(cells.findCell(makeAddress(kCells - 1, 0)));
        state.PauseTiming();
        cells.free();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kCells);
}
BENCHMARK(BM_EnterNumbersColumn)->Unit(benchmark::kMillisecond);

void BM_TypeNumbersBlock(benchmark::State& state) {
    std::string texts[kSide];
    for (std::uint32_t c = 0; c < kSide; ++c) texts[c] = std::to_string(c * 3) + ".25";
    for (auto _ : state) {
        Cells cells;
        cells.init();
        for (std::uint32_t r = 0; r < kSide; ++r)
            for (std::uint32_t c = 0; c < kSide; ++c)
                cells.setCellString(makeAddress(r, c), texts[c].c_str(), 0, nullptr, nullptr, 0);
        benchmark::DoNotOptimize(cells.findCell(makeAddress(kSide - 1, kSide - 1)));
        state.PauseTiming();
        cells.free();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kCells);
}
BENCHMARK(BM_TypeNumbersBlock)->Unit(benchmark::kMillisecond);

void BM_FormulaCellMemory(benchmark::State& state) {
    constexpr std::uint32_t kRows = 1000;
    const auto kCols = static_cast<std::uint32_t>(state.range(0));
    double perCell = 0.0;
    double storePerCell = 0.0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        Cells cells;
        cells.init();
        const std::size_t empty = heapInUse();
        for (std::uint32_t r = 0; r < kRows; ++r)
            for (std::uint32_t c = 0; c < kCols; ++c)
                cells.setCellString(makeAddress(r, c), "=A1+B2*2", 0, nullptr, nullptr, 0);
        const std::size_t full = heapInUse();
        std::size_t store = 0;
        for (int i = 0; i < cells.rowCount(); ++i) store += cells.rowAt(i).cells.capacity() * sizeof(ACell);
        store += cells.formulaList().addresses().capacity() * sizeof(CellAddress);
        store += static_cast<std::size_t>(cells.rowCount()) * sizeof(_rowHeader);
        perCell = static_cast<double>(full - empty) / (kRows * kCols);
        storePerCell = static_cast<double>(store) / (kRows * kCols);
        cells.free();
        benchmark::DoNotOptimize(before);
    }
    state.counters["bytes_per_cell"] = perCell;
    state.counters["store_bytes_per_cell"] = storePerCell;
    state.counters["sizeof_ACell"] = static_cast<double>(sizeof(ACell));
}
// Rows of 100 and of 1000 formula cells: the row arrays' spare room differs.
BENCHMARK(BM_FormulaCellMemory)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The heap a sheet holds for each of 1,000,000 cells entered as typed text
// (then recalculated, so formulas hold their values and display strings):
// down one column (arg 0) or in 1000 rows of 1000 (arg 1). The sentinel is
// the cell count, and the last cell's value.
void sheetMemory(benchmark::State& state, const std::string& text, double value) {
    const bool column = state.range(0) == 0;
    double perCell = 0.0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        {
            BenchSheet s;
            for (std::uint32_t i = 0; i < kCells; ++i) {
                const auto row = static_cast<int>(column ? i : i / kSide);
                const auto col = static_cast<int>(column ? 0 : i % kSide);
                s.put(row, col, text);
            }
            s.recalc();
            perCell = static_cast<double>(heapInUse() - before) / kCells;
            const int lastRow = column ? static_cast<int>(kCells) - 1 : static_cast<int>(kSide) - 1;
            const int lastCol = column ? 0 : static_cast<int>(kSide) - 1;
            if (s.sheet().cells.cellCount() != kCells || !s.holds(lastRow, lastCol, value)) {
                state.SkipWithError("the cells were not all entered");
                break;
            }
        }
    }
    state.counters["bytes_per_cell"] = perCell;
    state.counters["cells"] = kCells;
}

void BM_NumberCellMemory(benchmark::State& state) { sheetMemory(state, "12345", 12345); }
BENCHMARK(BM_NumberCellMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OnePlusOneCellMemory(benchmark::State& state) { sheetMemory(state, "=1+1", 2); }
BENCHMARK(BM_OnePlusOneCellMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Entry of A1 = 1, A(n) = A(n-1)+1 for n up to length, visiting the rows in
// order or in a shuffled order, without recalculating (as loading or pasting
// fills a sheet). Only the entries are timed; a recalculation afterwards
// must give the last cell the chain's length. An entry running past the
// time limit is stopped and reported as an error with its progress.
void enterChain(benchmark::State& state, int length, bool shuffled) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kLimit = std::chrono::seconds(60);
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(length));
    texts.emplace_back("1");
    for (int r = 1; r < length; ++r) texts.push_back(joined({"=", cellName(r - 1, 0), "+1"}));
    std::vector<int> order(static_cast<std::size_t>(length));
    std::iota(order.begin(), order.end(), 0);
    if (shuffled) std::shuffle(order.begin(), order.end(), std::mt19937(length));
    for (auto _ : state) {
        auto s = std::make_unique<BenchSheet>();
        const auto start = Clock::now();
        int entered = 0;
        for (int row : order) {
            s->put(row, 0, texts[static_cast<std::size_t>(row)]);
            if (++entered % 1000 == 0 && Clock::now() - start > kLimit) break;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (entered < length) {
            state.SkipWithError(("stopped after 60 s with " + std::to_string(entered) + " of " +
                                 std::to_string(length) + " rows entered").c_str());
            break;
        }
        s->recalc();
        if (!s->holds(length - 1, 0, length)) {
            state.SkipWithError("the chain's last cell is wrong");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * length);
}

void BM_EnterChainInRowOrder(benchmark::State& state) { enterChain(state, 100000, false); }
BENCHMARK(BM_EnterChainInRowOrder)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_EnterChainInRandomOrder(benchmark::State& state) { enterChain(state, 100000, true); }
BENCHMARK(BM_EnterChainInRandomOrder)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_EnterMillionChainInRandomOrder(benchmark::State& state) { enterChain(state, 1000000, true); }
BENCHMARK(BM_EnterMillionChainInRandomOrder)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

}  // namespace vorn
