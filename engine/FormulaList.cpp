#include "engine/FormulaList.h"

#include "engine/GentleGrowth.h"

#include <algorithm>

namespace vorn {

int cellComp(CellAddress a, CellAddress b) {
    const auto ra = rowOfAddress(a), rb = rowOfAddress(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    const auto ca = colOfAddress(a), cb = colOfAddress(b);
    if (ca != cb) return ca < cb ? -1 : 1;
    return 0;
}

void FormulaList::init() {
    addresses_.clear();
    addresses_.shrink_to_fit();
    capacity_ = kGrowth;
}

std::vector<CellAddress>::const_iterator FormulaList::lowerBound(CellAddress address) const {
    return std::lower_bound(addresses_.begin(), addresses_.end(), address,
                            [](CellAddress a, CellAddress b) { return cellComp(a, b) < 0; });
}

int FormulaList::indexOf(CellAddress address) const {
    const auto at = lowerBound(address);
    if (at == addresses_.end() || cellComp(*at, address) != 0) return -1;
    return static_cast<int>(at - addresses_.begin());
}

void FormulaList::add(CellAddress address) {
    const auto at = lowerBound(address);
    if (at != addresses_.end() && cellComp(*at, address) == 0) return;
    if (count() >= capacity_) capacity_ += kGrowth;
    const auto index = at - addresses_.begin();
    makeRoomForOne(addresses_);
    addresses_.insert(addresses_.begin() + index, address);
}

void FormulaList::remove(CellAddress address) {
    const int index = indexOf(address);
    if (index < 0) return;
    addresses_.erase(addresses_.begin() + index);
    if (capacity_ > kGrowth && count() <= capacity_ / 2) capacity_ /= 2;
}

void FormulaList::removeInRange(CellAddress first, CellAddress second) {
    const auto inside = [&](CellAddress a) {
        return rowOfAddress(a) >= rowOfAddress(first) && rowOfAddress(a) <= rowOfAddress(second) &&
               colOfAddress(a) >= colOfAddress(first) && colOfAddress(a) <= colOfAddress(second);
    };
    // Only the rows of the range can hold such addresses.
    auto from = lowerBound(makeAddress(rowOfAddress(first), 0));
    auto begin = addresses_.begin() + (from - addresses_.cbegin());
    auto end = begin;
    while (end != addresses_.end() && rowOfAddress(*end) <= rowOfAddress(second)) ++end;
    addresses_.erase(std::remove_if(begin, end, inside), end);
    while (capacity_ > kGrowth && count() <= capacity_ / 2) capacity_ /= 2;
}

void FormulaList::addAll(const std::vector<CellAddress>& more) {
    if (more.empty()) return;
    const auto before = [](CellAddress a, CellAddress b) { return cellComp(a, b) < 0; };
    const auto same = [](CellAddress a, CellAddress b) { return cellComp(a, b) == 0; };
    const auto middle = static_cast<std::ptrdiff_t>(addresses_.size());
    addresses_.insert(addresses_.end(), more.begin(), more.end());
    std::sort(addresses_.begin() + middle, addresses_.end(), before);
    std::inplace_merge(addresses_.begin(), addresses_.begin() + middle, addresses_.end(), before);
    addresses_.erase(std::unique(addresses_.begin(), addresses_.end(), same), addresses_.end());
    while (count() > capacity_) capacity_ += kGrowth;
}

}  // namespace vorn
