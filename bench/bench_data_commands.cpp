// The data commands that rebuild ranges: sorting 100,000 rows of 10 columns
// on one key, smart fill of 100,000 cells with their recalculation, and
// autosum of a 1,000 x 1,000 block.
// Goals: the sort under 300 ms, the fill under 200 ms, the autosum under 20 ms.
#include "BenchSheet.h"

#include "engine/ReferenceText.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace vorn {
namespace {

constexpr int kSortRows = 100000;
constexpr int kSortColumns = 10;

void BM_SortHundredThousandRowsOnOneKey(benchmark::State& state) {
    BenchSheet bench;
    Sheet& sheet = bench.sheet();
    sheet.setMaxNumberOfRows(kSortRows);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> keys(0, 1000000);
    for (int row = 0; row < kSortRows; ++row) {
        const int key = keys(random);
        // Every column of a row tells its key, so a row torn apart shows.
        for (int column = 0; column < kSortColumns; ++column)
            sheet.cells.newCell(BenchSheet::at(row, column))->setNumber(key * 10.0 + column);
    }
    const CellAddress first = BenchSheet::at(0, 0), last = BenchSheet::at(kSortRows - 1, kSortColumns - 1);
    // Ascending and descending in turn, so each pass moves every row.
    int order = 0;
    for (auto _ : state) {
        sheet.sortRange(first, last, 1, 0, order, -1, 0, -1, 0, 0);
        order = 1 - order;
    }
    state.SetItemsProcessed(state.iterations() * kSortRows);
    const int sorted = 1 - order;
    for (int row = 0; row < kSortRows; ++row) {
        const double key = bench.number(row, 0);
        for (int column = 1; column < kSortColumns; ++column)
            if (bench.number(row, column) != key + column) {
                state.SkipWithError("a row came apart");
                return;
            }
        if (row > 0 && (sorted == 0 ? bench.number(row - 1, 0) > key : bench.number(row - 1, 0) < key)) {
            state.SkipWithError("the rows are not in order");
            return;
        }
    }
}
BENCHMARK(BM_SortHundredThousandRowsOnOneKey)->Unit(benchmark::kMillisecond)->Iterations(6);

constexpr int kFillCells = 100000;

void BM_SmartFillHundredThousandCellsRecalculated(benchmark::State& state) {
    BenchSheet bench;
    Sheet& sheet = bench.sheet();
    sheet.setMaxNumberOfRows(kFillCells);
    bench.put(0, 0, "1");
    const CellAddress top = BenchSheet::at(0, 0), bottom = BenchSheet::at(kFillCells - 1, 0);
    for (auto _ : state) sheet.fillSmartToRange(top, top, bottom, 0);
    state.SetItemsProcessed(state.iterations() * kFillCells);
    const ACell* last = sheet.cells.findCell(bottom);
    if (!last || !last->hasFormula() ||
        std::string(sheet.cells.getCopyOfInput(bottom)) != "=NEXT(A" + std::to_string(kFillCells - 1) + ", 0, 1.000000)" ||
        sheet.cells.formulaList().addresses().size() != static_cast<std::size_t>(kFillCells - 1))
        state.SkipWithError("the series was not written");
}
BENCHMARK(BM_SmartFillHundredThousandCellsRecalculated)->Unit(benchmark::kMillisecond)->Iterations(6);

constexpr int kBlock = 1000;

void BM_AutosumOfAThousandByAThousandBlock(benchmark::State& state) {
    BenchSheet bench;
    Sheet& sheet = bench.sheet();
    sheet.setAutorecalc(0);
    sheet.setMaxNumberOfRows(kBlock);
    sheet.setMaxNumberOfColumns(kBlock);
    // Numbers everywhere but the last column, where the totals go.
    for (int row = 0; row < kBlock; ++row)
        for (int column = 0; column < kBlock - 1; ++column)
            sheet.cells.newCell(BenchSheet::at(row, column))->setNumber(1.0);
    const CellAddress first = BenchSheet::at(0, 0), last = BenchSheet::at(kBlock - 1, kBlock - 1);
    const CellAddress totalsTop = BenchSheet::at(0, kBlock - 1);
    for (auto _ : state) {
        state.PauseTiming();
        sheet.cells.deleteRange(totalsTop, last);
        state.ResumeTiming();
        sheet.autosumRange(first, last, 0);
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    std::string expected;
    rangeToStr(BenchSheet::at(kBlock - 1, 0), BenchSheet::at(kBlock - 1, kBlock - 2), expected);
    if (sheet.cells.getCopyOfInput(last) != "=SUM(" + expected + ")")
        state.SkipWithError("the totals were not written");
}
BENCHMARK(BM_AutosumOfAThousandByAThousandBlock)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace vorn
