/*
 * Keeps formula addresses in sorted chunks. Single additions, removals and look-ups search by key,
 * while the block operations take all addresses out as one vector, rework it in order and hand it
 * back. Each operation that alters the list draws a new version, which also makes the miss
 * remembered by remove stale. The recorded capacity is adjusted by hand beside the real storage.
 */
#include "engine/FormulaList.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace vorn {

// Has to order addresses exactly as FormulaOrderKey does: searches go by key, while the block
// operations sort and merge with this.
int cellComp(CellAddress a, CellAddress b) {
    const auto ra = rowOfAddress(a), rb = rowOfAddress(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    const auto ca = colOfAddress(a), cb = colOfAddress(b);
    if (ca != cb) return ca < cb ? -1 : 1;
    return 0;
}

void FormulaList::changed() {
    // One counter serves all lists, so two lists never draw the same number. Relaxed order is
    // enough because only the uniqueness of the number matters. The first one drawn is 1, as 0
    // marks a list not changed yet.
    static std::atomic<std::uint64_t> versions{0};
    version_ = versions.fetch_add(1, std::memory_order_relaxed) + 1;
}

void FormulaList::init() {
    changed();
    addresses_.clear();
    capacity_ = kGrowth;
}

int FormulaList::indexOf(CellAddress address) const {
    // The search gives the first address not before the key, so the address is absent if that is
    // the end or a different cell.
    const auto at = addresses_.lowerBound(FormulaOrderKey{}(address));
    if (addresses_.isEnd(at) || cellComp(addresses_.at(at), address) != 0) return -1;
    return static_cast<int>(addresses_.indexOf(at));
}

void FormulaList::add(CellAddress address) {
    const std::uint64_t key = FormulaOrderKey{}(address);
    // An unchanged version means missAt_ is still the right place and the address is still absent,
    // so both the search and the duplicate test can be skipped.
    const bool missed = missVersion_ == version_ && missKey_ == key;
    const auto at = missed ? missAt_ : addresses_.lowerBound(key);
    if (!missed && !addresses_.isEnd(at) && cellComp(addresses_.at(at), address) == 0) return;
    if (count() >= capacity_) capacity_ += kGrowth;
    addresses_.insert(at, address);
    // Also ends the remembered miss: adding the same address again searches, finds it and returns.
    changed();
}

void FormulaList::remove(CellAddress address) {
    const std::uint64_t key = FormulaOrderKey{}(address);
    const auto at = addresses_.lowerBound(key);
    if (addresses_.isEnd(at) || cellComp(addresses_.at(at), address) != 0) {
        // An entry clears a cell's place in the list and then, for a
        // formula, adds it: the add takes the place found here.
        missKey_ = key;
        missAt_ = at;
        missVersion_ = version_;
        return;
    }
    addresses_.erase(at);
    changed();
    // Halving need not leave a multiple of 64: 192 becomes 96 at 96 entries, then 48 at 48.
    if (capacity_ > kGrowth && count() <= capacity_ / 2) capacity_ /= 2;
}

// Both work on the addresses as one vector and give them back as full
// chunks: a block move touches many formulas at once, and one pass over the
// list beats an insertion or removal per formula.
void FormulaList::removeInRange(CellAddress first, CellAddress second) {
    // The columns need testing too, since rows within the range also hold addresses to its left
    // and right.
    const auto inside = [&](CellAddress a) {
        return rowOfAddress(a) >= rowOfAddress(first) && rowOfAddress(a) <= rowOfAddress(second) &&
               colOfAddress(a) >= colOfAddress(first) && colOfAddress(a) <= colOfAddress(second);
    };
    changed();
    std::vector<CellAddress> all = addresses_.release();
    // Only the rows of the range can hold such addresses.
    const auto begin = std::lower_bound(all.begin(), all.end(), makeAddress(rowOfAddress(first), 0),
                                        [](CellAddress a, CellAddress b) { return cellComp(a, b) < 0; });
    auto end = begin;
    while (end != all.end() && rowOfAddress(*end) <= rowOfAddress(second)) ++end;
    // remove_if keeps the order of what stays, so the vector can go back without sorting.
    all.erase(std::remove_if(begin, end, inside), end);
    addresses_.assign(std::move(all));
    while (capacity_ > kGrowth && count() <= capacity_ / 2) capacity_ /= 2;
}

void FormulaList::addAll(const std::vector<CellAddress>& more) {
    if (more.empty()) return;
    const auto before = [](CellAddress a, CellAddress b) { return cellComp(a, b) < 0; };
    const auto same = [](CellAddress a, CellAddress b) { return cellComp(a, b) == 0; };
    changed();
    std::vector<CellAddress> all = addresses_.release();
    // Kept as an offset because the insert may reallocate and invalidate iterators.
    const auto middle = static_cast<std::ptrdiff_t>(all.size());
    all.insert(all.end(), more.begin(), more.end());
    std::sort(all.begin() + middle, all.end(), before);
    // The merge is stable, so an address held before comes ahead of an equal new one, and unique
    // then keeps the held one.
    std::inplace_merge(all.begin(), all.begin() + middle, all.end(), before);
    all.erase(std::unique(all.begin(), all.end(), same), all.end());
    addresses_.assign(std::move(all));
    while (count() > capacity_) capacity_ += kGrowth;
}

void FormulaList::shiftRowsFrom(std::uint32_t top, int dr) {
    changed();
    std::vector<CellAddress> all = addresses_.release();
    const auto begin = std::lower_bound(all.begin(), all.end(), makeAddress(top, 0),
                                        [](CellAddress a, CellAddress b) { return cellComp(a, b) < 0; });
    // Entries above top stay. Capacity first shrinks as if the others were removed, then grows for
    // those put back: with capacity 256, 10 kept and 70 in the end, it goes to 64 and then to 128.
    const auto kept = static_cast<std::size_t>(begin - all.begin());
    while (capacity_ > kGrowth && kept <= static_cast<std::size_t>(capacity_ / 2)) capacity_ /= 2;
    auto out = begin;
    for (auto it = begin; it != all.end(); ++it) {
        // Signed 64-bit arithmetic lets a row go below zero instead of wrapping: row 2 moved by -5
        // gives -3 and is dropped.
        const std::int64_t row = std::int64_t{rowOfAddress(*it)} + dr;
        if (row < 0 || row > maxCoord) continue;
        *out++ = makeAddress(static_cast<std::uint32_t>(row), colOfAddress(*it));
    }
    all.erase(out, all.end());
    // Still sorted without a sort, because every row moved by the same amount and the rows moved
    // over were empty. An address left in those rows would break the order that searches rely on.
    addresses_.assign(std::move(all));
    while (count() > capacity_) capacity_ += kGrowth;
}

}  // namespace vorn
