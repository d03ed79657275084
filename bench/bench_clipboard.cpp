// Copying and pasting a block of 100,000 formulas through the pasteboard,
// and delimited text of 1,000,000 cells (100,000 rows of 10) imported into a
// new sheet and exported again. Goals: copy and paste under 200 ms, the
// import under 1 s, the export under 0.5 s.
#include "BenchSheet.h"

#include "document/CellArchive.h"
#include "document/RangePaste.h"
#include "document/RangeText.h"
#include "platform/foundation/Pasteboard.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace vorn {
namespace {

// Times a copy and paste of formulas over the general pasteboard, and the import and export of one
// large tab-separated text. The text is built on first use and shared by both text benchmarks. The
// import fills a new sheet in each pass, while the export writes the same sheet again and again.
// Results are compared after the loops, so the comparisons are not timed.
constexpr int kFormulas = 100000;
constexpr int kTextRows = 100000;
constexpr int kTextColumns = 10;

void BM_CopyAndPaste100kFormulas(benchmark::State& state) {
    BenchSheet bench;
    for (int row = 0; row < kFormulas; ++row) {
        bench.put(row, 0, std::to_string(row));
        // Row numbers in a formula's text count from 1, so row 0 gets =A1*2 and each formula
        // doubles the number beside it.
        bench.put(row, 1, "=A" + std::to_string(row + 1) + "*2");
    }
    bench.recalc();
    Sheet& sheet = bench.sheet();
    const CellAddress top = BenchSheet::at(0, 1), bottom = BenchSheet::at(kFormulas - 1, 1);
    for (auto _ : state) {
        copyRange(sheet, top, bottom);
        // The target never moves, so from the second pass on the paste replaces the formulas of
        // the pass before.
        if (!pasteRangeFrom(sheet, BenchSheet::at(0, 3), BenchSheet::at(0, 3), nullptr)) {
            state.SkipWithError("the paste was refused");
            return;
        }
    }
    Pasteboard::general().releaseGlobally();
    state.SetItemsProcessed(state.iterations() * kFormulas);
    // Sentinel: the last copy reads the column beside it, and its value is
    // current.
    const std::string last = sheet.getCellString(BenchSheet::at(kFormulas - 1, 3));
    // The paste lies two columns to the right of the source, so =A100000*2 must have become
    // =C100000*2.
    if (last != "=C" + std::to_string(kFormulas) + "*2") state.SkipWithError("the references were not re-aimed");
    if (!bench.holds(kFormulas - 1, 1, 2.0 * (kFormulas - 1))) state.SkipWithError("the source changed");
}
BENCHMARK(BM_CopyAndPaste100kFormulas)->Unit(benchmark::kMillisecond)->Iterations(5);

const std::string& millionCellText() {
    static const std::string text = [] {
        std::string out;
        // The longest number, 999999, takes six characters and a separator, so eight a cell is
        // enough to keep the string from growing again.
        out.reserve(static_cast<std::size_t>(kTextRows) * kTextColumns * 8);
        for (int row = 0; row < kTextRows; ++row) {
            for (int col = 0; col < kTextColumns; ++col) {
                out += std::to_string(row * kTextColumns + col);
                out += col + 1 < kTextColumns ? '\t' : '\n';
            }
        }
        return out;
    }();
    return text;
}

void BM_ImportMillionCellText(benchmark::State& state) {
    const std::string& text = millionCellText();
    std::size_t cells = 0;
    double last = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<BenchSheet>();
        state.ResumeTiming();
        // The separators are passed as a backslash and a letter, although the text itself holds
        // real tabs and newlines.
        readTabText(bench->sheet(), text, "\\t", "\\n");
        state.PauseTiming();
        // Both values must be read before the reset below destroys the sheet. The clock is stopped
        // here, so freeing a million cells is not timed either.
        cells = bench->sheet().cells.cellCount();
        last = bench->number(kTextRows - 1, kTextColumns - 1);
        bench.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTextRows * kTextColumns);
    // The last cell holds 99999 * 10 + 9 = 999999, and the count shows a loss anywhere else.
    if (cells != static_cast<std::size_t>(kTextRows) * kTextColumns || last != kTextRows * kTextColumns - 1)
        state.SkipWithError("the import lost cells");
}
BENCHMARK(BM_ImportMillionCellText)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportMillionCellText(benchmark::State& state) {
    const std::string& text = millionCellText();
    BenchSheet bench;
    // Filled once before the loop, so only the writing is timed.
    readTabText(bench.sheet(), text, "\\t", "\\n");
    std::string written;
    for (auto _ : state) {
        written = writeTabText(bench.sheet(), BenchSheet::at(0, 0), BenchSheet::at(kTextRows - 1, kTextColumns - 1),
                               "\\t", "\\n");
        benchmark::DoNotOptimize(written.data());
    }
    state.SetItemsProcessed(state.iterations() * kTextRows * kTextColumns);
    // Sentinel: the export is the text that was imported.
    if (written != text) state.SkipWithError("the export differs from the imported text");
}
BENCHMARK(BM_ExportMillionCellText)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace vorn
