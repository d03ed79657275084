// File > Import of a 100 MB delimited text file of short cells (rows of ten
// numbers), read a block at a time into a new sheet. Records the time, the
// heap the sheet's cells hold afterwards, the highest heap in use while the
// import ran (looked at after every block) and the process's peak resident
// size. Goal: under 15 s, and a peak heap within 1.5 times what the cells
// hold.
#include "BenchSheet.h"

#include "document/RangeText.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace vorn {
namespace {

constexpr std::uint64_t kTextBytes = 100u * 1000 * 1000;
constexpr int kColumns = 10;

std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

double peakResidentMegabytes() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The file, written once a run in a few megabytes at a time; its rows.
struct TextFile {
    std::filesystem::path path;
    int rows = 0;
    TextFile() {
        path = std::filesystem::temp_directory_path() / ("vorn-bench-import-" + std::to_string(::getpid()) + ".txt");
        std::FILE* out = std::fopen(path.c_str(), "wb");
        std::string chunk;
        std::uint64_t written = 0;
        std::uint64_t n = 0;
        while (written < kTextBytes) {
            chunk.clear();
            while (chunk.size() < (1u << 20)) {
                for (int col = 0; col < kColumns; ++col) {
                    chunk += std::to_string(n++ % 10000000);
                    chunk += col + 1 < kColumns ? '\t' : '\n';
                }
                ++rows;
            }
            std::fwrite(chunk.data(), 1, chunk.size(), out);
            written += chunk.size();
        }
        std::fclose(out);
    }
    ~TextFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

void BM_ImportHundredMegabyteFile(benchmark::State& state) {
    const TextFile file;
    std::size_t cells = 0, cellHeap = 0, peakHeap = 0;
    double last = -1;
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t before = heapInUse();
        auto bench = std::make_unique<BenchSheet>();
        state.ResumeTiming();
        std::size_t peak = 0;
        const TabTextResult result = readTabTextFile(bench->sheet(), file.path.string(), "\\t", "\\n",
                                                     [&peak](std::uint64_t, std::uint64_t) {
                                                         peak = std::max(peak, heapInUse());
                                                         return true;
                                                     });
        state.PauseTiming();
        const std::size_t after = heapInUse();
        peak = std::max(peak, after);
        cells = bench->sheet().cells.cellCount();
        cellHeap = after - before;
        peakHeap = peak - before;
        last = bench->number(file.rows - 1, kColumns - 1);
        if (result != TabTextResult::Read) state.SkipWithError("the import did not finish");
        bench.reset();
        state.ResumeTiming();
    }
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["cells_heap_MB"] = static_cast<double>(cellHeap) / 1e6;
    state.counters["peak_heap_MB"] = static_cast<double>(peakHeap) / 1e6;
    state.counters["peak_over_cells"] = cellHeap ? static_cast<double>(peakHeap) / static_cast<double>(cellHeap) : 0;
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
    state.SetBytesProcessed(static_cast<std::int64_t>(std::filesystem::file_size(file.path)) * state.iterations());
    // Sentinel: every cell is there, and the last one holds its number.
    const std::uint64_t expected = static_cast<std::uint64_t>(file.rows) * kColumns;
    if (cells != expected) state.SkipWithError("the import lost cells");
    if (last != static_cast<double>((expected - 1) % 10000000)) state.SkipWithError("the last cell is wrong");
}
BENCHMARK(BM_ImportHundredMegabyteFile)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vorn
