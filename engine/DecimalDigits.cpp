/*
 * Gathers a number digit by digit and converts it at the end. The add methods keep one invariant:
 * the number is the kept digits, read as a whole number, times ten to pointExponent_, with sticky_
 * telling whether a nonzero digit was dropped. value then adds the typed exponent and the shift,
 * and either does one exact operation or writes a short text for std::from_chars.
 */
#include "engine/DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace vorn {

void DecimalDigits::addIntegerDigit(char digit) {
    anyDigit_ = true;
    // Leading zeros take no room in significant_ and, before the point, do not change the scale.
    if (count_ == 0 && digit == '0') {
        return;
    }
    if (count_ < kMaxSignificant) {
        significant_[count_++] = digit;
    } else {
        // A dropped integer digit still makes the number ten times larger.
        ++pointExponent_;
        sticky_ = sticky_ || digit != '0';
    }
}

void DecimalDigits::addFractionDigit(char digit) {
    anyDigit_ = true;
    if (count_ == 0 && digit == '0') {
        // In 0.05 the zero after the point brings the exponent to -1 and the 5 brings it to -2,
        // giving 5 times 10^-2.
        --pointExponent_;
        return;
    }
    if (count_ < kMaxSignificant) {
        significant_[count_++] = digit;
        --pointExponent_;
    } else {
        sticky_ = sticky_ || digit != '0';
    }
}

void DecimalDigits::addExponentDigit(char digit) {
    exponent_ = exponent_ * 10 + (digit - '0');
    if (exponent_ > kExponentCap) {
        exponent_ = kExponentCap;
    }
}

double DecimalDigits::value(bool negative) const {
    if (count_ == 0) {
        return 0.0;
    }
    // For 12.5e3 the digits are 125, the point gives -1 and the exponent 3, so exp10 is 2.
    std::int64_t exp10 = pointExponent_ + (exponentNegative_ ? -exponent_ : exponent_) + shift_;
    // Short mantissas with small exponents: both operands are exact doubles,
    // so one multiplication or division rounds correctly.
    if (count_ <= 15 && !sticky_ && exp10 >= -22 && exp10 <= 22) {
        static constexpr double kPowers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        std::int64_t mantissa = 0;
        for (int i = 0; i < count_; ++i) {
            mantissa = mantissa * 10 + (significant_[i] - '0');
        }
        double result = static_cast<double>(mantissa);
        result = exp10 >= 0 ? result * kPowers[exp10] : result / kPowers[-exp10];
        return negative ? -result : result;
    }
    char text[kMaxSignificant + 32];
    int n = 0;
    for (int i = 0; i < count_; ++i) {
        text[n++] = significant_[i];
    }
    // A final 1 stands for all dropped digits, putting the text just above the kept ones so that a
    // tie rounds up. It is one more digit, so the exponent falls by one.
    if (sticky_) {
        text[n++] = '1';
        --exp10;
    }
    // Decimal position of the leading digit: settles overflow and underflow
    // before the exponent has to fit in the text.
    const std::int64_t magnitude = exp10 + n - 1;
    double result;
    if (magnitude > 310) {
        result = std::numeric_limits<double>::infinity();
    } else if (magnitude < -330) {
        return 0.0;
    } else {
        text[n++] = 'e';
        auto written = std::to_chars(text + n, text + sizeof text, exp10);
        n = static_cast<int>(written.ptr - text);
        auto read = std::from_chars(text, text + n, result);
        // from_chars leaves result unset here and does not tell overflow from underflow; the sign
        // of magnitude does.
        if (read.ec == std::errc::result_out_of_range) {
            if (magnitude < 0) {
                return 0.0;
            }
            result = std::numeric_limits<double>::infinity();
        }
    }
    if (result == 0.0) {
        return 0.0;
    }
    return negative ? -result : result;
}

}  // namespace vorn
