#include "formula/RoundDecimal.h"

#include "engine/DisplayDigits.h"
#include "engine/Rounding.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vorn {

namespace {

// A double has at most 17 significant digits and exponents from -324 to
// 308, so no whole count of places beyond this changes a value differently.
constexpr double kPlacesLimit = 400.0;

double scaledRound(double value, double places) {
    const double scale = std::pow(10.0, places);
    const double scaled = value * scale;
    if (!std::isfinite(scaled) || scale == 0.0) return value;
    return vornrint(scaled) / scale;
}

}  // namespace

double roundDecimal(double value, double places) {
    if (!std::isfinite(value) || std::isnan(places)) return value;
    if (places != std::trunc(places)) return scaledRound(value, places);
    if (places > kPlacesLimit) return value;
    if (places < -kPlacesLimit) return 0.0;
    if (value == 0.0) return value;

    const ShortestDecimal d = shortestDecimalOf(value);
    const int keep = static_cast<int>(places);
    // How many significant digits stay: those whose power of ten is at
    // least 10^-places.
    const long long kept = static_cast<long long>(d.exponent) + keep + 1;
    const long long available = static_cast<long long>(d.digits.size());
    if (kept >= available) return value;
    if (kept < 0) return std::copysign(0.0, value);

    std::string digits = d.digits.substr(0, static_cast<std::size_t>(kept));
    int exponent = d.exponent - static_cast<int>(kept) + 1;  // of the last kept digit
    if (d.digits[static_cast<std::size_t>(kept)] >= '5') {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    if (digits.empty()) return std::copysign(0.0, value);

    std::string text = value < 0.0 ? "-" : "";
    text += digits;
    text += 'e';
    text += std::to_string(exponent);
    double result = 0.0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), result);
    // Rounding up the largest doubles runs past the range: keep the value.
    if (parsed.ec != std::errc()) return value;
    return result;
}

}  // namespace vorn
