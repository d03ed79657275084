#include "formula/DecliningBalance.h"

#include <cmath>

namespace vorn {

namespace {

// Periods followed one by one before the rest is taken in one step.
constexpr double kStepLimit = 10000.0;

}  // namespace

double decliningBalance(double cost, double salvage, double life, double periods, double factor) {
    const double limit = cost - salvage;
    const double rate = factor / life;
    double total = 0.0;
    double d = 0.0;
    double done = 0.0;
    for (; done < periods && done < kStepLimit && total < limit; done += 1.0) {
        d = (cost - total) * factor / life;
        const double next = total + d;
        // A write-off too small to change the total changes nothing in any
        // later period either.
        if (next == total) return d;
        total = next;
    }
    if (done < periods && total < limit) {
        // The book value b shrinks (or, for a negative factor, grows) by q
        // each period: after j more periods it is b q^j, and the loop would
        // stop after the first period whose book value is at most salvage.
        // q^j is taken as exp(j log1p(-rate)): q itself would keep few
        // digits of a small rate.
        const double b = cost - total;
        const double logQ = std::log1p(-rate);
        auto shrunk = [&](double j) { return b * std::exp(j * logQ); };
        const double left = periods - done;
        double crossing = INFINITY;  // further periods until the line is crossed
        if (rate > 0.0 && rate < 1.0 && salvage > 0.0) {
            crossing = std::ceil(std::log(salvage / b) / logQ);
            if (crossing < 1.0) crossing = 1.0;
        }
        if (crossing > left) return shrunk(left - 1.0) * rate;
        const double before = shrunk(crossing - 1.0);  // book value before the crossing period
        if (crossing < left) return 0.0;
        return before - salvage;
    }
    if (total <= limit) return d;
    // Fully written off before the last period: nothing is left for it.
    if (done < periods) return 0.0;
    // The last period takes only what was left to write off.
    return limit - (total - d);
}

}  // namespace vorn
