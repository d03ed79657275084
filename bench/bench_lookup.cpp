// Table lookups: VLOOKUP and HLOOKUP over a sorted table of 100,000 keys
// written as a range to the sheet's edge, so the time follows the cells
// that exist, not the size of the range.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/ACell.h"
#include "engine/Cells.h"

namespace vorn {

namespace {

constexpr int kKeys = 100000;

// Keys 0, 10, 20, ... down column A (VLOOKUP) or along row 1 (HLOOKUP),
// values beside them.
Cells* makeTable(bool across) {
    auto* store = new Cells;
    store->init();
    for (int i = 0; i < kKeys; ++i) {
        const auto n = static_cast<std::uint32_t>(i);
        store->setCellToNumber(across ? makeAddress(0, n) : makeAddress(n, 0), i * 10.0);
        store->setCellToNumber(across ? makeAddress(1, n) : makeAddress(n, 1), i);
    }
    return store;
}

void lookUp(benchmark::State& state, bool across, const char* formula) {
    static Cells* down = makeTable(false);
    static Cells* along = makeTable(true);
    Cells& cells = across ? *along : *down;
    const CellAddress at = makeAddress(kKeys + 5, 5);
    for (auto _ : state) {
        cells.setCellString(at, formula, 0, nullptr, nullptr, 0);
        benchmark::DoNotOptimize(cells.findCell(at)->value.number);
    }
}

void BM_VlookupWholeColumn(benchmark::State& state) {
    lookUp(state, false, "=VLOOKUP(999995,A1:B1073741824,1)");
}
BENCHMARK(BM_VlookupWholeColumn);

void BM_HlookupWholeRow(benchmark::State& state) {
    lookUp(state, true, "=HLOOKUP(999995,A1:CLIQILL2,1)");
}
BENCHMARK(BM_HlookupWholeRow);

}  // namespace

}  // namespace vorn
