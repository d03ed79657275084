/*
 * Converts a stored value to whichever of the four forms is asked for. Each conversion tests the
 * variant for the other three alternatives first, so its final std::get relies on those tests
 * having returned. Text is trimmed and then parsed; text that holds no number reads as 0 or false
 * instead of raising an error.
 */
#include "platform/foundation/DefaultValue.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace vorn {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Reads the leading number and ignores what follows, so "12abc" gives 12. The plus sign is dropped
// by hand because from_chars does not accept one; no number, or one outside double's range, gives
// 0.
double parseDouble(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0.0;
}

// Casting a NaN or an out-of-range double to int is undefined, so both are settled before the
// cast: 3e9 becomes 2147483647, NaN becomes 0, and -2.75 truncates to -2.
int clampToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

std::string DefaultValue::toString() const {
    if (const auto* s = std::get_if<std::string>(&value_)) return *s;
    if (const auto* i = std::get_if<int>(&value_)) return std::to_string(*i);
    if (const auto* b = std::get_if<bool>(&value_)) return *b ? "YES" : "NO";
    char buf[32];
    // The shortest text that reads back as the same double takes at most 24 characters, so 32
    // suffice; result.ptr marks the end, as to_chars writes no terminator.
    const auto result = std::to_chars(buf, buf + sizeof buf, std::get<double>(value_));
    return std::string(buf, result.ptr);
}

int DefaultValue::toInt() const {
    if (const auto* i = std::get_if<int>(&value_)) return *i;
    if (const auto* b = std::get_if<bool>(&value_)) return *b ? 1 : 0;
    if (const auto* d = std::get_if<double>(&value_)) return clampToInt(*d);
    std::string_view text = trimmed(std::get<std::string>(value_));
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also succeeds on a mere prefix, stopping in "1e3" after the 1, so the end is
    // checked too; the fallback then reads 1000.
    if (result.ec == std::errc() && result.ptr == text.data() + text.size()) return value;
    // "12.7" or an integer out of range: through the double, truncated.
    return clampToInt(parseDouble(text));
}

bool DefaultValue::toBool() const {
    if (const auto* b = std::get_if<bool>(&value_)) return *b;
    if (const auto* i = std::get_if<int>(&value_)) return *i != 0;
    if (const auto* d = std::get_if<double>(&value_)) return *d != 0.0;
    const std::string_view text = trimmed(std::get<std::string>(value_));
    if (equalsIgnoringCase(text, "yes") || equalsIgnoringCase(text, "y") || equalsIgnoringCase(text, "true") ||
        equalsIgnoringCase(text, "t"))
        return true;
    // Other text counts by its number, so "no", "false" and empty text are false and "2" is true.
    return parseDouble(text) != 0.0;
}

double DefaultValue::toDouble() const {
    if (const auto* d = std::get_if<double>(&value_)) return *d;
    if (const auto* i = std::get_if<int>(&value_)) return *i;
    if (const auto* b = std::get_if<bool>(&value_)) return *b ? 1.0 : 0.0;
    return parseDouble(std::get<std::string>(value_));
}

}  // namespace vorn
