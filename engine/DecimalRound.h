#pragma once

namespace vorn {

// Rounding to a number of decimal places (negative places round to tens,
// hundreds, ...), halves away from zero like every rounding of the engine.

double round(double x, double digits);

}  // namespace vorn
