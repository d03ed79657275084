#pragma once
// Whole parts of operand numbers, taken toward zero as counts, positions and
// calendar fields are, without an undefined conversion.

#include <climits>
#include <cmath>

namespace vorn {

// The whole part of n as an int, clamped to the int range; NaN gives 0.
inline int truncatedInt(double n) {
    if (std::isnan(n)) return 0;
    const double whole = std::trunc(n);
    if (whole >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (whole <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(whole);
}

}  // namespace vorn
