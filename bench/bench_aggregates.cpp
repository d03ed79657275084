// The functions that walk ranges or search: SUM(, STDEV( and NPV( over a
// column of 1,000,000 numbers (one pass over the existing cells, running
// figures only), IRR( over 10,000 flows, and DDB( and CALCRATE( with huge
// period counts, which must return at once. Then range sums in a sheet as
// its recalculation and a user's entry reach them: one SUM over 1,000,000
// numbers, 1,000 growing sums over 100,000 numbers (recalculated, and after
// an entry in A1 that every one of them reads), and 5,000 running sums
// $A$1:A{p}.

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "bench/BenchSheet.h"
#include "engine/ACell.h"
#include "engine/Cells.h"

namespace vorn {

namespace {

constexpr int kColumnLength = 1000000;

CellAddress rowCell(int row, int column = 0) {
    return makeAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column));
}

// A1:A1000000 holding 1, 2, 3, ... and A1:B10000's column B holding -1000
// then small returns, built once.
Cells& numberSheet() {
    static Cells* cells = [] {
        auto* store = new Cells;
        store->init();
        for (int row = 0; row < kColumnLength; ++row)
            store->setCellString(rowCell(row), std::to_string(row + 1).c_str(), 0, nullptr, nullptr, 0);
        store->setCellString(rowCell(0, 1), "-1000", 0, nullptr, nullptr, 0);
        for (int row = 1; row < 10000; ++row) store->setCellString(rowCell(row, 1), "0.2", 0, nullptr, nullptr, 0);
        return store;
    }();
    return *cells;
}

void evaluate(benchmark::State& state, const std::string& formula, long long items) {
    Cells& cells = numberSheet();
    ACell* cell = cells.newCell(rowCell(0, 3));
    cell->setFormula(formula.c_str());
    for (auto _ : state) {
        cell->setRecalc(kRecalcStale);
        cell->executeRpn(&cells, 1);
    }
    if (cell->value().type != kValueNumber) state.SkipWithError(("no number from " + formula).c_str());
    state.SetItemsProcessed(state.iterations() * items);
}

void sumOverTheColumn(benchmark::State& state) {
    evaluate(state, "=SUM(A1:A" + std::to_string(kColumnLength) + ")", kColumnLength);
}
BENCHMARK(sumOverTheColumn)->Unit(benchmark::kMillisecond);

void stdevOverTheColumn(benchmark::State& state) {
    evaluate(state, "=STDEV(A1:A" + std::to_string(kColumnLength) + ")", kColumnLength);
}
BENCHMARK(stdevOverTheColumn)->Unit(benchmark::kMillisecond);

void npvOverTheColumn(benchmark::State& state) {
    evaluate(state, "=NPV(0.05,A1:A" + std::to_string(kColumnLength) + ")", kColumnLength);
}
BENCHMARK(npvOverTheColumn)->Unit(benchmark::kMillisecond);

void irrOverTenThousandFlows(benchmark::State& state) { evaluate(state, "=IRR(0,B1:B10000)", 10000); }
BENCHMARK(irrOverTenThousandFlows)->Unit(benchmark::kMillisecond);

void ddbWithAHugePeriodCount(benchmark::State& state) { evaluate(state, "=DDB(1000,0,1e15,5e14)", 1); }
BENCHMARK(ddbWithAHugePeriodCount)->Unit(benchmark::kMicrosecond);

void calcRateWithAHugePeriodCount(benchmark::State& state) { evaluate(state, "=CALCRATE(1,100,1e15)", 1); }
BENCHMARK(calcRateWithAHugePeriodCount)->Unit(benchmark::kMicrosecond);

// Column A holding 1, 2, ..., rows (entered as typed), and the formulas
// given by formulaAt down column B, recalculated once.
void fillSums(BenchSheet& s, int rows, int formulas, const std::function<std::string(int)>& formulaAt) {
    for (int r = 0; r < rows; ++r) s.put(r, 0, std::to_string(r + 1));
    for (int f = 0; f < formulas; ++f) s.put(f, 1, formulaAt(f));
    s.recalc();
}

// 1 + 2 + ... + n.
double triangle(long long n) { return static_cast<double>(n * (n + 1) / 2); }

void sumRecalculated(benchmark::State& state) {
    BenchSheet& s = sharedSheet("one sum", [](BenchSheet& sheet) {
        fillSums(sheet, kColumnLength, 1, [](int) { return "=SUM(A1:A" + std::to_string(kColumnLength) + ")"; });
    });
    for (auto _ : state) s.recalc();
    if (!s.holds(0, 1, triangle(kColumnLength))) state.SkipWithError("SUM( over the column is wrong");
    state.SetItemsProcessed(state.iterations() * kColumnLength);
}
BENCHMARK(sumRecalculated)->Unit(benchmark::kMillisecond);

constexpr int kGrowingRows = 100000;
constexpr int kGrowingSums = 1000;
constexpr int kGrowingStep = kGrowingRows / kGrowingSums;

// B(j) = SUM(A1:A(100 j)): the last one reads all 100,000 numbers.
BenchSheet& growingSums() {
    return sharedSheet("growing sums", [](BenchSheet& sheet) {
        fillSums(sheet, kGrowingRows, kGrowingSums,
                 [](int f) { return "=SUM(A1:A" + std::to_string((f + 1) * kGrowingStep) + ")"; });
    });
}

// Both ends of the growing sums hold their sums with A1 raised by extra.
bool growingSumsHold(BenchSheet& s, double extra) {
    return s.holds(0, 1, triangle(kGrowingStep) + extra) &&
           s.holds(kGrowingSums - 1, 1, triangle(kGrowingRows) + extra);
}

void growingSumsRecalculated(benchmark::State& state) {
    BenchSheet& s = growingSums();
    for (auto _ : state) s.recalc();
    if (!growingSumsHold(s, 0)) state.SkipWithError("a growing sum is wrong");
    state.SetItemsProcessed(state.iterations() * kGrowingSums);
}
BENCHMARK(growingSumsRecalculated)->Unit(benchmark::kMillisecond);

// A1 goes from 1 to 2 and back, entered as a user enters it; every sum
// must follow.
void growingSumsAfterEditingA1(benchmark::State& state) {
    BenchSheet& s = growingSums();
    int a1 = 1;
    for (auto _ : state) {
        a1 = 3 - a1;
        s.enter(0, 0, std::to_string(a1));
        if (!growingSumsHold(s, a1 - 1)) {
            state.SkipWithError("a growing sum did not follow the entry in A1");
            break;
        }
    }
    s.enter(0, 0, "1");
}
BENCHMARK(growingSumsAfterEditingA1)->Unit(benchmark::kMillisecond);

// HyperFormula's "Sheet B": B(p) = SUM($A$1:A(p)) beside 5,000 numbers.
void runningSumsRecalculated(benchmark::State& state) {
    constexpr int kRows = 5000;
    BenchSheet& s = sharedSheet("running sums", [](BenchSheet& sheet) {
        fillSums(sheet, kRows, kRows, [](int f) { return "=SUM($A$1:A" + std::to_string(f + 1) + ")"; });
    });
    for (auto _ : state) s.recalc();
    if (!s.holds(0, 1, 1) || !s.holds(kRows / 2 - 1, 1, triangle(kRows / 2)) || !s.holds(kRows - 1, 1, triangle(kRows)))
        state.SkipWithError("a running sum is wrong");
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(runningSumsRecalculated)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vorn
