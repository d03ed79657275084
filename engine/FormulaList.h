#pragma once
// The addresses of a store's formula cells, sorted by row and then column
// (absolute marks ignored), which is the order recalculation visits them in.
// Lookups are binary searches; an address is held at most once. The
// capacity, as recorded, grows by 64 and is halved again when the list has
// shrunk to half of it.

#include "engine/CellAddress.h"

#include <vector>

namespace vorn {

// Row first, then column, both without their absolute marks.
int cellComp(CellAddress a, CellAddress b);

class FormulaList {
public:
    static constexpr int kGrowth = 64;

    void init();
    void free() { init(); }

    // Adds the address unless it is there already.
    void add(CellAddress address);
    // Removes exactly that entry when present; the others keep their order.
    void remove(CellAddress address);
    // Many at once, for blocks of cells moved or deleted: removes every
    // address inside the sorted range; adds every address of the list
    // (those held already stay once).
    void removeInRange(CellAddress first, CellAddress second);
    void addAll(const std::vector<CellAddress>& more);
    // Position of the address, or -1.
    int indexOf(CellAddress address) const;
    bool contains(CellAddress address) const { return indexOf(address) >= 0; }

    int count() const { return static_cast<int>(addresses_.size()); }
    int capacity() const { return capacity_; }
    CellAddress at(int index) const { return addresses_[static_cast<std::size_t>(index)]; }
    const std::vector<CellAddress>& addresses() const { return addresses_; }

private:
    std::vector<CellAddress>::const_iterator lowerBound(CellAddress address) const;

    std::vector<CellAddress> addresses_;
    int capacity_ = kGrowth;
};

}  // namespace vorn
