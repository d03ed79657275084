// Saving and loading a workbook of 1,000,000 number cells and 100,000
// formulas through the workbook file (a real file, synced as every save
// is). The loaded workbook must recalculate to the values of the saved one.

#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "workbook/WorkbookMgr.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

namespace {

constexpr int kRows = 10000;
constexpr int kNumberColumns = 100;  // 1,000,000 numbers
constexpr int kFormulaColumns = 10;  // 100,000 formulas

std::string benchPath() {
    return (std::filesystem::temp_directory_path() / ("vorn-bench-" + std::to_string(::getpid()) + ".vorn3"))
        .string();
}

std::unique_ptr<WorkbookMgr> makeBigWorkbook(const std::string& path) {
    auto book = WorkbookMgr::initNew("Big");
    Sheet& sheet = *book->theSheet();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kNumberColumns; ++c) sheet.cells.setCellToNumber(makeAddress(r, c), r * 0.5 + c);
    std::string text;
    std::string left;
    std::string right;
    // Each formula doubles the number in column f and adds the one in column f + 50 of the same
    // row. In row 3 with f = 2 that is 3.5 * 2 + 53.5 = 60.5, held in column 102.
    for (int r = 0; r < kRows; ++r)
        for (int f = 0; f < kFormulaColumns; ++f) {
            adToStr(makeAddress(r, f), left);
            adToStr(makeAddress(r, f + 50), right);
            text = "=" + left + "*2+" + right;
            sheet.setCellString(text.c_str(), makeAddress(r, kNumberColumns + f), 0, nullptr, nullptr, 0, 0);
        }
    sheet.doRecalc();
    // save() is given no path, so the workbook has to carry it.
    book->setPathName(path);
    return book;
}

std::vector<double> formulaValues(Sheet& sheet) {
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(kRows) * kFormulaColumns);
    for (int r = 0; r < kRows; ++r)
        for (int f = 0; f < kFormulaColumns; ++f)
            values.push_back(sheet.cells.getCellNumber(makeAddress(r, kNumberColumns + f)));
    return values;
}

struct BigWorkbook {
    // Stands before book, whose initializer reads it; members are initialized in the order they
    // are declared.
    std::string path = benchPath();
    std::unique_ptr<WorkbookMgr> book = makeBigWorkbook(path);
    ~BigWorkbook() { std::filesystem::remove(path); }
};

// Built at the first call and shared by both benchmarks, so the 1,100,000 cells are filled once
// and outside the timing.
BigWorkbook& bigWorkbook() {
    static BigWorkbook big;
    return big;
}

void BM_SaveWorkbook(benchmark::State& state) {
    BigWorkbook& big = bigWorkbook();
    for (auto _ : state)
        if (!big.book->save(false)) state.SkipWithError("the save failed");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(big.path));
}

void BM_LoadWorkbook(benchmark::State& state) {
    BigWorkbook& big = bigWorkbook();
    // Saved here too, so that the load can be measured without the save benchmark running before
    // it.
    if (!big.book->save(false)) {
        state.SkipWithError("the save failed");
        return;
    }
    std::unique_ptr<WorkbookMgr> loaded;
    for (auto _ : state) {
        loaded = WorkbookMgr::openWorkbookFile(big.path);
        if (!loaded) {
            state.SkipWithError("the load failed");
            return;
        }
        state.PauseTiming();
        // Freed while the clock is stopped; otherwise the next assignment would free the old
        // workbook inside the timing.
        loaded.reset();
        state.ResumeTiming();
    }
    // The loop ends with loaded empty, so the file is opened once more for the check.
    loaded = WorkbookMgr::openWorkbookFile(big.path);
    Sheet& sheet = *loaded->theSheet();
    // Makes the compared values come from the loaded formulas and numbers, not just from stored
    // results.
    sheet.doRecalc();
    // The expected values are small multiples of 0.5, which a double holds exactly, so they can be
    // compared without a tolerance.
    if (formulaValues(sheet) != formulaValues(*big.book->theSheet()))
        state.SkipWithError("the loaded workbook recalculates to other values");
}

}  // namespace

BENCHMARK(BM_SaveWorkbook)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadWorkbook)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace vorn
