/*
 * Scales by a power of ten, rounds with vornrint, scales back.
 */
#include "engine/DecimalRound.h"

#include "engine/Rounding.h"

#include <cmath>

namespace vorn {

double round(double x, double digits) {
    const double p = std::pow(10.0, digits);
    return vornrint(x * p) / p;
}

}  // namespace vorn
