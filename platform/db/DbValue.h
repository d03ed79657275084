#pragma once
// One value of a fetched row: nothing (NULL), a number (booleans as 1 and
// 0), text (UTF-8; bytes that are not UTF-8 replaced), a date as seconds
// since the first instant of 1 January 2001 UTC, or binary data.

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// The longest value a fetch hands out, in bytes: the engine's limit on a
// text. A longer one fails the fetch (DbError kSqlError), so a statement
// cannot make the program hold a value no cell may take.
inline constexpr std::size_t kMaxDbValueBytes = 1000000;

// The reason a fetch gives for a value longer than kMaxDbValueBytes.
std::string valueTooLongReason(std::size_t bytes);

struct DbValue {
    enum class Kind { Null, Number, String, Date, Data };
    Kind kind = Kind::Null;
    double number = 0;  // Number and Date
    std::string text;   // String (UTF-8) and Data (the bytes)

    static DbValue null() { return {}; }
    static DbValue ofNumber(double n) { return {Kind::Number, n, {}}; }
    // Bytes that are not UTF-8 are replaced by U+FFFD.
    static DbValue ofText(std::string_view bytes);
    static DbValue ofDate(double secondsSince2001) { return {Kind::Date, secondsSince2001, {}}; }
    static DbValue ofData(std::string bytes) { return {Kind::Data, 0, std::move(bytes)}; }

    // Becomes the text, reusing this value's storage.
    void setText(std::string_view bytes);

    bool isNull() const { return kind == Kind::Null; }
    friend bool operator==(const DbValue&, const DbValue&) = default;
};

// Seconds from 1 January 2001 00:00 UTC to the instant an ISO 8601 text
// names: a date "YYYY-MM-DD", optionally followed by "T" or a space and
// "hh:mm", ":ss" and a fraction, and a zone "Z", "+hh", "+hhmm" or "+hh:mm"
// (none means UTC). Nothing for any other text.
std::optional<double> secondsSince2001FromIso8601(std::string_view text);

// Column types that hold dates: DATE, DATETIME and TIMESTAMP (any case, a
// zone suffix allowed: "TIMESTAMP WITH TIME ZONE").
bool isDateTypeName(std::string_view declaredType);
bool isBooleanTypeName(std::string_view declaredType);

}  // namespace vorn
