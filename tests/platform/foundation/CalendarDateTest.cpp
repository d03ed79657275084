/*
 * Pins the conversion between calendar fields, text and serials, which count seconds from the
 * start of 1 January 2001. Values go in through fields, text or a raw serial and come back by
 * another route, so one direction checks the other. Fields are read in the local time zone: the
 * fixed serials in the earlier tests need a zone level with UTC, while the last test works in
 * Berlin time and expects shifted results.
 */
#include "platform/foundation/CalendarDate.h"
#include "tests/common/TimeZoneGuard.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace vorn {

namespace {

// Holds for a day without a clock change; the Berlin test meets one of 23 hours.
constexpr double kDay = 86400.0;

// Fields outside their usual range are passed on as they are, so the carrying tests can use this
// too.
double serialOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return CalendarDate::fromFields(year, month, day, hour, minute, second).serial();
}

TEST(CalendarDate, FieldsAndSerialsMeetAtTheReferenceDate) {
    EXPECT_EQ(serialOf(2001, 1, 1), 0.0);
    // 1:02:03 is 3600 + 120 + 3 = 3723 seconds into the day.
    EXPECT_EQ(serialOf(2001, 1, 2, 1, 2, 3), kDay + 3723);
    EXPECT_EQ(serialOf(2000, 12, 31), -kDay);
    EXPECT_EQ(serialOf(1970, 1, 1), -kUnixSecondsAtReferenceDate);

    const CalendarFields f = CalendarDate(0).fields();
    EXPECT_EQ(f.year, 2001);
    EXPECT_EQ(f.month, 1);
    EXPECT_EQ(f.day, 1);
    EXPECT_EQ(f.weekday, 1);  // a Monday
    EXPECT_EQ(f.dayOfYear, 1);

    // The fraction must be dropped, not rounded: rounding up would carry into 1 January 2005. The
    // year is a leap year, so its last day is number 366.
    const CalendarFields g = CalendarDate(serialOf(2004, 12, 31, 23, 59, 59) + 0.75).fields();
    EXPECT_EQ(g.dayOfYear, 366);
    EXPECT_EQ(g.second, 59);
    EXPECT_EQ(g.weekday, 5);
    // Half a second before the reference date still belongs to 2000, so negative serials must
    // round down, not towards zero.
    EXPECT_EQ(CalendarDate(-0.5).fields().year, 2000);
}

TEST(CalendarDate, OutOfRangeFieldsCarryAsMktimeDoes) {
    // Month 14 is two months past December. Counting down, month 0 is December of the year before,
    // -12 the December before that, and -13 the November of 1995.
    EXPECT_EQ(serialOf(1997, 14, 1), serialOf(1998, 2, 1));
    EXPECT_EQ(serialOf(1997, 0, 1), serialOf(1996, 12, 1));
    EXPECT_EQ(serialOf(1997, -13, 1), serialOf(1995, 11, 1));
    EXPECT_EQ(serialOf(2001, 1, 32), serialOf(2001, 2, 1));
    // Day 0 is the last day of the month before, and 30 February 2001 lies two days past the 28th,
    // on 2 March.
    EXPECT_EQ(serialOf(2001, 3, 0), serialOf(2001, 2, 28));
    EXPECT_EQ(serialOf(2001, 2, 30), serialOf(2001, 3, 2));
    // 25 hours and 61 minutes make 26:01:00; one second less is 26:00:59, which is 02:00:59 on the
    // next day.
    EXPECT_EQ(serialOf(2001, 1, 1, 25, 61, -1), serialOf(2001, 1, 2, 2, 0, 59));
}

TEST(CalendarDate, ExtremeValuesAreClampedNotCrashed) {
    // Converting such doubles straight to an integer type would be undefined behaviour, so they
    // have to be limited before any field is computed.
    const double huge[] = {1e300, -1e300, std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (double serial : huge) {
        const CalendarFields f = CalendarDate(serial).fields();
        EXPECT_GE(f.year, 0);
        EXPECT_LE(f.year, 10000);
        EXPECT_FALSE(CalendarDate(serial).format("%Y-%m-%d %X %A %j").empty());
        (void)CalendarDate(serial).adding(INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    }
    // The ends of the calendar are the years 1 and 9999. NaN has no side to be clamped to and
    // reads as the reference year.
    EXPECT_EQ(CalendarDate(1e300).fields().year, 9999);
    EXPECT_EQ(CalendarDate(-1e300).fields().year, 1);
    EXPECT_EQ(CalendarDate(std::numeric_limits<double>::quiet_NaN()).fields().year, 2001);
    // With every field at its extreme, the sums and carries must not overflow an int on the way to
    // a finite serial.
    for (int big : {INT_MAX, INT_MIN}) {
        EXPECT_TRUE(std::isfinite(serialOf(big, big, big, big, big, big)));
        EXPECT_TRUE(std::isfinite(CalendarDate(0).adding(big, big, big, 0, 0, 0).serial()));
    }
    EXPECT_EQ(CalendarDate::fromFields(INT_MAX, 1, 1).fields().year, 9999);
}

TEST(CalendarDate, FormatsEveryDirective) {
    // Sunday 29 February 2004, 13:05:09.
    const CalendarDate date(serialOf(2004, 2, 29, 13, 5, 9));
    // 29 February is day 31 + 29 = 60, padded to three digits.
    EXPECT_EQ(date.format("%d|%e|%m|%y|%Y|%b|%B|%j"), "29|29|02|04|2004|Feb|February|060");
    EXPECT_EQ(date.format("%H|%I|%h|%M|%S|%p|%a|%A"), "13|01|01|05|09|PM|Sun|Sunday");
    // An unknown directive and a lone percent sign at the end are copied out unchanged.
    EXPECT_EQ(date.format("%X %x %% %q 100%"), "13:05:09 02/29/04 % %q 100%");
    const CalendarDate morning(serialOf(2001, 3, 5, 0, 7, 0));
    // %e pads with a blank where %d would use a zero, and the hour after midnight is 12 on the
    // twelve-hour clock. 5 March 2001 is day 31 + 28 + 5 = 64.
    EXPECT_EQ(morning.format("%e|%I|%p|%j|%Y"), " 5|12|AM|064|2001");
    EXPECT_EQ(CalendarDate(serialOf(987, 6, 1)).format("%Y %y"), "0987 87");
}

// The serial is compared only where a match is expected; the 0 in the other rows has no meaning.
struct ParseCase {
    const char* text;
    const char* format;
    bool matches;
    double serial;
};

TEST(CalendarDate, ParsesTheWholeTextOnly) {
    const double christmas = serialOf(1999, 12, 25);
    // Fields the format leaves out come from midnight on 1 January 2001, so day 5 alone gives four
    // days. Two-digit years turn at 69: 68 is 2068 and 69 is 1969. Names match in any case, short
    // or long, and a blank in the format takes any run of blanks or none. Here impossible dates
    // are refused, whereas fromFields carries them.
    const ParseCase cases[] = {
        {"25/12/1999", "%d/%m/%Y", true, christmas},
        {"5/3/2001", "%d/%m/%Y", true, serialOf(2001, 3, 5)},
        {"25/12/99", "%d/%m/%y", true, christmas},
        {"1/1/68", "%d/%m/%y", true, serialOf(2068, 1, 1)},
        {"1/1/69", "%d/%m/%y", true, serialOf(1969, 1, 1)},
        {"DEC 25, 1999", "%b %d, %Y", true, christmas},
        {"December 25, 1999", "%b %d, %Y", true, christmas},
        {"dec 25, 1999", "%B %d, %Y", true, christmas},
        {"Dec   25,1999", "%b %d, %Y", true, christmas},
        {"Saturday, 25 Dec 1999", "%A, %e %b %Y", true, christmas},
        {"Sat 25 Dec 1999", "%a %d %b %Y", true, christmas},
        {" 5-03-2001", "%e-%m-%Y", true, serialOf(2001, 3, 5)},
        {"2001 060", "%Y %j", true, serialOf(2001, 3, 1)},
        {"2004 366", "%Y %j", true, serialOf(2004, 12, 31)},
        {"2001 366", "%Y %j", false, 0},
        {"13:45", "%H:%M", true, 13 * 3600 + 45 * 60},
        {"13:45:10", "%X", true, 13 * 3600 + 45 * 60 + 10},
        {"12/25/99", "%x", true, christmas},
        {"12:00 AM", "%h:%M %p", true, 0},
        {"12:00 pm", "%I:%M %p", true, 12 * 3600},
        {"11:59 PM", "%h:%M %p", true, 23 * 3600 + 59 * 60},
        {"3", "%h", true, 3 * 3600},
        {"5%", "%d%%", true, 4 * kDay},
        {"50%", "%d%%", false, 0},
        {"25/12/1999 ", "%d/%m/%Y", false, 0},
        {"25/12/19999", "%d/%m/%Y", false, 0},
        {"25/12/999", "%d/%m/%Y", false, 0},
        {"31/04/2001", "%d/%m/%Y", false, 0},
        {"29/02/1900", "%d/%m/%Y", false, 0},
        {"29/02/2000", "%d/%m/%Y", true, serialOf(2000, 2, 29)},
        {"0/1/2001", "%d/%m/%Y", false, 0},
        {"24:00", "%H:%M", false, 0},
        {"13:00 PM", "%h:%M %p", false, 0},
        {"1:00 XM", "%h:%M %p", false, 0},
        {"Dex 25, 1999", "%b %d, %Y", false, 0},
        {"25", "%d %q", false, 0},
        {"25", "%d%", false, 0},
        {"", "%d", false, 0},
        {"", "", true, 0},
    };
    for (const ParseCase& c : cases) {
        const std::optional<CalendarDate> date = CalendarDate::fromString(c.text, c.format);
        // Stops at the first wrong row, before the date is read.
        ASSERT_EQ(date.has_value(), c.matches) << c.text << " / " << c.format;
        if (date) {
            EXPECT_EQ(date->serial(), c.serial) << c.text << " / " << c.format;
        }
    }
}

TEST(CalendarDate, FormattedTextsParseBack) {
    // The fixed seed makes a failure repeatable.
    std::mt19937_64 random(3);
    // 3e10 seconds are about 950 years, so the dates run from about 1050 to 2951, with four-digit
    // years well inside the clamped range.
    std::uniform_real_distribution<double> anySerial(-3e10, 3e10);
    for (int i = 0; i < 2000; ++i) {
        // The format has no place for fractions, so only whole seconds can come back equal.
        const double serial = std::floor(anySerial(random));
        const std::string text = CalendarDate(serial).format("%A %B %d %Y %H:%M:%S");
        const std::optional<CalendarDate> back = CalendarDate::fromString(text, "%A %B %d %Y %H:%M:%S");
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_EQ(back->serial(), serial) << text;
    }
}

TEST(CalendarDate, ArithmeticMovesTheCalendar) {
    // The month is added first and the day then carries: 31 February 2001 becomes 3 March. The
    // quarter second must survive the trip through whole fields.
    const CalendarDate jan31(serialOf(2001, 1, 31, 10, 0, 0) + 0.25);
    EXPECT_EQ(jan31.adding(0, 1, 0, 0, 0, 0).serial(), serialOf(2001, 3, 3, 10, 0, 0) + 0.25);
    EXPECT_EQ(CalendarDate(serialOf(2004, 1, 31)).adding(0, 1, 0, 0, 0, 0).serial(), serialOf(2004, 3, 2));
    EXPECT_EQ(CalendarDate(serialOf(2000, 2, 29)).adding(1, 0, 0, 0, 0, 0).serial(), serialOf(2001, 3, 1));
    EXPECT_EQ(jan31.adding(0, 0, 10, 0, 0, 0).serial(), serialOf(2001, 2, 10, 10, 0, 0) + 0.25);
    EXPECT_EQ(jan31.adding(0, 0, 0, 1, 2, 3).serial(), jan31.serial() + 3723);
    // One year and one month back is December 1999, a day less makes it the 30th, and the second
    // borrows from 10:00:00.
    EXPECT_EQ(jan31.adding(-1, -1, -1, 0, 0, -1).serial(), serialOf(1999, 12, 30, 9, 59, 59) + 0.25);
}

TEST(CalendarDate, FollowsTheLocalZoneAndItsClockChanges) {
    TimeZoneGuard berlin("Europe/Berlin");
    // Berlin is one hour ahead of UTC in winter, so its midnight comes 3600 seconds earlier; in
    // July it is two hours ahead.
    EXPECT_EQ(serialOf(2001, 1, 1), -3600.0);
    EXPECT_EQ(serialOf(2001, 7, 1), 181 * kDay - 7200);
    // A time alone lies on 1 January 2001, local time.
    EXPECT_EQ(CalendarDate::fromString("13:45", "%H:%M")->serial(), 13 * 3600 + 45 * 60 - 3600);

    // The clocks go forward on 25 March 2001: a day then lasts 23 hours, and
    // adding a day keeps the time of day while adding 24 hours does not.
    const CalendarDate before(serialOf(2001, 3, 24, 12, 0, 0));
    const CalendarDate nextDay = before.adding(0, 0, 1, 0, 0, 0);
    EXPECT_EQ(nextDay.serial() - before.serial(), 23 * 3600.0);
    EXPECT_EQ(nextDay.format("%d %H:%M"), "25 12:00");
    EXPECT_EQ(before.adding(0, 0, 0, 24, 0, 0).format("%d %H:%M"), "25 13:00");

    // 181 days after the reference date is midnight UTC on 1 July, two o'clock in Berlin.
    const CalendarFields summer = CalendarDate(181 * kDay).fields();
    EXPECT_EQ(summer.hour, 2);
    // Day 83 begins at midnight UTC on 25 March (31 + 28 + 24). The clocks jump one hour later, so
    // 01:59:59 is followed directly by 03:00:00.
    EXPECT_EQ(CalendarDate(83 * kDay + 3599).format("%H:%M:%S"), "01:59:59");
    EXPECT_EQ(CalendarDate(83 * kDay + 3600).format("%H:%M:%S"), "03:00:00");
    // The zone's offset must not push the clamped date out of year 1.
    EXPECT_EQ(CalendarDate(-1e300).fields().year, 1);
}

}  // namespace

}  // namespace vorn
