#pragma once
// Change stamps of the columns of one store: a column's stamp moves on
// whenever a cell of that column is created or deleted, or its value, its
// type or its evaluation state changes. A cache of what a column holds
// (engine/RangeCaches.h) is sound while no stamp of its columns has moved
// past the moment it was built. The clock belongs to the store, so a stamp
// costs no shared counter.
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

    void note(std::uint32_t column) {
        const std::uint32_t slot = std::min(column, kSlots - 1);
        if (slot >= stamps_.size()) stamps_.resize(slot + 1, 0);
        stamps_[slot] = ++clock_;
    }
    // The latest stamp of the columns first..last.
    std::uint64_t latest(std::uint32_t first, std::uint32_t last) const {
        const std::size_t from = std::min(first, kSlots - 1);
        const std::size_t to = std::min<std::size_t>(std::min(last, kSlots - 1) + 1, stamps_.size());
        std::uint64_t at = 0;
        for (std::size_t i = from; i < to; ++i) at = std::max(at, stamps_[i]);
        return at;
    }
    // The store's clock now: a cache built now is sound while latest() of
    // its columns does not exceed it.
    std::uint64_t now() const { return clock_; }

private:
    std::vector<std::uint64_t> stamps_;
    std::uint64_t clock_ = 0;
};

}  // namespace vorn
