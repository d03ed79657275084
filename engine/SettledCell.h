#pragma once
// Whether a cell reads as its value stands: a formula evaluated in this
// recalculation, or a constant, whose value is not a reference to other
// cells. Reading any other cell may evaluate a formula or follow a
// reference, so the caches of engine/RangeCaches.h do not hold it.

#include "engine/ACell.h"

namespace vorn {

inline bool isSettled(const ACell& cell) {
    if (cell.hasFormula() && cell.recalc() != kRecalcDone) return false;
    return cell.getValueType() != kValueAddress && cell.getValueType() != kValueRange;
}

}  // namespace vorn
