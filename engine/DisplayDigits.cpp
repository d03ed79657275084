/*
 * Turns a double into decimal digits by working on text instead of doing arithmetic.
 * shortestDecimalOf splits the scientific form that std::to_chars writes into digits and an
 * exponent; roundedDigitsOf cuts, rounds and pads that digit string, then splits it at the decimal
 * point. Both drop the sign, so a caller that needs it must add it, while shortestTextOf keeps it.
 */
#include "engine/DisplayDigits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace vorn {

ShortestDecimal shortestDecimalOf(double value) {
    // "d.ddde+XX" is at most 24 characters for any double.
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    ShortestDecimal out;
    const char* p = buffer;
    for (; p < result.ptr && *p != 'e'; ++p) {
        if (*p != '.') out.digits.push_back(*p);
    }
    if (p < result.ptr) {
        ++p;  // past 'e'
        int exponent = 0;
        const bool negative = (*p == '-');
        // std::from_chars accepts no plus sign, so the sign is stepped over by hand.
        if (*p == '-' || *p == '+') ++p;
        std::from_chars(p, result.ptr, exponent);
        out.exponent = negative ? -exponent : exponent;
    }
    if (out.digits.empty()) out.digits = "0";
    return out;
}

RoundedDigits roundedDigitsOf(double value, std::size_t places) {
    const ShortestDecimal d = shortestDecimalOf(value);
    RoundedDigits out;
    if (d.digits == "0") {
        out.fraction.assign(places, '0');
        return out;
    }
    // The kept digits stand for the value times 10^places; `kept` is how many
    // of them there are counted from the first significant digit.
    const long long integerCount = static_cast<long long>(d.exponent) + 1;
    // For 0.007 with two places the exponent is -3, so kept is -2 + 2 = 0: no digit stays, but the
    // 7 still rounds the result up to 0.01. When kept is negative the value is below half a unit
    // and becomes zero.
    const long long kept = integerCount + static_cast<long long>(places);
    const long long available = static_cast<long long>(d.digits.size());
    std::string scaled;
    char roundingDigit = '0';
    if (kept > 0) {
        scaled = d.digits.substr(0, static_cast<std::size_t>(std::min(kept, available)));
        if (kept > available) scaled.append(static_cast<std::size_t>(kept - available), '0');
        else if (kept < available) roundingDigit = d.digits[static_cast<std::size_t>(kept)];
    } else if (kept == 0) {
        roundingDigit = d.digits[0];
    }
    if (roundingDigit >= '5') {
        std::size_t i = scaled.size();
        while (i > 0 && scaled[i - 1] == '9') scaled[--i] = '0';
        // The carry ran through every kept digit, or none was kept: 0.996 with two places goes
        // from 99 to 00 to 100, split into 1 and 00.
        if (i == 0) scaled.insert(scaled.begin(), '1');
        else ++scaled[i - 1];
    }
    if (scaled.size() < places) scaled.insert(0, places - scaled.size(), '0');
    const std::size_t integerLength = scaled.size() - places;
    out.integer = scaled.substr(0, integerLength);
    out.fraction = scaled.substr(integerLength);
    const std::size_t firstNonZero = out.integer.find_first_not_of('0');
    out.integer.erase(0, firstNonZero == std::string::npos ? out.integer.size() : firstNonZero);
    return out;
}

std::string shortestTextOf(double value) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace vorn
