#pragma once
// A number held as the unevaluated sum of two doubles, hi + lo with lo below
// half a unit in the last place of hi: about 106 significant bits. Sums and
// products are built from the error-free transformations (the rounding error
// of a double sum or product is itself a double), so a long sum or a
// difference of nearly equal values keeps the digits a double would lose.

#include <cmath>

namespace vorn {

struct DoubleDouble {
    double hi = 0.0;
    double lo = 0.0;

    DoubleDouble() = default;
    DoubleDouble(double value) : hi(value) {}  // a double is one exactly
    DoubleDouble(double high, double low) : hi(high), lo(low) {}

    // The sum a + b as a pair, exactly.
    static DoubleDouble exactSum(double a, double b) {
        const double s = a + b;
        const double bb = s - a;
        return {s, (a - (s - bb)) + (b - bb)};
    }
    // The product a × b as a pair, exactly (barring overflow and underflow).
    static DoubleDouble exactProduct(double a, double b) {
        const double p = a * b;
        return {p, std::fma(a, b, -p)};
    }

    double value() const { return hi + lo; }
};

namespace doubledouble_detail {
// Renormalises when |a| ≥ |b| or a is 0.
inline DoubleDouble quickSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}
}  // namespace doubledouble_detail

inline DoubleDouble operator+(DoubleDouble a, DoubleDouble b) {
    DoubleDouble s = DoubleDouble::exactSum(a.hi, b.hi);
    const DoubleDouble t = DoubleDouble::exactSum(a.lo, b.lo);
    s.lo += t.hi;
    s = doubledouble_detail::quickSum(s.hi, s.lo);
    s.lo += t.lo;
    return doubledouble_detail::quickSum(s.hi, s.lo);
}

inline DoubleDouble operator-(DoubleDouble a) { return {-a.hi, -a.lo}; }
inline DoubleDouble operator-(DoubleDouble a, DoubleDouble b) { return a + (-b); }

inline DoubleDouble operator*(DoubleDouble a, DoubleDouble b) {
    DoubleDouble p = DoubleDouble::exactProduct(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return doubledouble_detail::quickSum(p.hi, p.lo);
}

inline DoubleDouble operator/(DoubleDouble a, DoubleDouble b) {
    const double q1 = a.hi / b.hi;
    const DoubleDouble r = a - b * DoubleDouble(q1);
    const double q2 = r.hi / b.hi;
    const DoubleDouble r2 = r - b * DoubleDouble(q2);
    const double q3 = r2.hi / b.hi;
    return DoubleDouble(doubledouble_detail::quickSum(q1, q2)) + DoubleDouble(q3);
}

inline DoubleDouble& operator+=(DoubleDouble& a, DoubleDouble b) { return a = a + b; }

}  // namespace vorn
