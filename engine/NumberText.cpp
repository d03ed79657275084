/*
 * Turns doubles into display text, with the digits made by std::to_chars so that no locale can
 * change them. formatNumber picks a writer by display code and hands codes it has no case for to
 * formatDate. The fixed, grouped and currency forms all rest on fixedMagnitude, which works on
 * values without a sign; its callers add the "-", the parentheses or the blank. Precision has to
 * pass through limitPrecision before it reaches these helpers, because it indexes a table and
 * bounds the sizes of local buffers.
 */
#include "engine/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/Rounding.h"
#include "platform/foundation/CalendarDate.h"

namespace vorn {

namespace {

constexpr int kMaxPrecision = 99;
constexpr int kMaxBar = 500;

int limitPrecision(int precision) { return std::clamp(precision, 0, kMaxPrecision); }

// 10^p as the double nearest it, for every precision.
double powerOfTen(int p) {
    // Built once, on the first call. Each power is parsed from text such as "1e23" because
    // repeated multiplication by 10 would gather rounding errors. The index p is not checked, so
    // it must already lie in 0 to kMaxPrecision.
    static const std::array<double, kMaxPrecision + 1> table = [] {
        std::array<double, kMaxPrecision + 1> powers{};
        for (int i = 0; i <= kMaxPrecision; ++i) {
            char text[8] = {'1', 'e'};
            const auto end = std::to_chars(text + 2, text + sizeof text, i).ptr;
            std::from_chars(text, end, powers[static_cast<std::size_t>(i)]);
        }
        return powers;
    }();
    return table[static_cast<std::size_t>(p)];
}

// The fixed-point text of a magnitude (no sign): its digits scaled by
// 10^precision, rounded, with the point before the last precision digits.
std::string fixedMagnitude(double magnitude, int precision) {
    if (std::isnan(magnitude)) {
        return "NaN";
    }
    // An infinite magnitude, or a product that overflows, becomes infinity here and is caught by
    // the next test.
    const double product = magnitude * powerOfTen(precision);
    // The double nearest 1e100 lies above 10^100: from it on the digits would
    // pass 100.
    if (product >= 1e100) {
        return "Infinity";
    }
    char digits[256];
    if (product >= 9007199254740992.0) {
        // The product has no fraction left to round, only its own rounding
        // error: the digits of the magnitude itself are the right ones (1
        // with 40 decimals is 1.000..., not 0.999...).
        const auto end =
            std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::fixed, precision).ptr;
        std::string text(digits, end);
        // The point is not a digit. 10 with 99 decimals would need 2 + 99 = 101 digits, so it
        // cannot be written.
        const std::size_t digitCount = text.size() - (precision > 0 ? 1 : 0);
        return digitCount > 100 ? std::string("Infinity") : text;
    }
    // The small addition lifts products that binary error left just short of a half: 1.005 with 2
    // decimals gives 100.49999999999999, which then passes 100.5. From 16384 up, doubles lie too
    // far apart for the addition to change anything.
    const double rounded = vornrint(product + 1.5e-12);
    const auto end = std::to_chars(digits, digits + sizeof digits, rounded, std::chars_format::fixed, 0).ptr;
    std::string text(digits, end);
    // At least one digit must stand before the point. 0.05 with 2 decimals has the digits "5",
    // padded to "005" and then written as "0.05".
    if (static_cast<int>(text.size()) < precision + 1) {
        text.insert(0, static_cast<std::size_t>(precision + 1) - text.size(), '0');
    }
    if (precision > 0) {
        text.insert(text.size() - static_cast<std::size_t>(precision), 1, '.');
    }
    return text;
}

std::string groupedMagnitude(double magnitude, int precision) {
    std::string text = fixedMagnitude(magnitude, precision);
    // "NaN" and "Infinity" start with a letter and must not receive commas.
    if (text.empty() || text[0] < '0' || text[0] > '9') {
        return text;
    }
    std::size_t wholeDigits = text.find('.');
    if (wholeDigits == std::string::npos) {
        wholeDigits = text.size();
    }
    // Working from right to left keeps the positions still to be visited valid after each
    // insertion. "1234567.89" gets a comma at 4, then at 1; stopping at 3 keeps "123" from
    // becoming ",123".
    for (std::size_t at = wholeDigits; at > 3; at -= 3) {
        text.insert(at - 3, 1, ',');
    }
    return text;
}

void appendChars(std::string& out, double value, std::chars_format format, int precision) {
    // The longest text is a fixed one: a sign, 309 whole digits, the point and 99 decimals, 410
    // characters in all.
    char text[512];
    const auto end = std::to_chars(text, text + sizeof text, value, format, precision).ptr;
    out.append(text, end);
}

const char* dateFormatOfCode(int code) {
    switch (code) {
        case 15: return "%d-%b-%Y";
        case 16: return "%d-%b";
        case 17: return "%b %Y";
        case 22: return "%m/%d/%Y %H:%M";
        case 24: return "%m/%d";
        case 33: return "%m/%d/%Y %H:%M:%S";
        case 34: return "%H:%M:%S";
        case 35: return "%H:%M";
        case 36: return "%m/%d/%Y";
        default: return nullptr;
    }
}

}  // namespace

std::string Tbftoa(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    if (value == 0.0) {
        return "0";
    }
    // The shortest digits that read back to the value, as d.ddde±x.
    char scientific[40];
    const auto end = std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific).ptr;
    std::string_view text(scientific, static_cast<std::size_t>(end - scientific));
    const std::size_t e = text.find('e');
    int exponent = 0;
    const std::string_view exponentText = text.substr(e + 1);
    // from_chars accepts a leading "-" but not a "+", so the plus sign is stepped over.
    std::from_chars(exponentText.data() + (exponentText[0] == '+' ? 1 : 0), exponentText.data() + exponentText.size(),
                    exponent);
    if (exponent < -20 || exponent > 20) {
        return std::string(text);
    }

    std::string out;
    std::string_view mantissa = text.substr(0, e);
    if (mantissa[0] == '-') {
        out += '-';
        mantissa.remove_prefix(1);
    }
    // Gathers the significant digits without the point; a mantissa of one digit has no point to
    // skip. -12.5 arrives as "-1.25e+01" and leaves "125" with exponent 1.
    std::string digits(1, mantissa[0]);
    if (mantissa.size() > 2) {
        digits.append(mantissa.substr(2));
    }
    // The exponent plus one is the count of whole digits: "125" with exponent 1 splits into
    // "12.5", while "15" with exponent 3 is filled up to "1500".
    if (exponent >= 0) {
        const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits;
            out.append(whole - digits.size(), '0');
        } else {
            out.append(digits, 0, whole);
            out += '.';
            out.append(digits, whole);
        }
    } else {
        // The first significant digit stands at decimal place -exponent, so one zero fewer goes
        // before it: 0.00125 has exponent -3 and gets two.
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

std::string doubleToFixed(double value, int precision) {
    precision = limitPrecision(precision);
    std::string out;
    // A NaN fails this comparison, so it is written without a sign.
    if (value < -1e-16) {
        out += '-';
    }
    out += fixedMagnitude(std::fabs(value), precision);
    return out;
}

std::string doubleToCommaStr(double value, int precision) {
    precision = limitPrecision(precision);
    // -1234.5 with 2 decimals gives "(1,234.50)" and 1234.5 gives "1,234.50 ", the blank standing
    // where the parenthesis would close.
    if (value < 0) {
        return "(" + groupedMagnitude(-value, precision) + ")";
    }
    return groupedMagnitude(value, precision) + " ";
}

void doubleToDollarStr(double value, int precision, std::string& buffer) { buffer += doubleToCommaStr(value, precision); }

void formatNumber(std::string& buffer, double value, int precision, int code) {
    precision = limitPrecision(precision);
    // Several cases append, and formatDate leaves the buffer alone for a code it does not know, so
    // old text would survive without this.
    buffer.clear();
    switch (code) {
        case 0: appendChars(buffer, value, std::chars_format::general, 6); return;
        case 2: buffer = doubleToFixed(value, precision); return;
        case 3: buffer = doubleToCommaStr(value, precision); return;
        case 9: {
            const double percent = value * 100.0;
            // Without this case a value such as -0.004, which is -0.4 percent, would be written as
            // "-0%".
            if (precision == 0 && percent > -0.5 && percent < 0.5) {
                buffer = "0%";
                return;
            }
            appendChars(buffer, percent, std::chars_format::fixed, precision);
            buffer += '%';
            return;
        }
        case 11: appendChars(buffer, value, std::chars_format::scientific, precision); return;
        case 31: doubleToDollarStr(value, precision, buffer); return;
        case 37: {
            const double magnitude = std::fabs(value);
            if (std::isnan(magnitude)) {
                return;
            }
            // The limit is tested before the cast, since converting a double too large for int is
            // undefined. The fraction is dropped: 3.7 draws three characters, and anything between
            // -1 and 1 draws none.
            const int length = magnitude >= kMaxBar ? kMaxBar : static_cast<int>(magnitude);
            buffer.assign(static_cast<std::size_t>(length), value < 0 ? '-' : '+');
            return;
        }
        default: formatDate(buffer, value, code); return;
    }
}

bool formatDate(std::string& buffer, double serial, int code) {
    const char* format = dateFormatOfCode(code);
    if (format == nullptr) {
        return false;
    }
    buffer = CalendarDate(serial).format(format);
    return true;
}

}  // namespace vorn
