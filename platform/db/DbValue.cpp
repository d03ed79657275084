/*
 * Builds text values that are always valid UTF-8 and turns ISO 8601 texts into seconds since 2001.
 * The date parser walks a Cursor over the text, gives up at the first part that does not fit, and
 * then counts days from 1970 before shifting to the 2001 epoch. The type name tests ignore case.
 */
#include "platform/db/DbValue.h"

#include "platform/foundation/Utf8.h"

#include <cctype>
#include <cstdint>

namespace vorn {

std::string valueTooLongReason(std::size_t bytes) {
    return "a value of " + std::to_string(bytes) + " bytes is longer than the " + std::to_string(kMaxDbValueBytes) +
           " bytes a cell can hold";
}

namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as months 10 and 11 of the previous year, which puts the leap day
    // at the year's end.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 2001-01-01 the year becomes 2000, era 5, yoe 0, doy and doe 306, so the result is 730485
    // + 306 - 719468 = 11323 days.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// 11323 days of 86400 seconds, the distance between the two epochs.
constexpr double kUnixSecondsAt2001 = 978307200.0;

struct Cursor {
    std::string_view s;
    std::size_t i = 0;
    // Wants exactly count digits. A failure may leave some of them consumed, so callers give up
    // rather than try another form.
    bool digits(int count, int& out) {
        out = 0;
        for (int k = 0; k < count; ++k) {
            if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
            out = out * 10 + (s[i++] - '0');
        }
        return true;
    }
    // Moves on only when the character matches, so callers can test alternatives one after the
    // other.
    bool take(char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    bool atEnd() const { return i == s.size(); }
};

std::string upper(std::string_view text) {
    std::string out;
    for (char c : text) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

DbValue DbValue::ofText(std::string_view bytes) {
    return {Kind::String, 0, utf8IsValid(bytes) ? std::string(bytes) : utf8Repaired(bytes)};
}

void DbValue::setText(std::string_view bytes) {
    kind = Kind::String;
    number = 0;
    // Assigning in place lets a value reused from row to row keep its buffer; only invalid bytes
    // cost a new string.
    if (utf8IsValid(bytes))
        text.assign(bytes);
    else
        text = utf8Repaired(bytes);
}

std::optional<double> secondsSince2001FromIso8601(std::string_view text) {
    Cursor c{text};
    int year, month, day, hour = 0, minute = 0, second = 0;
    if (!c.digits(4, year) || !c.take('-') || !c.digits(2, month) || !c.take('-') || !c.digits(2, day))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    double fraction = 0;
    int offsetSeconds = 0;
    if (!c.atEnd()) {
        if (!c.take('T') && !c.take(' ')) return std::nullopt;
        if (!c.digits(2, hour) || !c.take(':') || !c.digits(2, minute)) return std::nullopt;
        if (c.take(':')) {
            if (!c.digits(2, second)) return std::nullopt;
            if (c.take('.')) {
                double scale = 0.1;
                bool any = false;
                while (c.i < text.size() && std::isdigit(static_cast<unsigned char>(text[c.i]))) {
                    // Each digit weighs a tenth of the one before: ".25" adds 2 * 0.1 and 5 *
                    // 0.01.
                    fraction += (text[c.i++] - '0') * scale;
                    scale /= 10;
                    any = true;
                }
                if (!any) return std::nullopt;
            }
        }
        // Second 60 admits a leap second, which lands on the same instant as the next minute's
        // start.
        if (hour > 23 || minute > 59 || second > 60) return std::nullopt;
        if (!c.atEnd() && !c.take('Z')) {
            // The sign is read before take moves past it.
            const bool minus = text[c.i] == '-';
            if (!c.take('+') && !c.take('-')) return std::nullopt;
            int oh = 0, om = 0;
            if (!c.digits(2, oh)) return std::nullopt;
            c.take(':');
            if (!c.atEnd() && !c.digits(2, om)) return std::nullopt;
            offsetSeconds = (minus ? -1 : 1) * (oh * 3600 + om * 60);
        }
        if (!c.atEnd()) return std::nullopt;
    }
    // The offset is subtracted to reach UTC: "2001-01-01 02:00+02:00" adds 7200 seconds for the
    // hour, takes 7200 off for the zone and yields 0.
    const double unixSeconds =
        static_cast<double>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day))) * 86400.0 +
        hour * 3600.0 + minute * 60.0 + second + fraction - offsetSeconds;
    return unixSeconds - kUnixSecondsAt2001;
}

bool isDateTypeName(std::string_view declaredType) {
    const std::string t = upper(declaredType);
    // The prefix match lets suffixes such as "(6)" through, while DATE must be the whole name.
    return t == "DATE" || t.rfind("DATETIME", 0) == 0 || t.rfind("TIMESTAMP", 0) == 0;
}

bool isBooleanTypeName(std::string_view declaredType) {
    const std::string t = upper(declaredType);
    return t == "BOOLEAN" || t == "BOOL";
}

}  // namespace vorn
