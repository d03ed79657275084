#include "formula/Spread.h"

#include <cmath>

namespace vorn {

void Spread::add(double x) {
    if (count_++ == 0) origin_ = x;
    const DoubleDouble d = DoubleDouble::exactSum(x, -origin_);
    sum_ += d;
    squares_ += d * d;
}

double Spread::variance() const {
    if (count_ == 0) return 0.0;
    const DoubleDouble n(static_cast<double>(count_));
    const DoubleDouble v = (squares_ - sum_ * sum_ / n) / n;
    const double result = v.value();
    // NaN (a sum that overflowed) passes; a rounding below 0 does not.
    return result < 0.0 ? 0.0 : result;
}

double Spread::deviation() const { return std::sqrt(variance()); }

}  // namespace vorn
