// Table lookups: VLOOKUP and HLOOKUP over a sorted table of 100,000 keys
// written as a range to the sheet's edge, so the time follows the cells
// that exist, not the size of the range; and 2,000 VLOOKUPs of keys the
// table holds, over an unsorted table of 20,000 rows, recalculated and
// after a user's entry changes one key of the table.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchSheet.h"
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
        benchmark::DoNotOptimize(cells.findCell(at)->valueNumber());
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

constexpr int kTableRows = 20000;
constexpr int kLookups = 2000;
// The key the edit moves between two lookups, and the key it takes there
// (absent from the table before).
constexpr int kMovedKey = 5;
constexpr int kAbsentKey = 100000;

// Each key's value, beside it in column B.
double valueOfKey(int key) { return 2.0 * key + 1; }

// The key the lookup in D(i+1) asks for: the moved key's two places first,
// then 20, 30, ... (all in the table, none of them the moved key).
int keyOfLookup(int i) { return i == 0 ? kAbsentKey : i == 1 ? kMovedKey : 10 * i; }

struct LookupTable {
    BenchSheet* sheet = nullptr;
    int movedRow = 0;  // the row holding the moved key
};

// A1:B20000 holding the keys 0..19,999 in a shuffled order with their
// values; D1:D2000 the lookups.
LookupTable& lookupTable() {
    static LookupTable table;
    table.sheet = &sharedSheet("unsorted table", [](BenchSheet& s) {
        std::vector<int> keys(kTableRows);
        for (int k = 0; k < kTableRows; ++k) keys[static_cast<std::size_t>(k)] = k;
        std::shuffle(keys.begin(), keys.end(), std::mt19937(18));
        for (int r = 0; r < kTableRows; ++r) {
            const int key = keys[static_cast<std::size_t>(r)];
            s.put(r, 0, std::to_string(key));
            s.put(r, 1, wholeText(valueOfKey(key)));
            if (key == kMovedKey) table.movedRow = r;
        }
        const std::string range = ",$A$1:$B$" + std::to_string(kTableRows) + ",1)";
        for (int i = 0; i < kLookups; ++i) s.put(i, 3, "=VLOOKUP(" + std::to_string(keyOfLookup(i)) + range);
        s.recalc();
    });
    return table;
}

void vlookupsRecalculated(benchmark::State& state) {
    BenchSheet& s = *lookupTable().sheet;
    for (auto _ : state) s.recalc();
    // Every lookup of a key the table holds (all but the first).
    for (int i = 1; i < kLookups; ++i)
        if (!s.holds(i, 3, valueOfKey(keyOfLookup(i)))) {
            state.SkipWithError(("the lookup in row " + std::to_string(i + 1) + " is wrong").c_str());
            break;
        }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(vlookupsRecalculated)->Unit(benchmark::kMillisecond);

// The moved key goes to the absent key and back, entered as a user enters
// it: the lookup of the key it now holds must find its row.
void vlookupsAfterEditingOneKey(benchmark::State& state) {
    LookupTable& table = lookupTable();
    BenchSheet& s = *table.sheet;
    const double expected = valueOfKey(kMovedKey);
    bool absent = false;
    for (auto _ : state) {
        absent = !absent;
        s.enter(table.movedRow, 0, std::to_string(absent ? kAbsentKey : kMovedKey));
        if (!s.holds(absent ? 0 : 1, 3, expected)) {
            state.SkipWithError("the lookup did not follow the changed key");
            break;
        }
    }
    s.enter(table.movedRow, 0, std::to_string(kMovedKey));
}
BENCHMARK(vlookupsAfterEditingOneKey)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vorn
