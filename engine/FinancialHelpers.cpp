#include "engine/FinancialHelpers.h"

#include <cmath>

namespace vorn {

namespace {

constexpr int kGeneralError = 11;
constexpr int kMaxSteps = 500;
constexpr double kTolerance = 0.0001;

}  // namespace

double sgn(double x) {
    if (std::isnan(x)) return x;
    if (x == 0.0) return 0.0;
    return std::copysign(1.0, x);
}

void ModF(double x, double& whole) { whole = std::trunc(x); }

double presentValue(const double* flows, int count, double rate) {
    if (!flows) return 0.0;
    double sum = 0.0;
    for (int i = 0; i < count; ++i) sum += flows[i] / std::pow(1.0 + rate, i);
    return sum;
}

double processIrrData(const double* flows, int count, double /*guess*/, int& error) {
    error = 0;
    double low = -0.995;
    double high = 1000.0;
    for (int steps = 1;; ++steps) {
        const double mid = (low + high) * 0.5;
        // Once the bounds are neighbouring doubles no further step can
        // come closer: stop rather than repeat the same value to the last
        // step, which on a long list of flows costs a long wait.
        if (mid == low || mid == high) break;
        const double pv = presentValue(flows, count, mid);
        // A NaN present value moves neither bound, so every further step
        // would repeat it: give up now rather than after the last step.
        if (std::isnan(pv)) break;
        if (pv < 0.0) {
            high = mid;
        } else if (pv > 0.0) {
            low = mid;
        } else {
            return mid;
        }
        if (steps > kMaxSteps) break;
        if (std::fabs(pv) <= kTolerance) return mid;
    }
    error = kGeneralError;
    return 0.0;
}

}  // namespace vorn
