// Row lookups of a large sheet: 1,000,000 rows of which 10,000 have a size
// of their own (some hidden, some with page breaks). Start of a row, the row
// at a position and a screenful of walking must stay logarithmic in the runs.

#include "engine/GlobalFormat.h"
#include "engine/Size.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace vorn {

namespace {

constexpr int kRows = 1'000'000;
constexpr int kSized = 10'000;

struct LargeSheet {
    GlobalFormat sheet;
    Size rows;
    std::int64_t height = 0;

    LargeSheet() {
        sheet.init();
        sheet.numRows = kRows;
        rows.init(&sheet, kRowAxis);
        std::mt19937 rng(7);
        for (int i = 0; i < kSized; ++i) {
            const int n = i * (kRows / kSized) + static_cast<int>(rng() % 50);
            if (i % 10 == 0)
                rows.hide(n, 1);
            else
                rows.setSizeOf(n, 5 + static_cast<int>(rng() % 60));
            if (i % 25 == 0) rows.setBreak(n + 1, 1);
        }
        std::int64_t start = 0;
        int size = 0;
        rows.startAndSize(kRows - 1, start, size);
        height = start + size;
    }
};

const LargeSheet& largeSheet() {
    static const LargeSheet sheet;
    return sheet;
}

void BM_StartOfRow(benchmark::State& state) {
    const LargeSheet& s = largeSheet();
    std::mt19937 rng(1);
    std::vector<int> numbers(4096);
    for (int& n : numbers) n = static_cast<int>(rng() % kRows);
    std::size_t i = 0;
    for (auto _ : state) {
        std::int64_t start = 0;
        int size = 0;
        s.rows.startAndSize(numbers[i++ & 4095], start, size);
        benchmark::DoNotOptimize(start);
    }
}
BENCHMARK(BM_StartOfRow);

void BM_RowAtPosition(benchmark::State& state) {
    const LargeSheet& s = largeSheet();
    std::mt19937_64 rng(2);
    std::vector<std::int64_t> positions(4096);
    for (auto& y : positions) y = static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(s.height));
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(s.rows.numOf(positions[i++ & 4095]));
}
BENCHMARK(BM_RowAtPosition);

// What painting one screen does: the row at the top, its start, then the
// sizes of the next 60 rows.
void BM_WalkScreenful(benchmark::State& state) {
    const LargeSheet& s = largeSheet();
    std::mt19937_64 rng(3);
    std::vector<std::int64_t> positions(4096);
    for (auto& y : positions) y = static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(s.height));
    std::size_t i = 0;
    for (auto _ : state) {
        const int top = s.rows.numOf(positions[i++ & 4095]);
        SizeWalk walk = s.rows.walkFrom(top);
        std::int64_t total = 0;
        for (int k = 0; k < 60; ++k) total += walk.thisSizePlus();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_WalkScreenful);

// Setting 10,000 sizes in random order and asking one start afterwards.
void BM_BuildTable(benchmark::State& state) {
    std::mt19937 rng(4);
    std::vector<int> numbers(kSized);
    for (int& n : numbers) n = static_cast<int>(rng() % kRows);
    GlobalFormat sheet;
    sheet.init();
    sheet.numRows = kRows;
    for (auto _ : state) {
        Size rows;
        rows.init(&sheet, kRowAxis);
        for (int n : numbers) rows.setSizeOf(n, 30);
        benchmark::DoNotOptimize(rows.startOf(kRows - 1));
    }
}
BENCHMARK(BM_BuildTable)->Unit(benchmark::kMillisecond);

// A change followed by a lookup: the starts are laid out again each time.
void BM_ChangeThenLookUp(benchmark::State& state) {
    LargeSheet s;
    std::mt19937 rng(5);
    for (auto _ : state) {
        const int n = static_cast<int>(rng() % kRows);
        s.rows.setSizeOf(n, 20);
        benchmark::DoNotOptimize(s.rows.numOf(n * std::int64_t{18}));
        s.rows.resetSizeOf(n);
    }
}
BENCHMARK(BM_ChangeThenLookUp)->Unit(benchmark::kMicrosecond);

void BM_SizeRecordRoundTrip(benchmark::State& state) {
    const LargeSheet& s = largeSheet();
    GlobalFormat sheet = s.sheet;
    Size back;
    back.init(&sheet, kRowAxis);
    for (auto _ : state) {
        back.readSizeRecord(s.rows.writeSizeRecord());
        benchmark::DoNotOptimize(back.count());
    }
}
BENCHMARK(BM_SizeRecordRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vorn
