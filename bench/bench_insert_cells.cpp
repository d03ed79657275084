// Inserting one whole row above a sheet of 1,000,000 cells of which 100,000
// are formulas reading the cells beside them, through the workbook's Insert
// command, and the undo of that insertion. Goals: each under 150 ms.
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "workbook/WorkbookMgr.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace vorn {
namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 10;

CellAddress at(int row, int column) {
    return makeAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column));
}

struct Book {
    std::unique_ptr<WorkbookMgr> book = WorkbookMgr::initNew("Bench");
    Sheet& sheet = *book->theSheet();

    Book() {
        sheet.setAutorecalc(0);
        sheet.setMaxNumberOfRows(kRows + 100);
        std::string text;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns - 1; ++c) {
                text = std::to_string(r * kColumns + c);
                sheet.setCellString(text.c_str(), at(r, c), 0, nullptr, nullptr, 0, 0);
            }
            text = "=A" + std::to_string(r + 1) + "+I" + std::to_string(r + 1);
            sheet.setCellString(text.c_str(), at(r, kColumns - 1), 0, nullptr, nullptr, 0, 0);
        }
    }
    void selectFirstRow() {
        sheet.setRange(at(0, 0), at(0, sheet.getGlobalFormat()->numCols - 1));
        sheet.setCellAddress(at(0, 0));
    }
    // Sentinel: the first row's cells are at row `row` and the last row's
    // formula reads its own row there.
    bool firstRowAt(int row) {
        const std::string last = "=A" + std::to_string(kRows + row) + "+I" + std::to_string(kRows + row);
        return sheet.getCellString(at(row, 0)) == "0" && sheet.getCellString(at(kRows - 1 + row, kColumns - 1)) == last;
    }
};

void BM_InsertRowAboveMillionCells(benchmark::State& state) {
    Book bench;
    for (auto _ : state) {
        bench.selectFirstRow();
        bench.book->insertCells();
        state.PauseTiming();
        const bool moved = bench.firstRowAt(1);
        bench.book->undoMgr().undo();
        state.ResumeTiming();
        if (!moved) {
            state.SkipWithError("the rows did not move down by one");
            return;
        }
    }
    if (!bench.firstRowAt(0)) state.SkipWithError("the undo did not put the rows back");
}
BENCHMARK(BM_InsertRowAboveMillionCells)->Unit(benchmark::kMillisecond);

void BM_UndoInsertRowAboveMillionCells(benchmark::State& state) {
    Book bench;
    for (auto _ : state) {
        state.PauseTiming();
        bench.selectFirstRow();
        bench.book->insertCells();
        state.ResumeTiming();
        bench.book->undoMgr().undo();
        state.PauseTiming();
        const bool back = bench.firstRowAt(0);
        state.ResumeTiming();
        if (!back) {
            state.SkipWithError("the undo did not put the rows back");
            return;
        }
    }
}
BENCHMARK(BM_UndoInsertRowAboveMillionCells)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
