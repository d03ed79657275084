#pragma once
// Calendar dates in the local time zone (whatever TZ names; the environment
// object sets it with setenv + tzset). A date is held as a serial: double
// seconds since 1 January 2001 00:00:00 GMT, fraction of a second kept.
//
// Formats, in formatting and parsing alike (English names, independent of
// the locale):
//   %d day 01-31   %e day, blank-padded   %m month 01-12   %j day of year 001-366
//   %y year 00-99 (parsed 00-68 as 20xx, 69-99 as 19xx)   %Y year, 4 digits
//   %b %B month name, abbreviated and full   %a %A weekday name
//   %H hour 00-23   %I %h hour 01-12   %M minute   %S second   %p AM or PM
//   %X = %H:%M:%S   %x = %m/%d/%y   %% a percent sign
// Parsing names are case-insensitive and %b and %B accept either form; a
// blank in the format matches any run of white space, even none; the whole
// text must be read. A field the format does not set comes from the
// reference day, 1 January 2001, at 00:00:00 local time.
//
// Serials beyond years 1 to 9999 are clamped to that range: the C library's
// calendar functions are only asked about instants they can handle.

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// Seconds between 1 January 1970 and 1 January 2001, both 00:00:00 GMT.
inline constexpr double kUnixSecondsAtReferenceDate = 978307200.0;

struct CalendarFields {
    int year = 2001;    // full year
    int month = 1;      // 1-12
    int day = 1;        // 1-31
    int hour = 0;       // 0-23
    int minute = 0;     // 0-59
    int second = 0;     // 0-59 (60 only in a zone with leap seconds)
    int weekday = 1;    // 0 Sunday ... 6 Saturday
    int dayOfYear = 1;  // 1-366
};

class CalendarDate {
public:
    CalendarDate() = default;
    explicit CalendarDate(double serial) : serial_(serial) {}

    // The local date and time given by the fields. Out-of-range months, days,
    // hours, minutes and seconds carry into the larger fields as mktime does
    // (month 13 is January of the next year, day 0 the last of the month
    // before); a local time that a clock change skips or repeats is settled
    // as mktime settles it.
    static CalendarDate fromFields(int year, int month, int day, int hour = 0, int minute = 0,
                                   int second = 0);

    // The date a text gives in the format, or nothing when the text does not
    // match it completely or names a day the month does not have.
    static std::optional<CalendarDate> fromString(std::string_view text, std::string_view format);

    double serial() const { return serial_; }

    // The local calendar fields of the date's whole second (a NaN serial is
    // taken as the reference date).
    CalendarFields fields() const;

    std::string format(std::string_view format) const;

    // Calendar arithmetic: years, months and days move the local date and keep
    // the local time of day (31 January plus one month is 3 March, or 2 March
    // in a leap year, as the fields carry); hours, minutes and seconds are then
    // added as elapsed time. The fraction of a second stays.
    CalendarDate adding(int years, int months, int days, int hours, int minutes, int seconds) const;

private:
    double serial_ = 0.0;
};

}  // namespace vorn
