// Whole-sheet recalculation with display strings: 100,000 formulas, each
// reading the cell above it.

#include "engine/ReferenceText.h"
#include "engine/Sheet.h"

#include <benchmark/benchmark.h>

#include <string>

namespace vorn {

namespace {

constexpr int kFormulas = 100000;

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

}  // namespace

BENCHMARK(BM_RecalcGeneral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecalcNumberFormat)->Unit(benchmark::kMillisecond);

}  // namespace vorn
