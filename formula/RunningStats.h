#pragma once
// The running figures of the aggregate functions over a list of numbers, kept
// in one pass without storing the numbers: count, sum, product, least and
// greatest, and the spread about the mean (formula/Spread.h).

#include "formula/Spread.h"

#include <limits>

namespace vorn {

struct RunningStats {
    long long count = 0;
    double sum = 0.0;
    double product = 1.0;
    double minimum = std::numeric_limits<double>::infinity();
    double maximum = std::numeric_limits<double>::infinity();  // infinity: unset
    Spread spread;
    // Whether the spread is wanted: its update costs a few dozen operations
    // per number.
    bool keepSpread = true;

    void add(double x) {
        ++count;
        sum += x;
        product *= x;
        if (count == 1 || x < minimum) minimum = x;
        if (count == 1 || x > maximum) maximum = x;
        if (keepSpread) spread.add(x);
    }

    double average() const { return count ? sum / static_cast<double>(count) : 0.0; }
    double least() const { return count ? minimum : 0.0; }
    double greatest() const { return count ? maximum : 0.0; }
    double variance() const { return spread.variance(); }
    double deviation() const { return spread.deviation(); }
};

}  // namespace vorn
