#pragma once
// The spread of a list of numbers about their mean, taken one number at a
// time without storing them: the population variance and its square root,
// for VAR and STDEV and the database forms DVAR and DSTDEV.
//
// Each number is taken as its distance from the first one (so equal values,
// however large, give exactly 0), and the sums of those distances and of
// their squares are kept in double-double form, so the final difference
// "mean of squares minus square of the mean" loses no digits a double would
// keep: VAR(2,4,4,4,5,5,7,9) is exactly 4.

#include "engine/DoubleDouble.h"

namespace vorn {

class Spread {
public:
    void add(double x);

    long long count() const { return count_; }
    // The population variance, 0 when nothing was added; never negative.
    double variance() const;
    double deviation() const;

private:
    long long count_ = 0;
    double origin_ = 0.0;
    DoubleDouble sum_;
    DoubleDouble squares_;
};

}  // namespace vorn
