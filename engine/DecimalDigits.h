#pragma once
// Collects the digits of a decimal number while a reader scans its text and
// turns them into the nearest double in one correctly rounded conversion.
//
// The readers accept digit runs of any length, so only a bounded number of
// significant digits is kept: beyond them a single sticky digit records
// whether anything nonzero was dropped, which is enough for correct rounding
// (no double needs more than 767 significant digits to be told from its
// neighbours). The exponent saturates instead of overflowing.

#include <cstdint>

namespace vorn {

class DecimalDigits {
public:
    void addIntegerDigit(char digit);
    void addFractionDigit(char digit);
    void addExponentDigit(char digit);
    void setExponentNegative() { exponentNegative_ = true; }
    // Scales the value by a power of ten (a percent sign is -2).
    void shiftExponent(int by) { shift_ += by; }

    // Whether any mantissa digit (zero or not) was added.
    bool hasDigits() const { return anyDigit_; }

    // The nearest double to the collected number, with the sign given; values
    // too large become infinity and values too small zero. Zero is never
    // negative.
    double value(bool negative) const;

private:
    static constexpr int kMaxSignificant = 800;
    static constexpr std::int64_t kExponentCap = 100000000;

    char significant_[kMaxSignificant];
    int count_ = 0;
    bool sticky_ = false;
    bool anyDigit_ = false;
    // Power of ten that applies to the kept digits read as a whole number.
    std::int64_t pointExponent_ = 0;
    std::int64_t exponent_ = 0;
    bool exponentNegative_ = false;
    int shift_ = 0;
};

}  // namespace vorn
