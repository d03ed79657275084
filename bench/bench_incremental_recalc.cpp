// Recalculation after one entry, as the sheet runs it with automatic
// recalculation: an edit read by one formula among 1,000,000; an edit of the
// first or the last number under 1,000 growing sums of 100,000 numbers; and
// the full recalculation of a 1,000,000-cell chain through the sheet, which
// following entries must not make slower. Each checks its result.

#include "engine/ACell.h"
#include "engine/Dependencies.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace vorn {

namespace {

CellAddress cellAt(int row, int col) { return makeAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col)); }

std::string nameOf(int row, int col) {
    std::string text;
    adToStr(cellAt(row, col), text);
    return text;
}

struct SheetHolder {
    Sheet sheet;
    SheetHolder() { sheet.init(); }
    ~SheetHolder() { sheet.free(); }
    void put(int row, int col, const std::string& text) {
        sheet.setCellString(text.c_str(), cellAt(row, col), 0, nullptr, nullptr, 0, 0);
    }
    // An entry as the user makes it, recalculated.
    void enter(int row, int col, const std::string& text) {
        sheet.setCellString(text.c_str(), cellAt(row, col), 0, nullptr, nullptr, 0, 1);
    }
    double number(int row, int col) {
        const ACell* cell = sheet.cells.findCell(cellAt(row, col));
        return cell && cell->value().type == kValueNumber ? cell->valueNumber() : -1.0;
    }
};

constexpr int kMillion = 1000000;

// B(k) = A(k)*2 for a million rows, A empty but for the edited cell.
void editReadByOneFormulaAmongAMillion(benchmark::State& state) {
    auto holder = std::make_unique<SheetHolder>();
    for (int row = 0; row < kMillion; ++row) holder->put(row, 1, "=" + nameOf(row, 0) + "*2");
    holder->sheet.doRecalc();
    constexpr int kEdited = kMillion / 2;
    holder->enter(kEdited, 0, "1");  // the records are built by the first entry
    int n = 0;
    for (auto _ : state) holder->enter(kEdited, 0, std::to_string(++n % 1000));
    if (holder->number(kEdited, 1) != 2.0 * (n % 1000) || holder->number(kEdited + 1, 1) != 0.0)
        state.SkipWithError("the dependant is not current");
}
BENCHMARK(editReadByOneFormulaAmongAMillion)->Unit(benchmark::kMicrosecond);

constexpr int kNumbers = 100000;
constexpr int kSums = 1000;

// A(1..100,000) numbers; B(i) = SUM(A1:A(100 i)) for i = 1..1,000.
std::unique_ptr<SheetHolder> growingSums() {
    auto holder = std::make_unique<SheetHolder>();
    for (int row = 0; row < kNumbers; ++row) holder->put(row, 0, "1");
    for (int i = 1; i <= kSums; ++i) holder->put(i - 1, 1, "=SUM(A1:" + nameOf(i * (kNumbers / kSums) - 1, 0) + ")");
    holder->sheet.doRecalc();
    return holder;
}

void editUnderGrowingSums(benchmark::State& state, int row, double lastSumBase) {
    auto holder = growingSums();
    holder->enter(row, 0, "1");
    int n = 0;
    for (auto _ : state) holder->enter(row, 0, std::to_string(++n % 2 + 1));
    const double last = holder->number(kSums - 1, 1);
    if (last != lastSumBase + (n % 2 + 1)) state.SkipWithError("the sums are not current");
}
void editFirstNumberUnderGrowingSums(benchmark::State& state) { editUnderGrowingSums(state, 0, kNumbers - 1); }
// Read only by the last sum: the other 999 are not evaluated.
void editLastNumberUnderGrowingSums(benchmark::State& state) {
    editUnderGrowingSums(state, kNumbers - 1, kNumbers - 1);
}
BENCHMARK(editFirstNumberUnderGrowingSums)->Unit(benchmark::kMillisecond);
BENCHMARK(editLastNumberUnderGrowingSums)->Unit(benchmark::kMicrosecond);

// A1 = 1, A(n) = A(n-1)+1, recalculated in full by the sheet.
void fullRecalcOfAMillionChain(benchmark::State& state) {
    auto holder = std::make_unique<SheetHolder>();
    holder->put(0, 0, "1");
    for (int row = 1; row < kMillion; ++row) holder->put(row, 0, "=" + nameOf(row - 1, 0) + "+1");
    for (auto _ : state) holder->sheet.doRecalc();
    if (holder->number(kMillion - 1, 0) != kMillion) state.SkipWithError("the chain did not evaluate");
}
BENCHMARK(fullRecalcOfAMillionChain)->Unit(benchmark::kMillisecond);

// An edit at the head of the chain: every formula depends on it.
void editHeadOfAMillionChain(benchmark::State& state) {
    auto holder = std::make_unique<SheetHolder>();
    holder->put(0, 0, "1");
    for (int row = 1; row < kMillion; ++row) holder->put(row, 0, "=" + nameOf(row - 1, 0) + "+1");
    holder->sheet.doRecalc();
    holder->enter(0, 0, "1");
    int n = 0;
    for (auto _ : state) holder->enter(0, 0, std::to_string(++n % 2 + 1));
    if (holder->number(kMillion - 1, 0) != kMillion - 1 + (n % 2 + 1)) state.SkipWithError("the chain is not current");
}
BENCHMARK(editHeadOfAMillionChain)->Unit(benchmark::kMillisecond);

// The first entry after a full recalculation builds the records of a
// million formulas.
void firstEntryBuildsTheRecords(benchmark::State& state) {
    auto holder = std::make_unique<SheetHolder>();
    for (int row = 0; row < kMillion; ++row) holder->put(row, 1, "=" + nameOf(row, 0) + "*2");
    holder->sheet.doRecalc();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Dependencies::shared().dropRecords();
        state.ResumeTiming();
        holder->enter(0, 0, std::to_string(++n));
    }
    if (holder->number(0, 1) != 2.0 * n || Dependencies::shared().formulaCount() != kMillion)
        state.SkipWithError("the records are not built");
}
BENCHMARK(firstEntryBuildsTheRecords)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vorn
