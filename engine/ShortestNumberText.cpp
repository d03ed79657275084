#include "engine/ShortestNumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vorn {

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr int kMostDigits = 15;

enum class Quick { Yes, No, Unsure };

// A plain decimal of at most 15 significant digits, "-" allowed, with a
// whole part that starts with a nonzero digit and that ends in a nonzero
// digit ("7", "-12.5", "1000.25"). Fifteen digits name one double and no
// shorter text names the same one, so these are its shortest digits; and
// written out plainly they are shorter than any exponent form, which is
// what decides between the two. Its digits make an exact integer and the
// power of ten is exact, so their quotient is the double the text reads as.
// Other texts are left to the full comparison.
Quick quickAnswer(const char* text, double x) {
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    if (*p < '1' || *p > '9') return Quick::Unsure;
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = -1;  // none: no point
    for (; *p != '\0'; ++p) {
        if (*p >= '0' && *p <= '9') {
            if (++count > kMostDigits) return Quick::Unsure;
            digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
            if (decimals >= 0) ++decimals;
        } else if (*p == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return Quick::Unsure;
        }
    }
    if (decimals == 0 || p[-1] == '0') return Quick::Unsure;
    double value = static_cast<double>(digits);
    if (decimals > 0) value /= kPowersOfTen[decimals];
    if (negative) value = -value;
    // Another double has another shortest text.
    return value == x ? Quick::Yes : Quick::No;
}

// The same texts the other way: a number of at least 1 in magnitude that
// some of the first powers of ten make whole is written from that whole
// number, when its digits are such a text. Others are left to to_chars.
constexpr int kMostQuickDecimals = 4;

std::size_t quickWrite(char (&buffer)[32], double x) {
    const double magnitude = std::fabs(x);
    if (!(magnitude >= 1.0 && magnitude < kPowersOfTen[kMostDigits])) return 0;
    for (int decimals = 0; decimals <= kMostQuickDecimals; ++decimals) {
        const double scaled = magnitude * kPowersOfTen[decimals];
        if (!(scaled < kPowersOfTen[kMostDigits])) return 0;
        const double whole = std::nearbyint(scaled);
        // The text's own reading, as quickAnswer makes it.
        if (whole / kPowersOfTen[decimals] != magnitude) continue;
        auto digits = static_cast<std::uint64_t>(whole);
        if (digits % 10 == 0) return 0;  // fewer decimals did not do, so an exponent form may be shorter
        char reversed[kMostDigits + 1];
        int count = 0;
        for (; digits != 0; digits /= 10) reversed[count++] = static_cast<char>('0' + digits % 10);
        std::size_t at = 0;
        if (x < 0) buffer[at++] = '-';
        for (int i = count - 1; i >= 0; --i) {
            buffer[at++] = reversed[i];
            if (i == decimals && decimals > 0) buffer[at++] = '.';
        }
        buffer[at] = '\0';
        return at;
    }
    return 0;
}

}  // namespace

std::size_t writeShortestNumber(char (&buffer)[32], double x) {
    if (const std::size_t quick = quickWrite(buffer, x)) return quick;
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer - 1, x);
    *end.ptr = '\0';
    return static_cast<std::size_t>(end.ptr - buffer);
}

bool isShortestNumberText(const char* text, double x) {
    if (text[0] == '0' && text[1] == '\0') return x == 0.0 && !std::signbit(x);
    const Quick quick = quickAnswer(text, x);
    if (quick != Quick::Unsure) return quick == Quick::Yes;
    char shortest[32];
    const std::size_t length = writeShortestNumber(shortest, x);
    return std::strlen(text) == length && std::memcmp(text, shortest, length) == 0;
}

}  // namespace vorn
