#pragma once
// The addresses of a store's formula cells, sorted by row and then column
// (absolute marks ignored), which is the order recalculation visits them in.
// Lookups are binary searches; an address is held at most once. The list is
// kept in chunks (SortedChunks), so a formula entered above others costs
// about as much as one entered at the end. The
// capacity, as recorded, grows by 64 and is halved again when the list has
// shrunk to half of it.

#include "engine/CellAddress.h"
#include "engine/SortedChunks.h"

#include <cstdint>

#include <vector>

namespace vorn {

// Row first, then column, both without their absolute marks.
int cellComp(CellAddress a, CellAddress b);

// Row in the high word, column in the low one: the order of cellComp.
struct FormulaOrderKey {
    std::uint64_t operator()(CellAddress address) const {
        return (std::uint64_t{rowOfAddress(address)} << 32) | colOfAddress(address);
    }
};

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
    // Every address from row `top` on moves by dr rows (those pushed off the
    // sheet leave), with the capacity that removing and adding them again
    // would leave. The rows moved over must hold no address.
    void shiftRowsFrom(std::uint32_t top, int dr);
    // Starts loading what a look-up of the address will read (an entry
    // looks the cell up in the list once its row is found).
    void prefetch(CellAddress address) const { addresses_.prefetch(FormulaOrderKey{}(address)); }
    // Position of the address, or -1.
    int indexOf(CellAddress address) const;
    bool contains(CellAddress address) const { return indexOf(address) >= 0; }

    int count() const { return static_cast<int>(addresses_.size()); }
    int capacity() const { return capacity_; }
    // Cheap for scans forwards or backwards; a jump searches.
    CellAddress at(int index) const { return addresses_[static_cast<std::size_t>(index)]; }
    // Visits every address in order, as a scan over all of them would
    // without the look-up of each position.
    template <class Visit>
    void forEach(Visit visit) const {
        for (std::size_t c = 0; c < addresses_.chunkCount(); ++c)
            for (const CellAddress address : addresses_.chunk(c)) visit(address);
    }
    // Every address, in order, as one vector made for the asking.
    std::vector<CellAddress> addresses() const { return std::vector<CellAddress>(addresses_.begin(), addresses_.end()); }
    // Moves with every change to the list, to a value no other list has
    // had: what remembers positions of the list checks it before trusting them.
    std::uint64_t version() const { return version_; }

private:
    void changed();
    // 2 KB a chunk: an insertion shifts about as little memory as a row
    // header insertion does.
    SortedChunks<CellAddress, FormulaOrderKey, 256> addresses_;
    int capacity_ = kGrowth;
    std::uint64_t version_ = 0;
    // Where the last removal found no entry, while the list is unchanged
    // (version_ still missVersion_, which no list's version ever is
    // before such a removal).
    std::uint64_t missKey_ = 0;
    SortedChunks<CellAddress, FormulaOrderKey, 256>::Pos missAt_;
    std::uint64_t missVersion_ = ~std::uint64_t{0};
};

}  // namespace vorn
