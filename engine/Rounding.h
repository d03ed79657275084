#pragma once

namespace vorn {

// Rounding to whole numbers in the engine: halves go away from zero.

double vornrint(double value);

}  // namespace vorn
