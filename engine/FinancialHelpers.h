#pragma once

namespace vorn {

// Numeric helpers of the financial and date functions.

// 0 for 0, -1 or 1 by the sign otherwise (infinities included); NaN for NaN.
double sgn(double x);

// Stores in whole the part of x before the point, truncated toward zero and
// with x's sign.
void ModF(double x, double& whole);

// The sum over i of flows[i] / (1 + rate)^i; the first flow is not discounted.
double presentValue(const double* flows, int count, double rate);

// The internal rate of return of the flows: the rate in (-0.995, 1000) at
// which their present value is within 0.0001 of 0, found by bisection, then
// refined by Newton's steps to the double nearest the root (the bisection
// alone gives six to nine correct digits). The guess does not steer the
// search. error is set to 0, or to 11 with a result of 0 when 500 halvings
// do not get there or the present value is not a number.
double processIrrData(const double* flows, int count, double guess, int& error);

}  // namespace vorn
