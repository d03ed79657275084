#include "engine/FinancialHelpers.h"

#include "engine/DoubleDouble.h"

#include <cmath>

namespace vorn {

namespace {

constexpr int kGeneralError = 11;
constexpr int kMaxSteps = 500;
constexpr double kTolerance = 0.0001;
// The refinement stops once a step moves the rate by less than this part of
// it, and never takes more than kMaxRefineSteps steps.
constexpr double kRefinedStep = 1e-15;
constexpr int kMaxRefineSteps = 100;

// The present value of the flows at the rate, in double-double form, and its
// slope. Written as a polynomial in the discount factor 1 / (1 + rate) and
// summed by Horner's rule; 1 + rate is held exactly, so near the root the
// value keeps the digits that tell neighbouring rates apart (in plain doubles
// the roundings of 1 + rate and of each quotient blur the last ten or so).
struct RatedValue {
    double value;
    double slope;
};

RatedValue ratedValue(const double* flows, int count, double rate) {
    const DoubleDouble base = DoubleDouble::exactSum(1.0, rate);
    const DoubleDouble factor = DoubleDouble(1.0) / base;
    const double v = factor.value();
    DoubleDouble sum;
    // d/dv of the polynomial, in plain doubles: the step needs no more.
    double dsum = 0.0;
    for (int i = count - 1; i >= 0; --i) {
        dsum = dsum * v + sum.value();
        sum = sum * factor + DoubleDouble(flows[i]);
    }
    // d/d(rate) = d/dv × dv/d(rate), with dv/d(rate) = -v².
    return {sum.value(), -dsum * v * v};
}

// Takes the rate the search found close to the root, the root lying between
// low and high, to the double nearest the root: Newton's steps on the present
// value, kept inside the bracket (a step that would leave it halves the
// bracket instead). A bracket without a change of sign leaves the rate as it
// was.
double refinedRate(const double* flows, int count, double rate, double low, double high) {
    double lowValue = ratedValue(flows, count, low).value;
    double highValue = ratedValue(flows, count, high).value;
    // A bound where the value does not come out (the discount factor near
    // -0.995 overflows on long lists) keeps the sign the search gives it.
    if (std::isnan(lowValue)) lowValue = 1.0;
    if (std::isnan(highValue)) highValue = -1.0;
    if (!(lowValue * highValue < 0.0)) return rate;
    const bool fallsWithRate = lowValue > 0.0;
    double best = rate;
    double bestMagnitude = INFINITY;
    for (int steps = 0; steps < kMaxRefineSteps; ++steps) {
        const RatedValue at = ratedValue(flows, count, rate);
        if (std::isnan(at.value)) break;
        if (std::fabs(at.value) < bestMagnitude) {
            best = rate;
            bestMagnitude = std::fabs(at.value);
        }
        if (at.value == 0.0) break;
        if ((at.value > 0.0) == fallsWithRate)
            low = rate;
        else
            high = rate;
        double next = rate - at.value / at.slope;
        if (!(next > low && next < high)) next = low + (high - low) * 0.5;
        if (next == rate || next == low || next == high) break;
        const double step = next - rate;
        rate = next;
        if (std::fabs(step) <= kRefinedStep * std::fabs(rate)) {
            const double last = ratedValue(flows, count, rate).value;
            if (std::fabs(last) <= bestMagnitude) best = rate;
            break;
        }
    }
    return best;
}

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
            return refinedRate(flows, count, mid, low, high);
        }
        if (steps > kMaxSteps) break;
        if (std::fabs(pv) <= kTolerance) return refinedRate(flows, count, mid, low, high);
    }
    error = kGeneralError;
    return 0.0;
}

}  // namespace vorn
