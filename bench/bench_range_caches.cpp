// Ranges over one column read from the column's block of values, and exact
// look-ups answered from a sorted index: a sum over 1,000,000 numbers, 1,000
// growing sums over 100,000 numbers, 5,000 running sums, and 2,000 exact
// VLOOKUPs over an unsorted table of 20,000 rows; each recalculated as a
// whole sheet, and after an edit that the caches must follow. Every run
// checks a result it knows (a wrong answer fails the run, however fast).

#include "engine/ACell.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace vorn {

namespace {

void enter(Sheet& sheet, int row, int column, const std::string& text) {
    sheet.setCellString(text.c_str(), makeAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column)),
                        0, nullptr, nullptr, 0, 0);
}

double numberAt(Sheet& sheet, int row, int column) {
    const ACell* cell =
        sheet.cells.findCell(makeAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column)));
    return cell && cell->value().type == kValueNumber ? cell->valueNumber() : std::nan("");
}

// Column A holding 1..n.
void fillNumbers(Sheet& sheet, int n) {
    for (int r = 0; r < n; ++r) enter(sheet, r, 0, std::to_string(r + 1));
}

double triangle(double n) { return n * (n + 1) / 2; }

// Times the recalculation of the sheet (with edit: after A1 is set to 1
// and 2 in turn) and checks the sentinel cell against expected(A1).
template <typename Expected>
void recalcLoop(benchmark::State& state, Sheet& sheet, bool edit, int row, int column, Expected expected) {
    sheet.doRecalc();  // the caches are built by the first recalculation
    double a1 = 1.0;
    for (auto _ : state) {
        if (edit) {
            a1 = a1 == 1.0 ? 2.0 : 1.0;
            enter(sheet, 0, 0, a1 == 1.0 ? "1" : "2");
        }
        sheet.doRecalc();
    }
    const double got = numberAt(sheet, row, column);
    if (got != expected(a1)) state.SkipWithError(("wrong sentinel " + std::to_string(got)).c_str());
}

void sumOfAMillion(benchmark::State& state, bool edit) {
    constexpr int n = 1000000;
    Sheet sheet;
    sheet.init();
    fillNumbers(sheet, n);
    enter(sheet, 0, 1, "=SUM(A1..A1000000)");
    recalcLoop(state, sheet, edit, 0, 1, [](double a1) { return triangle(n) - 1 + a1; });
    sheet.free();
}
// The sum alone, without the passes of a whole-sheet recalculation over the
// million cells: the formula evaluated again after A1 changed (A1 alternates
// between 1 and 2, so every running figure past it is worked out anew), or,
// with a row far down edited, after a change that leaves the figures before
// that row standing.
void sumOfAMillionAlone(benchmark::State& state, std::uint32_t editedRow) {
    constexpr int n = 1000000;
    Sheet sheet;
    sheet.init();
    fillNumbers(sheet, n);
    enter(sheet, 0, 1, "=SUM(A1..A1000000)");
    sheet.doRecalc();
    ACell* sum = sheet.cells.findCell(makeAddress(0, 1));
    double edited = editedRow + 1.0;
    for (auto _ : state) {
        edited = edited == editedRow + 1.0 ? editedRow + 2.0 : editedRow + 1.0;
        sheet.cells.setCellToNumber(makeAddress(editedRow, 0), edited);
        sum->setRecalc(kRecalcStale);
        sum->executeRpn(&sheet.cells, 1);
    }
    if (numberAt(sheet, 0, 1) != triangle(n) - (editedRow + 1.0) + edited)
        state.SkipWithError(("wrong sentinel " + std::to_string(numberAt(sheet, 0, 1))).c_str());
    sheet.free();
}
void BM_SumOfAMillionAloneEditA1(benchmark::State& state) { sumOfAMillionAlone(state, 0); }
void BM_SumOfAMillionAloneEditNearTheEnd(benchmark::State& state) { sumOfAMillionAlone(state, 999000); }

void BM_SumOfAMillionRecalc(benchmark::State& state) { sumOfAMillion(state, false); }
void BM_SumOfAMillionAfterEdit(benchmark::State& state) { sumOfAMillion(state, true); }

void growingSums(benchmark::State& state, bool edit) {
    constexpr int n = 100000;
    constexpr int sums = 1000;
    Sheet sheet;
    sheet.init();
    fillNumbers(sheet, n);
    for (int k = 1; k <= sums; ++k) enter(sheet, k - 1, 1, "=SUM(A1..A" + std::to_string(k * (n / sums)) + ")");
    recalcLoop(state, sheet, edit, sums - 1, 1, [](double a1) { return triangle(n) - 1 + a1; });
    sheet.free();
}
void BM_GrowingSumsRecalc(benchmark::State& state) { growingSums(state, false); }
void BM_GrowingSumsEditA1(benchmark::State& state) { growingSums(state, true); }

// HyperFormula's "Sheet B": a column of numbers and beside it the running
// sums $A$1..A{p}.
void runningSums(benchmark::State& state) {
    constexpr int n = 5000;
    Sheet sheet;
    sheet.init();
    fillNumbers(sheet, n);
    for (int p = 1; p <= n; ++p) enter(sheet, p - 1, 1, "=SUM($A$1..A" + std::to_string(p) + ")");
    recalcLoop(state, sheet, false, n - 1, 1, [](double) { return triangle(n); });
    sheet.free();
}
void BM_RunningSumsRecalc(benchmark::State& state) { runningSums(state); }

// Keys 1..20,000 shuffled in A (key 1 in A1), twice the key in B; D holds
// 2,000 exact look-ups of keys spread over the table and one of 20,001, E1
// the sum of the 2,000. The edit sets A1 to 20,001 and back to 1 in turn:
// the look-up of 20,001 then finds B1, or else settles on the last row.
void lookups(benchmark::State& state, bool edit) {
    constexpr int rows = 20000;
    constexpr int looks = 2000;
    Sheet sheet;
    sheet.init();
    std::vector<int> keys(rows);
    std::iota(keys.begin(), keys.end(), 1);
    std::shuffle(keys.begin(), keys.end(), std::mt19937(20000));
    std::iter_swap(keys.begin(), std::find(keys.begin(), keys.end(), 1));
    for (int r = 0; r < rows; ++r) {
        enter(sheet, r, 0, std::to_string(keys[static_cast<std::size_t>(r)]));
        enter(sheet, r, 1, std::to_string(2 * keys[static_cast<std::size_t>(r)]));
    }
    double expected = 0;
    for (int i = 0; i < looks; ++i) {
        const int key = 3 + i * ((rows - 3) / looks);
        enter(sheet, i, 3, "=VLOOKUP(" + std::to_string(key) + ",A1..B20000,1)");
        expected += 2 * key;
    }
    enter(sheet, looks, 3, "=VLOOKUP(20001,A1..B20000,1)");
    enter(sheet, 0, 4, "=SUM(D1..D" + std::to_string(looks) + ")");
    sheet.doRecalc();
    double a1 = 1.0;
    for (auto _ : state) {
        if (edit) {
            a1 = a1 == 1.0 ? 20001.0 : 1.0;
            enter(sheet, 0, 0, a1 == 1.0 ? "1" : "20001");
        }
        sheet.doRecalc();
    }
    if (numberAt(sheet, 0, 4) != expected) state.SkipWithError("wrong sum of the look-ups");
    if (numberAt(sheet, looks, 3) != (a1 == 1.0 ? 2.0 * keys.back() : 2.0))
        state.SkipWithError("the look-up of the edited key is wrong");
    sheet.free();
}
void BM_LookupsRecalc(benchmark::State& state) { lookups(state, false); }
void BM_LookupsEditOneKey(benchmark::State& state) { lookups(state, true); }

}  // namespace

BENCHMARK(BM_SumOfAMillionRecalc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumOfAMillionAfterEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumOfAMillionAloneEditA1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumOfAMillionAloneEditNearTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowingSumsRecalc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowingSumsEditA1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunningSumsRecalc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupsRecalc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupsEditOneKey)->Unit(benchmark::kMillisecond);

}  // namespace vorn
