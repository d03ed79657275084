#include "engine/FormulaList.h"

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
    capacity_ = kGrowth;
}

int FormulaList::indexOf(CellAddress address) const {
    const auto at = addresses_.lowerBound(FormulaOrderKey{}(address));
    if (addresses_.isEnd(at) || cellComp(addresses_.at(at), address) != 0) return -1;
    return static_cast<int>(addresses_.indexOf(at));
}

void FormulaList::add(CellAddress address) {
    const auto at = addresses_.lowerBound(FormulaOrderKey{}(address));
    if (!addresses_.isEnd(at) && cellComp(addresses_.at(at), address) == 0) return;
    if (count() >= capacity_) capacity_ += kGrowth;
    addresses_.insert(at, address);
}

void FormulaList::remove(CellAddress address) {
    const auto at = addresses_.lowerBound(FormulaOrderKey{}(address));
    if (addresses_.isEnd(at) || cellComp(addresses_.at(at), address) != 0) return;
    addresses_.erase(at);
    if (capacity_ > kGrowth && count() <= capacity_ / 2) capacity_ /= 2;
}

}  // namespace vorn
