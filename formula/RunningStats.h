#pragma once
// The running figures of the aggregate functions over a list of numbers, kept
// in one pass without storing the numbers: count, sum, product, least and
// greatest, and the spread about the mean by Welford's update, which stays
// exact for many equal values (the textbook "mean of squares minus square of
// the mean" turns large equal values into a negative or noisy variance).

#include <cmath>
#include <limits>

namespace vorn {

struct RunningStats {
    long long count = 0;
    double sum = 0.0;
    double product = 1.0;
    double minimum = std::numeric_limits<double>::infinity();
    double maximum = std::numeric_limits<double>::infinity();  // infinity: unset
    double mean = 0.0;
    double squaredDeviations = 0.0;
    // Whether the spread is wanted: its update costs a division per number.
    bool keepSpread = true;

    void add(double x) {
        ++count;
        sum += x;
        product *= x;
        if (count == 1 || x < minimum) minimum = x;
        if (count == 1 || x > maximum) maximum = x;
        if (!keepSpread) return;
        const double delta = x - mean;
        mean += delta / static_cast<double>(count);
        squaredDeviations += delta * (x - mean);
    }

    double average() const { return count ? sum / static_cast<double>(count) : 0.0; }
    double least() const { return count ? minimum : 0.0; }
    double greatest() const { return count ? maximum : 0.0; }
    // The population variance; never negative.
    double variance() const {
        if (!count) return 0.0;
        const double v = squaredDeviations / static_cast<double>(count);
        return v > 0.0 ? v : 0.0;
    }
    double deviation() const { return std::sqrt(variance()); }
};

}  // namespace vorn
