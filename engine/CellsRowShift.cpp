// Whole rows moved up or down in place. Inserting or deleting rows moves
// every row below the band; taking each cell out and putting it back costs
// a pool block per row and a copy per cell, where shifting the row numbers
// keeps every block where it is. What is left behind matches the general
// block move exactly (empty headers at the rows vacated, recorded
// capacities, the counts a file records), so a saved sheet is the same
// whichever way the rows moved.
#include "engine/Cells.h"

#include <algorithm>

namespace vorn {

namespace {

// The recorded capacity a row ends with when n cells are added one by one
// to a row recorded as `capacity`.
int grownCapacity(int capacity, std::size_t n) {
    if (capacity <= 0) return capacity;
    while (static_cast<std::size_t>(capacity) < n) capacity *= 2;
    return capacity;
}

}  // namespace

void Cells::shiftRowsFrom(std::uint32_t top, int dr) {
    if (dr == 0) return;
    const std::uint32_t low = dr < 0 ? top - static_cast<std::uint32_t>(-dr) : top;
    if (dr < 0) dropCells(makeAddress(low, 0), makeAddress(top - 1, static_cast<std::uint32_t>(maxCoord)));
    formulas_.shiftRowsFrom(top, dr);

    std::vector<_rowHeader> all = rows_.release();
    const auto firstTouched = static_cast<std::size_t>(
        std::lower_bound(all.begin(), all.end(), low,
                         [](const _rowHeader& h, std::uint32_t row) { return static_cast<std::uint32_t>(h.row) < row; }) -
        all.begin());

    // Every touched header stays, emptied, with the capacity it recorded;
    // the cells of each source row go to a header of their own.
    std::vector<int> stayCapacity;
    std::vector<_rowHeader> moved;
    stayCapacity.reserve(all.size() - firstTouched);
    for (std::size_t i = firstTouched; i < all.size(); ++i) {
        _rowHeader& header = all[i];
        stayCapacity.push_back(recordedCapacity(header));
        if (static_cast<std::uint32_t>(header.row) < top || header.cells.empty()) continue;
        const std::int64_t row = std::int64_t{header.row} + dr;
        if (row > maxCoord) {
            for (ACell& cell : header.cells) {
                cell.setStore(nullptr);  // its formula entry is gone already
                cell.free();
            }
            header.cells.clear();
            continue;
        }
        _rowHeader shifted;
        shifted.row = static_cast<int>(row);
        shifted.cells = std::move(header.cells);
        for (ACell& cell : shifted.cells) {
            cell.address = makeAddress(static_cast<std::uint32_t>(row), colOfAddress(cell.address));
            cell.theFlags.setKeep(1);
            cell.resetBleed();
            if (cell.hasFormula()) cell.setRecalc(kRecalcStale);
        }
        moved.push_back(std::move(shifted));
    }

    // The two sorted runs merged by row; a moved row landing on a header
    // that stays takes its place and its capacity.
    std::vector<_rowHeader> result;
    result.reserve(all.size() + moved.size());
    for (std::size_t i = 0; i < firstTouched; ++i) result.push_back(std::move(all[i]));
    std::vector<int> capacities;
    capacities.reserve(all.size() - firstTouched + moved.size());
    std::size_t headers = all.size();
    std::size_t s = firstTouched, m = 0;
    while (s < all.size() || m < moved.size()) {
        const bool takeStay = m == moved.size() || (s < all.size() && all[s].row <= moved[m].row);
        if (takeStay && (m == moved.size() || all[s].row < moved[m].row)) {
            capacities.push_back(stayCapacity[s - firstTouched]);
            result.push_back(std::move(all[s++]));
            continue;
        }
        int capacity;
        if (takeStay) {
            capacity = stayCapacity[s - firstTouched];
            ++s;
        } else {
            // A header the general move would make: its capacity starts
            // from what the row recorded before, if anything.
            _rowHeader fresh;
            fresh.row = moved[m].row;
            capacity = recordedCapacity(fresh);
            if (headers >= static_cast<std::size_t>(rowCapacity_)) rowCapacity_ += kRowGrowth;
            ++headers;
        }
        capacities.push_back(grownCapacity(capacity, moved[m].cells.size()));
        result.push_back(std::move(moved[m++]));
    }
    for (std::size_t i = 0; i < capacities.size(); ++i) setRecordedCapacity(result[firstTouched + i], capacities[i]);
    rows_.assign(std::move(result));
    noteRowsChanged();
}

}  // namespace vorn
