// Filling a sheet's store: 1,000,000 numbers entered as values and as typed
// text, in a block of 1000 rows by 1000 columns and down one column; and the
// memory a formula cell costs in rows of 100 and of 1000 cells, reported as
// counters: bytes_per_cell is the
// heap the store grew by for each formula cell (cell record, row slack,
// formula list entry, formula text, compiled program, display string),
// store_bytes_per_cell the part that is the store's own records.

#include "engine/Cells.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>
#include <string>

namespace vorn {

namespace {

constexpr std::uint32_t kSide = 1000;
constexpr std::uint32_t kCells = kSide * kSide;

std::size_t heapInUse() { return mallinfo2().uordblks; }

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

}  // namespace

}  // namespace vorn
