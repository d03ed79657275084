#pragma once

namespace vorn {

// Double-declining-balance depreciation: each period writes off factor / life
// of what is left of the cost, never taking the total past cost - salvage,
// and the period that would cross that line is cut so that the total reaches
// it exactly.
//
// The periods are followed one by one up to a bound; past it the rest is
// taken in one step from the geometric form of the book value (it shrinks by
// the same ratio each period), so a huge period count returns at once.

// The depreciation of period `periods` (whole, from 1; 0 gives 0). The
// caller has checked life > 0 and salvage >= 0.
double decliningBalance(double cost, double salvage, double life, double periods, double factor);

}  // namespace vorn
