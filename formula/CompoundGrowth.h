#pragma once
// (1 + r)^n and (1 + r)^n - 1 for the time-value-of-money functions, taken
// through log1p and expm1 where 1 + r is positive: 1 + r rounds away most of
// the digits of a small rate, and the difference of two nearly equal powers
// loses the rest. For huge period counts the powers run to infinity or 0 as
// they should, so the callers can take the limits.

#include <cmath>

namespace vorn {

// (1 + r)^n.
inline double compoundGrowth(double r, double n) {
    if (r > -1.0) return std::exp(n * std::log1p(r));
    return std::pow(1.0 + r, n);
}

// (1 + r)^n - 1.
inline double compoundGrowthMinusOne(double r, double n) {
    if (r > -1.0) return std::expm1(n * std::log1p(r));
    return std::pow(1.0 + r, n) - 1.0;
}

}  // namespace vorn
