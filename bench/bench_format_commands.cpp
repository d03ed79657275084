// A format command of a workbook window over 100,000 existing cells, its
// format snapshot included, and its undo; a search of the whole sheet for a
// text no cell holds on a sheet of a million cells.
// Goals: the command under 50 ms, the undo under 50 ms, the search under 50 ms.
#include "BenchSheet.h"

#include "engine/Sheet.h"
#include "workbook/WorkbookMgr.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace vorn {
namespace {

// Times three operations on large sheets: aligning a selected block, undoing that alignment, and
// searching for a text that is absent. The two alignment benchmarks each fill their own workbook
// and work through its selection and its undo manager, while the search uses a sheet obtained from
// sharedSheet. Each benchmark ends by checking the result, so a fast but wrong run is reported as
// an error.
constexpr int kRows = 1000;
constexpr int kCols = 100;

// A workbook whose sheet holds a block of 1,000 by 100 numbers, selected.
struct FilledBook {
    FilledBook() {
        Sheet& sheet = *book->theSheet();
        GlobalFormat* g = sheet.getGlobalFormat();
        g->numRows = kRows + 10;
        g->numCols = kCols + 10;
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kCols; ++col) sheet.cells.setCellToNumber(BenchSheet::at(row, col), row + col);
        // alignRange takes no addresses, so the block to format is given to it through the sheet's
        // selection.
        sheet.rangeStart = BenchSheet::at(0, 0);
        sheet.rangeEnd = BenchSheet::at(kRows - 1, kCols - 1);
        sheet.currentCell = sheet.rangeStart;
    }
    // Reads the block's last cell, which shows whether a command reached the far corner of the
    // selection.
    unsigned alignmentAtEnd() {
        return book->theSheet()->getFormatForAddress(BenchSheet::at(kRows - 1, kCols - 1)).otherInfo.alignment();
    }
    // Initialised before the constructor body runs, although it is declared below it, so the body
    // can already use the sheet.
    std::unique_ptr<WorkbookMgr> book = WorkbookMgr::initNew("Bench");
};

void BM_AlignmentOverABlockWithItsSnapshot(benchmark::State& state) {
    FilledBook filled;
    int turn = 0;
    for (auto _ : state) {
        // Centre and right alternate, so each command really changes the block instead of setting
        // what is already there.
        filled.book->alignRange(turn ? kAlignRight : kAlignCenter);
        turn ^= 1;
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
    // turn has already flipped after the last command. After one iteration it is 1 and the block
    // is centred; after two it is 0 and the block is aligned right.
    const unsigned expected = turn ? kAlignCenter : kAlignRight;
    if (filled.alignmentAtEnd() != expected || filled.book->undoMgr().undoName() != "Undo Set Alignment")
        state.SkipWithError("the block does not have the alignment");
}
BENCHMARK(BM_AlignmentOverABlockWithItsSnapshot)->Unit(benchmark::kMillisecond);

void BM_UndoOfAnAlignmentOverABlock(benchmark::State& state) {
    FilledBook filled;
    const unsigned before = filled.alignmentAtEnd();
    bool restored = true;
    for (auto _ : state) {
        state.PauseTiming();
        // Applied with the clock stopped, so that each timed undo has one fresh command to take
        // back.
        filled.book->alignRange(kAlignCenter);
        state.ResumeTiming();
        filled.book->undoMgr().undo();
        state.PauseTiming();
        // Accumulates over all turns, so a single failed undo is still reported after the loop.
        restored = restored && filled.alignmentAtEnd() == before;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
    if (!restored) state.SkipWithError("undo did not put the alignment back");
}
BENCHMARK(BM_UndoOfAnAlignmentOverABlock)->Unit(benchmark::kMillisecond);

void BM_WholeSheetFindWithoutAMatch(benchmark::State& state) {
    BenchSheet& bench = sharedSheet("a million numbers and texts", [](BenchSheet& b) {
        Cells& cells = b.sheet().cells;
        for (int row = 0; row < 1000; ++row)
            for (int col = 0; col < 1000; ++col) {
                // Every tenth column holds text: 100,000 texts among 900,000 numbers, which run up
                // to 1,000,000.
                if (col % 10 == 0) cells.setCellToStringValue(BenchSheet::at(row, col), "some words here");
                else cells.setCellToNumber(BenchSheet::at(row, col), row * 1000 + col + 1);
            }
        b.sheet().getGlobalFormat()->numRows = 1000;
        b.sheet().getGlobalFormat()->numCols = 1000;
    });
    CellSearch how;
    how.numbers = true;
    const CellAddress whole = makeAddress(maxCoord, maxCoord);
    CellAddress found = CellAddress::none();
    for (auto _ : state) {
        // Starts in the middle of the sheet, so a search without a match has to cover the cells
        // before the start as well as those after it.
        found = bench.sheet().cells.find("needle", BenchSheet::at(0, 0), whole, BenchSheet::at(500, 500), how);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
    // The same walk does find what is there.
    const CellAddress words = bench.sheet().cells.find("words", BenchSheet::at(0, 0), whole, BenchSheet::at(500, 500), how);
    // The start cell (500, 500) itself holds the words, yet the expected answer is (500, 510): the
    // search begins after its start cell and goes along the row to the next text.
    if (!found.isNone() || words != BenchSheet::at(500, 510)) state.SkipWithError("the search answers wrongly");
}
BENCHMARK(BM_WholeSheetFindWithoutAMatch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
