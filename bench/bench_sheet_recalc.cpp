// Whole-sheet recalculation with display strings: 100,000 formulas, each
// reading the cell above it, and the same chain of 1,000,000 cells; and a
// user's entry in a sheet of 1,000,000 formulas of which one reads the
// changed cell.

#include "bench/BenchSheet.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"

#include <benchmark/benchmark.h>

#include <string>

namespace vorn {

namespace {

// Times recalculation on formula chains and a single entry among many formulas.
// recalcWithDisplayFormat builds its own Sheet with fillChain and times doRecalc alone, with or
// without a display format set on the cells. The two larger runs get a BenchSheet from
// sharedSheet, passing a filler, and check computed cells with holds, so a wrong result is
// reported as an error.
constexpr int kFormulas = 100000;

// Row 0 holds 1 and each row below adds 1, so r = 1 gives =A1+1 and row r comes to r + 1:
// kFormulas formulas plus one constant.
void fillChain(Sheet& sheet) {
    sheet.setCellString("1", makeAddress(0, 0), 0, nullptr, nullptr, 0, 0);
    std::string text;
    std::string above;
    for (int r = 1; r <= kFormulas; ++r) {
        adToStr(makeAddress(r - 1, 0), above);
        text = "=" + above + "+1";
        sheet.setCellString(text.c_str(), makeAddress(r, 0), 0, nullptr, nullptr, 0, 0);
    }
}

void recalcWithDisplayFormat(benchmark::State& state, int code) {
    Sheet sheet;
    sheet.init();
    fillChain(sheet);
    if (code != 0)
        for (int r = 0; r <= kFormulas; ++r) sheet.cells.setCellToDisplayFormat(makeAddress(r, 0), code);
    for (auto _ : state) sheet.doRecalc();
    state.SetItemsProcessed(state.iterations() * kFormulas);
    sheet.free();
}

void BM_RecalcGeneral(benchmark::State& state) { recalcWithDisplayFormat(state, 0); }
void BM_RecalcNumberFormat(benchmark::State& state) { recalcWithDisplayFormat(state, 4); }  // "#,##0.00"

constexpr int kMillion = 1000000;

// A1 = 1 and A(n) = A(n-1)+1 down to A1000000.
void millionChainRecalculated(benchmark::State& state) {
    BenchSheet& s = sharedSheet("million chain", [](BenchSheet& sheet) {
        sheet.put(0, 0, "1");
        for (int r = 1; r < kMillion; ++r) sheet.put(r, 0, joined({"=", cellName(r - 1, 0), "+1"}));
    });
    for (auto _ : state) s.recalc();
    // Each row depends on the one above, so row 999,999 stands for the whole chain.
    if (!s.holds(kMillion - 1, 0, kMillion)) state.SkipWithError("the chain's last cell is wrong");
    state.SetItemsProcessed(state.iterations() * kMillion);
}

// B(r) = A(r)*2 beside 1,000,000 numbers; the entry changes A500000.
void editReadByOneOfAMillionFormulas(benchmark::State& state) {
    constexpr int kEdited = kMillion / 2;
    BenchSheet& s = sharedSheet("million formulas", [](BenchSheet& sheet) {
        for (int r = 0; r < kMillion; ++r) {
            sheet.put(r, 0, std::to_string(r));
            sheet.put(r, 1, joined({"=", cellName(r, 0), "*2"}));
        }
        sheet.recalc();
    });
    int value = kEdited;
    for (auto _ : state) {
        // Alternates -1 and 500,000, starting with -1, so each entry differs from the one before
        // and the formula must move between -2 and 1,000,000.
        value = value == kEdited ? -1 : kEdited;
        s.enter(kEdited, 0, std::to_string(value));
        if (!s.holds(kEdited, 1, 2.0 * value)) {
            state.SkipWithError("the formula did not follow the entry");
            break;
        }
    }
    // An odd number of passes leaves -1 here, so the starting number is put back.
    s.enter(kEdited, 0, std::to_string(kEdited));
    if (!s.holds(kEdited + 1, 1, 2.0 * (kEdited + 1))) state.SkipWithError("a formula beside it is wrong");
}

}  // namespace

BENCHMARK(millionChainRecalculated)->Unit(benchmark::kMillisecond);
BENCHMARK(editReadByOneOfAMillionFormulas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecalcGeneral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecalcNumberFormat)->Unit(benchmark::kMillisecond);

}  // namespace vorn
