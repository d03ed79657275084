#pragma once
// Change stamps of the columns of one store: a column's stamp moves on
// whenever a cell of that column is created or deleted, or its value, its
// type or its evaluation state changes. A cache of what a column holds
// (engine/RangeCaches.h) is sound while no stamp of its columns has moved
// past the moment it was built. The clock belongs to the store, so a stamp
// costs no shared counter.
//
// Each column also remembers the row of its last change when, since the
// change before, only that row's cell changed its value: a cache that
// missed just that change can read the one cell again instead of the
// whole column.
//
// Columns far to the right share the last slot: sharing only makes a cache
// go stale more often, never too seldom.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorn {

class ColumnStamps {
public:
    static constexpr std::uint32_t kSlots = 4096;

    // A cell of the column created or deleted.
    void noteStructure(std::uint32_t column) {
        Slot& s = slot(column);
        s.stamp = s.wholeAt = ++clock_;
    }
    // The value, type or evaluation state of the cell at the row changed.
    void noteValue(std::uint32_t column, std::uint32_t row) {
        Slot& s = slot(column);
        // The earlier change was elsewhere: from here on only "something
        // up to then" is known of it.
        if (row != s.row || column >= kSlots - 1) s.wholeAt = s.stamp;
        s.row = row;
        s.stamp = ++clock_;
    }
    // Cells of any column may have moved in or out wholesale (a block moved,
    // copied or cleared): every column, also those with no slot yet,
    // changed now.
    void noteEverything() {
        slots_.resize(kSlots);
        ++clock_;
        for (Slot& s : slots_) s.stamp = s.wholeAt = clock_;
    }
    // The latest stamp of the columns first..last.
    std::uint64_t latest(std::uint32_t first, std::uint32_t last) const {
        const std::size_t from = std::min(first, kSlots - 1);
        const std::size_t to = std::min<std::size_t>(std::min(last, kSlots - 1) + 1, slots_.size());
        std::uint64_t at = 0;
        for (std::size_t i = from; i < to; ++i) at = std::max(at, slots_[i].stamp);
        return at;
    }
    // For a cache of the column built at the time: whether all that changed
    // since is the one cell at *row.
    bool onlyRowChangedSince(std::uint32_t column, std::uint64_t builtAt, std::uint32_t* row) const {
        const std::size_t i = std::min(column, kSlots - 1);
        if (i >= slots_.size() || column >= kSlots - 1) return false;
        const Slot& s = slots_[i];
        if (s.wholeAt > builtAt) return false;
        *row = s.row;
        return true;
    }
    // The store's clock now: a cache built now is sound while latest() of
    // its columns does not exceed it.
    std::uint64_t now() const { return clock_; }

private:
    struct Slot {
        std::uint64_t stamp = 0;
        std::uint64_t wholeAt = 0;  // changes up to here may be anywhere
        std::uint32_t row = 0;      // of the changes after wholeAt
    };
    Slot& slot(std::uint32_t column) {
        const std::uint32_t at = std::min(column, kSlots - 1);
        if (at >= slots_.size()) slots_.resize(at + 1);
        return slots_[at];
    }

    std::vector<Slot> slots_;
    std::uint64_t clock_ = 0;
};

}  // namespace vorn
