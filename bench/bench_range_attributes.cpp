// A colour given to a block of existing cells and to a whole column of a
// tall sheet, the used range of a million cells, and a tall print range
// sliced into pages.
// Goals: the block under 20 ms, the column under 50 ms, the used range under
// 5 ms, the slicing under 10 ms.
#include "BenchSheet.h"

#include <benchmark/benchmark.h>

#include <cstddef>

namespace vorn {
namespace {

constexpr ColorWord kColors[2] = {0x0000ff, 0x00ff00};

ColorWord colorAt(Sheet& sheet, int row, int column) {
    const ACell* cell = sheet.cells.findCell(BenchSheet::at(row, column));
    return cell ? cell->getFormat().textColor : 0xffffffffu;
}

void BM_ColorOverABlockOfExistingCells(benchmark::State& state) {
    constexpr int kRows = 1000;
    constexpr int kCols = 100;
    BenchSheet bench;
    Cells& cells = bench.sheet().cells;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kCols; ++col) cells.setCellToNumber(BenchSheet::at(row, col), row + col);
    // Rows below and columns right of the block keep it from being the whole sheet.
    cells.setCellToNumber(BenchSheet::at(kRows + 5, kCols + 5), 1);
    GlobalFormat* g = bench.sheet().getGlobalFormat();
    g->numRows = kRows + 10;
    g->numCols = kCols + 10;
    int turn = 0;
    for (auto _ : state) {
        bench.sheet().setRangeToColor(BenchSheet::at(0, 0), BenchSheet::at(kRows - 1, kCols - 1), kColors[turn], 1);
        turn ^= 1;
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
    const ColorWord last = kColors[turn ^ 1];
    if (colorAt(bench.sheet(), kRows - 1, kCols - 1) != last || colorAt(bench.sheet(), 0, 0) != last ||
        cells.cellCount() != static_cast<std::size_t>(kRows) * kCols + 1 || cells.formats().count() > 3)
        state.SkipWithError("the block does not have the colour");
}
BENCHMARK(BM_ColorOverABlockOfExistingCells)->Unit(benchmark::kMillisecond);

constexpr int kMillion = 1000000;

// Column A of a sheet of a million rows, filled.
BenchSheet& millionRowColumn() {
    return sharedSheet("column of a million", [](BenchSheet& b) {
        for (int row = 0; row < kMillion; ++row) b.sheet().cells.setCellToNumber(BenchSheet::at(row, 0), row);
        b.sheet().getGlobalFormat()->numRows = kMillion;
        b.sheet().getGlobalFormat()->numCols = 64;
    });
}

void BM_ColorOverAWholeColumnOfAMillionRows(benchmark::State& state) {
    constexpr int kRows = kMillion;
    BenchSheet& bench = millionRowColumn();
    Cells& cells = bench.sheet().cells;
    int turn = 0;
    for (auto _ : state) {
        bench.sheet().setRangeToColor(BenchSheet::at(0, 0), makeAddress(maxCoord, 0), kColors[turn], 1);
        turn ^= 1;
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    const ColorWord last = kColors[turn ^ 1];
    if (colorAt(bench.sheet(), kRows - 1, 0) != last || colorAt(bench.sheet(), 0, 0) != last ||
        cells.cellCount() != static_cast<std::size_t>(kRows) || cells.defaultFormat().textColor != 0)
        state.SkipWithError("the column does not have the colour, or cells past the sheet were made");
}
BENCHMARK(BM_ColorOverAWholeColumnOfAMillionRows)->Unit(benchmark::kMillisecond);

// Arg 0: 1,000 rows of 1,000 cells; arg 1: one column of a million rows.
void BM_UsedRangeOfAMillionCells(benchmark::State& state) {
    constexpr int kSide = 1000;
    const bool column = state.range(0) == 1;
    BenchSheet& bench = column ? millionRowColumn() : sharedSheet("a million cells", [](BenchSheet& b) {
        for (int row = 0; row < kSide; ++row)
            for (int col = 0; col < kSide; ++col) b.sheet().cells.setCellToNumber(BenchSheet::at(row, col), row);
        b.sheet().getGlobalFormat()->numRows = kSide + 100;
        b.sheet().getGlobalFormat()->numCols = kSide + 100;
    });
    const CellAddress corner = column ? BenchSheet::at(kMillion - 1, 0) : BenchSheet::at(kSide - 1, kSide - 1);
    Cells& cells = bench.sheet().cells;
    CellAddress start = CellAddress::none();
    CellAddress end = CellAddress::none();
    for (auto _ : state) {
        cells.getActiveRange(start, end);
        benchmark::DoNotOptimize(end);
    }
    state.SetItemsProcessed(state.iterations() * kMillion);
    if (start != BenchSheet::at(0, 0) || end != corner) state.SkipWithError("wrong used range");
}
BENCHMARK(BM_UsedRangeOfAMillionCells)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SliceAHundredThousandRowsIntoPages(benchmark::State& state) {
    constexpr int kRows = 100000;
    BenchSheet bench;
    Cells& cells = bench.sheet().cells;
    bench.sheet().getGlobalFormat()->numRows = kRows;
    cells.rowSizes().recalcStarts();
    const CellAddress first = BenchSheet::at(0, 0);
    const CellAddress last = BenchSheet::at(kRows - 1, 9);
    // Rows of 18 points and columns of 72: 39 rows (the fortieth ends on
    // the page's edge and goes on) and 7 columns a page.
    const VRect page{0, 0, 540, 720};
    long pages = 0;
    VRect used;
    for (auto _ : state) {
        pages = 0;
        CellAddress next = first;
        while (!next.isNone()) {
            cells.slopRangeIntoRect(first, last, next, page, used, 0, 0);
            ++pages;
        }
    }
    state.SetItemsProcessed(state.iterations() * pages);
    // Sentinel: 2,565 row bands (the last of 4 rows) in each of 2 column
    // bands (7 and 3 columns); down first, the last page is the corner's.
    if (pages != 2 * 2565 || used.height != 4 * 18 + 1 || used.width != 3 * 72 + 1)
        state.SkipWithError("wrong pages");
}
BENCHMARK(BM_SliceAHundredThousandRowsIntoPages)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
