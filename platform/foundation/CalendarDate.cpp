/*
 * Converts between serials, which count seconds from the start of 2001 in GMT, and calendar fields
 * or text in local time. Text is read field by field into a reader's state, checked as a date, and
 * then takes the same route as plain fields: month overflow is carried into the year, the days are
 * counted, and the C library turns the wall-clock reading into an instant. The way back clamps the
 * serial to whole Unix seconds, asks the C library for local fields and formats those. Calendar
 * arithmetic goes through both directions, so it keeps the local time of day where plain seconds
 * would not.
 */
#include "platform/foundation/CalendarDate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>

namespace vorn {

namespace {

using i64 = std::int64_t;

// The instants the C library is asked about: 1 January of year 1 to the end
// of year 9999, in Unix seconds.
constexpr i64 kMinUnix = -62135596800LL;
constexpr i64 kMaxUnix = 253402300799LL;
// 1 January 2001, 00:00:00 GMT, which is 11323 days of 86400 seconds after the Unix epoch; it is
// where serial 0 lies.
constexpr i64 kReferenceUnix = 978307200LL;

constexpr std::string_view kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
// Sunday comes first so that tm_wday, which counts from Sunday as 0, indexes the table directly.
constexpr std::string_view kWeekdayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};

// Plain division rounds toward zero, which would put instants before 1970 on the wrong day. Here
// -1 / 86400 gives day -1, and floorMod gives second 86399 of it.
i64 floorDiv(i64 a, i64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
i64 floorMod(i64 a, i64 b) { return a - floorDiv(a, b) * b; }

// Days since 1 January 1970 of a date of the proleptic Gregorian calendar.
i64 daysFromCivil(i64 year, int month, int day) {
    // Years are counted from March, so a leap day falls at the end of its year and shifts no later
    // month. January and February therefore belong to the year before.
    year -= month <= 2;
    const i64 era = floorDiv(year, 400);
    const i64 yearOfEra = year - era * 400;
    // The fraction yields the days before a month counted from March as 0: January is 10, and (153
    // * 10 + 2) / 5 = 306.
    const i64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const i64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era is 400 years, or 146097 days. 1 January 1970 is in era 4, year 369, day 306: 584388 +
    // 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(i64 days, i64& year, int& month, int& day) {
    days += 719468;
    const i64 era = floorDiv(days, 146097);
    const i64 dayOfEra = days - era * 146097;
    // The terms take out the leap days before dividing by 365. On the last day of an era, 146096 -
    // 100 + 4 - 1 = 145999 gives year 399; without the last term it would give 400, a year too
    // far.
    const i64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const i64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const i64 mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the year before, so they get their year back here.
    year = yearOfEra + era * 400 + (month <= 2);
}

bool isLeapYear(i64 year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(i64 year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Whole Unix seconds of a serial, clamped into the range above.
i64 unixSecondsOf(double serial) {
    // NaN passes both comparisons below and has no defined conversion to an integer, so it is
    // settled first, as serial 0.
    if (std::isnan(serial)) {
        return kReferenceUnix;
    }
    const double unixSeconds = std::floor(serial) + static_cast<double>(kReferenceUnix);
    // The limits are compared as doubles, before the cast, because casting an infinity or a huge
    // value to an integer is undefined. Infinities end at the limits.
    if (unixSeconds <= static_cast<double>(kMinUnix)) {
        return kMinUnix;
    }
    if (unixSeconds >= static_cast<double>(kMaxUnix)) {
        return kMaxUnix;
    }
    return static_cast<i64>(unixSeconds);
}

double serialOfUnix(i64 unixSeconds) { return static_cast<double>(unixSeconds - kReferenceUnix); }

// The local time of a wall-clock reading given as seconds since 1970-01-01
// 00:00:00 of the local calendar; fields already normalised.
i64 unixOfLocalWall(i64 wall) {
    // Keeps the year between 1 and 9999, so that it fits tm_year however far the fields ran.
    wall = std::clamp(wall, kMinUnix, kMaxUnix);
    i64 year;
    int month;
    int day;
    civilFromDays(floorDiv(wall, 86400), year, month, day);
    const i64 secondOfDay = floorMod(wall, 86400);
    std::tm tm{};
    tm.tm_year = static_cast<int>(year - 1900);
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = static_cast<int>(secondOfDay / 3600);
    tm.tm_min = static_cast<int>(secondOfDay / 60 % 60);
    tm.tm_sec = static_cast<int>(secondOfDay % 60);
    // A negative value leaves it to mktime to find out whether summer time applies at this
    // reading.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    return static_cast<i64>(t);
}

CalendarDate dateOfFields(i64 year, i64 month, i64 day, i64 hour, i64 minute, i64 second) {
    // Every field arrives as an int, so none of these sums can overflow.
    const i64 months = year * 12 + (month - 1);
    // Months are counted from year 0, so any month number carries into the year: month 14 of 2023
    // becomes February 2024, and month 0 of 2024 becomes December 2023.
    const i64 y = floorDiv(months, 12);
    const int m = static_cast<int>(floorMod(months, 12)) + 1;
    // Years far beyond the clamped range need no exact day count.
    const i64 clampedYear = std::clamp<i64>(y, -100000, 100000);
    // The day is added to the first of the month, so one past the month's end runs on: 31 February
    // 2023 becomes 3 March.
    const i64 days = daysFromCivil(clampedYear, m, 1) + (day - 1);
    const i64 wall = days * 86400 + hour * 3600 + minute * 60 + second;
    return CalendarDate(serialOfUnix(unixOfLocalWall(wall)));
}

void appendNumber(std::string& out, i64 value, int width, char pad) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    if (negative) {
        out += '-';
    }
    // The sign stands before the padding and does not count toward the width: -5 at width 2 gives
    // -05. Longer numbers are not cut.
    for (int i = static_cast<int>(digits.size()); i < width; ++i) {
        out += pad;
    }
    out += digits;
}

int hourOf12(int hour) { return hour % 12 == 0 ? 12 : hour % 12; }

void formatInto(std::string& out, const CalendarFields& f, std::string_view format) {
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A percent sign that ends the format has no directive to read, so it is copied as it is.
        if (c != '%' || i + 1 == format.size()) {
            out += c;
            continue;
        }
        const char d = format[++i];
        switch (d) {
            case 'd': appendNumber(out, f.day, 2, '0'); break;
            case 'e': appendNumber(out, f.day, 2, ' '); break;
            case 'm': appendNumber(out, f.month, 2, '0'); break;
            case 'j': appendNumber(out, f.dayOfYear, 3, '0'); break;
            case 'y': appendNumber(out, floorMod(f.year, 100), 2, '0'); break;
            case 'Y': appendNumber(out, f.year, 4, '0'); break;
            case 'b': out += kMonthNames[f.month - 1].substr(0, 3); break;
            case 'B': out += kMonthNames[f.month - 1]; break;
            case 'a': out += kWeekdayNames[f.weekday].substr(0, 3); break;
            case 'A': out += kWeekdayNames[f.weekday]; break;
            case 'H': appendNumber(out, f.hour, 2, '0'); break;
            case 'I':
            case 'h': appendNumber(out, hourOf12(f.hour), 2, '0'); break;
            case 'M': appendNumber(out, f.minute, 2, '0'); break;
            case 'S': appendNumber(out, f.second, 2, '0'); break;
            case 'p': out += f.hour < 12 ? "AM" : "PM"; break;
            // The composite directives expand through the same function; their formats hold
            // neither X nor x, so the recursion ends one level down.
            case 'X': formatInto(out, f, "%H:%M:%S"); break;
            case 'x': formatInto(out, f, "%m/%d/%y"); break;
            case '%': out += '%'; break;
            default:
                // Unknown directives stay in the output as written, whereas the reader refuses
                // them.
                out += '%';
                out += d;
                break;
        }
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Reads the fields of a date text against a format.
class DateTextReader {
public:
    explicit DateTextReader(std::string_view text) : text_(text) {}

    bool read(std::string_view format) {
        for (std::size_t i = 0; i < format.size(); ++i) {
            const char c = format[i];
            if (isSpace(c)) {
                // White space in the format matches any run of it in the text, including none.
                while (pos_ < text_.size() && isSpace(text_[pos_])) {
                    ++pos_;
                }
            } else if (c != '%') {
                if (pos_ >= text_.size() || text_[pos_] != c) {
                    return false;
                }
                ++pos_;
            } else if (i + 1 == format.size() || !directive(format[++i])) {
                return false;
            }
        }
        return true;
    }

    // Kept apart from read, which also runs for a composite directive in the middle of a text and
    // must not demand the end there.
    bool atEnd() const { return pos_ == text_.size(); }

    std::optional<CalendarDate> date() const {
        int month = month_;
        int day = day_;
        // A day of the year counts when neither month nor day was read; otherwise those win.
        if (dayOfYear_ > 0 && month_ == 0 && day_ == 0) {
            const int daysInYear = isLeapYear(year_) ? 366 : 365;
            // number lets 366 through for any year. Refusing it here in a common year also keeps
            // the loop below from running past December.
            if (dayOfYear_ > daysInYear) {
                return std::nullopt;
            }
            month = 1;
            day = dayOfYear_;
            // Takes off whole months: day 60 of 2001 leaves 29 after January and 1 after February,
            // so 1 March.
            while (day > daysInMonth(year_, month)) {
                day -= daysInMonth(year_, month);
                ++month;
            }
        }
        if (month == 0) {
            month = 1;
        }
        if (day == 0) {
            day = 1;
        }
        // The day was checked against 31 alone. Without this, 31 April would roll over to 1 May in
        // fromFields instead of being refused.
        if (day > daysInMonth(year_, month)) {
            return std::nullopt;
        }
        int hour = hour_;
        if (twelveHour_ && amPm_ != 0) {
            // The remainder turns 12 into 0 before the afternoon is added: 12 AM is 0, 12 PM is 12
            // and 3 PM is 15.
            hour = hour % 12 + (amPm_ == 2 ? 12 : 0);
        }
        return CalendarDate::fromFields(year_, month, day, hour, minute_, second_);
    }

private:
    bool number(int minDigits, int maxDigits, int low, int high, int& out) {
        int value = 0;
        int digits = 0;
        // Stopping at maxDigits lets fields stand without separators: 20240105 read as %Y%m%d
        // splits into 2024, 01 and 05. At most four digits are asked for, so value cannot
        // overflow.
        while (digits < maxDigits && pos_ < text_.size() && isDigit(text_[pos_])) {
            value = value * 10 + (text_[pos_++] - '0');
            ++digits;
        }
        if (digits < minDigits || value < low || value > high) {
            return false;
        }
        out = value;
        return true;
    }

    // Index of the name that the text continues with, full names tried before
    // their three-letter abbreviations; -1 when none.
    template <std::size_t N>
    int name(const std::string_view (&names)[N]) {
        // Were abbreviations tried first, March would match as Mar and leave "ch" unread.
        for (int abbreviated = 0; abbreviated < 2; ++abbreviated) {
            for (std::size_t k = 0; k < N; ++k) {
                const std::string_view full = names[k];
                const std::string_view wanted = abbreviated ? full.substr(0, 3) : full;
                if (matchesFolded(wanted)) {
                    pos_ += wanted.size();
                    return static_cast<int>(k);
                }
            }
        }
        return -1;
    }

    bool matchesFolded(std::string_view wanted) const {
        // pos_ moves only over characters found to be there, so it stays within the text and this
        // subtraction cannot wrap.
        if (text_.size() - pos_ < wanted.size()) {
            return false;
        }
        for (std::size_t k = 0; k < wanted.size(); ++k) {
            if (lowerAscii(text_[pos_ + k]) != lowerAscii(wanted[k])) {
                return false;
            }
        }
        return true;
    }

    bool directive(char d) {
        switch (d) {
            case 'e':
                // Skips the space that formatting with %e puts before a one-digit day.
                while (pos_ < text_.size() && text_[pos_] == ' ') {
                    ++pos_;
                }
                return number(1, 2, 1, 31, day_);
            case 'd': return number(1, 2, 1, 31, day_);
            case 'm': return number(1, 2, 1, 12, month_);
            case 'j': return number(1, 3, 1, 366, dayOfYear_);
            case 'y': {
                int y;
                if (!number(1, 2, 0, 99, y)) {
                    return false;
                }
                // Two-digit years run from 1969 to 2068: 68 gives 2068 and 69 gives 1969.
                year_ = y < 69 ? 2000 + y : 1900 + y;
                return true;
            }
            case 'Y': return number(4, 4, 0, 9999, year_);
            case 'b':
            case 'B': {
                const int k = name(kMonthNames);
                // A failed match, -1, leaves month 0, the unset value.
                month_ = k + 1;
                return k >= 0;
            }
            case 'a':
            // The weekday name must be a real one but is not compared with the date.
            case 'A': return name(kWeekdayNames) >= 0;
            case 'H': twelveHour_ = false; return number(1, 2, 0, 23, hour_);
            case 'I':
            case 'h': twelveHour_ = true; return number(1, 2, 1, 12, hour_);
            case 'M': return number(1, 2, 0, 59, minute_);
            case 'S': return number(1, 2, 0, 59, second_);
            case 'p':
                if (matchesFolded("am")) {
                    // Just noted here and applied in date(), since the marker may come before the
                    // hour.
                    amPm_ = 1;
                } else if (matchesFolded("pm")) {
                    amPm_ = 2;
                } else {
                    return false;
                }
                pos_ += 2;
                return true;
            // The nested read carries on at the same position and sets the same fields.
            case 'X': return read("%H:%M:%S");
            case 'x': return read("%m/%d/%y");
            case '%':
                if (pos_ < text_.size() && text_[pos_] == '%') {
                    ++pos_;
                    return true;
                }
                return false;
            default: return false;
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int year_ = 2001;
    int month_ = 0;  // 0 while the format has not set it
    int day_ = 0;
    int dayOfYear_ = 0;
    int hour_ = 0;
    int minute_ = 0;
    int second_ = 0;
    bool twelveHour_ = false;
    int amPm_ = 0;  // 1 AM, 2 PM
};

}  // namespace

CalendarDate CalendarDate::fromFields(int year, int month, int day, int hour, int minute, int second) {
    return dateOfFields(year, month, day, hour, minute, second);
}

std::optional<CalendarDate> CalendarDate::fromString(std::string_view text, std::string_view format) {
    DateTextReader reader(text);
    // The text must be used up as well as matched: anything left over, even a space, gives no
    // date.
    if (!reader.read(format) || !reader.atEnd()) {
        return std::nullopt;
    }
    return reader.date();
}

CalendarFields CalendarDate::fields() const {
    const std::time_t t = static_cast<std::time_t>(unixSecondsOf(serial_));
    std::tm tm{};
    CalendarFields f;
    if (localtime_r(&t, &tm) != nullptr) {
        f.year = tm.tm_year + 1900;
        f.month = tm.tm_mon + 1;
        f.day = tm.tm_mday;
        f.hour = tm.tm_hour;
        f.minute = tm.tm_min;
        f.second = tm.tm_sec;
        f.weekday = tm.tm_wday;
        f.dayOfYear = tm.tm_yday + 1;
        return f;
    }
    // The C library refused the instant: give its fields in GMT.
    const i64 unixSeconds = static_cast<i64>(t);
    const i64 days = floorDiv(unixSeconds, 86400);
    i64 year;
    civilFromDays(days, year, f.month, f.day);
    f.year = static_cast<int>(year);
    const i64 secondOfDay = floorMod(unixSeconds, 86400);
    f.hour = static_cast<int>(secondOfDay / 3600);
    f.minute = static_cast<int>(secondOfDay / 60 % 60);
    f.second = static_cast<int>(secondOfDay % 60);
    // Day 0, 1 January 1970, was a Thursday, which is 4 counted from Sunday.
    f.weekday = static_cast<int>(floorMod(days + 4, 7));
    f.dayOfYear = static_cast<int>(days - daysFromCivil(year, 1, 1) + 1);
    return f;
}

std::string CalendarDate::format(std::string_view format) const {
    std::string out;
    formatInto(out, fields(), format);
    return out;
}

CalendarDate CalendarDate::adding(int years, int months, int days, int hours, int minutes, int seconds) const {
    // NaN counts as serial 0 here, as it does in fields().
    const double base = std::isnan(serial_) ? 0.0 : serial_;
    double result = base;
    if (years != 0 || months != 0 || days != 0) {
        // The fields hold whole seconds, so the fraction is set aside and added back. An infinity
        // has none: subtracting its floor would give NaN.
        const double fraction = std::isfinite(base) ? base - std::floor(base) : 0.0;
        const CalendarFields f = fields();
        // Years, months and days move the local wall clock, so the time of day is kept across a
        // summer time change.
        result = dateOfFields(static_cast<i64>(f.year) + years, static_cast<i64>(f.month) + months,
                              static_cast<i64>(f.day) + days, f.hour, f.minute, f.second)
                     .serial() +
                 fraction;
    }
    // Hours, minutes and seconds are elapsed time, added after the calendar step. The products are
    // taken in double because hours * 3600 could overflow an int.
    result += static_cast<double>(hours) * 3600.0 + static_cast<double>(minutes) * 60.0 + seconds;
    return CalendarDate(result);
}

}  // namespace vorn
