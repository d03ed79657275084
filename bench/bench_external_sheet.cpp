// A formula's sheet read from a closed workbook file of three sheets of
// 100,000 numbers each: only the named sheet's records are read. The sheet
// read must hold every cell, its last one intact.

#include "engine/Sheet.h"
#include "workbook/WorkbookMgr.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace vorn {

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 10;  // 100,000 cells a sheet

std::string benchPath() {
    return (std::filesystem::temp_directory_path() / ("vorn-bench-" + std::to_string(::getpid()) + "-plan.Vorn3"))
        .string();
}

struct ClosedPlan {
    std::string path = benchPath();
    ClosedPlan() {
        auto plan = WorkbookMgr::initNew("Plan");
        plan->addSheet();
        plan->addSheet();
        const char* names[] = {"First", "Second", "Third"};
        for (int s = 0; s < 3; ++s) {
            Sheet& sheet = *plan->document().sheetAt(s);
            sheet.name = names[s];
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kColumns; ++c) sheet.cells.setCellToNumber(makeAddress(r, c), s * 1e6 + r * kColumns + c);
        }
        plan->saveAs(path, false);
    }
    ~ClosedPlan() { std::filesystem::remove(path); }
};

void BM_ReadThirdSheetOfClosedFile(benchmark::State& state) {
    static ClosedPlan plan;
    for (auto _ : state) {
        state.PauseTiming();
        auto book = WorkbookMgr::initNew("Ref");
        state.ResumeTiming();
        Sheet* sheet = book->readSheet("Third", plan.path);
        if (!sheet || sheet->cells.getCellNumber(makeAddress(kRows - 1, kColumns - 1)) != 2e6 + kRows * kColumns - 1) {
            state.SkipWithError("the sheet read is not the third");
            break;
        }
        state.PauseTiming();
        book.reset();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_ReadThirdSheetOfClosedFile)->Unit(benchmark::kMillisecond);

}  // namespace vorn
