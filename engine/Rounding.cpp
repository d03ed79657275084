/*
 * Rounds the magnitude, then restores the sign: -2.5 gives -3, -0.2 gives -0.
 */
#include "engine/Rounding.h"

#include <cmath>

namespace vorn {

double vornrint(double value) {
    double whole = 0.0;
    const double fraction = std::modf(std::fabs(value), &whole);
    if (fraction >= 0.5) whole += 1.0;
    return std::signbit(value) ? -whole : whole;
}

}  // namespace vorn
