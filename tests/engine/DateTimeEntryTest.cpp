/*
 * Checks how typed dates and times become a serial, the seconds since 1 January 2001, 00:00 GMT.
 * isDate accepts or refuses the whole text and writes serial and kind (0 for a date, 1 for a time
 * alone), while isTime reads a time at the start and returns how many characters it used. The
 * table of dates names GMT serials, so it needs GMT as the process's local zone; the zone test
 * sets Berlin through a guard and also takes a parsed date back through formatDate.
 */
#include "engine/DateTimeEntry.h"
#include "engine/NumberText.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/common/TimeZoneGuard.h"

namespace vorn {

namespace {

constexpr double kDay = 86400.0;
// 25 December 1999, 00:00 GMT: 373 days before the reference date.
constexpr double kChristmas1999 = -373 * kDay;

struct DateCase {
    const char* text;
    int result;
    int kind;
    double serial;
};

TEST(IsDate, TriesTheEntryFormatsInOrder) {
    const DateCase cases[] = {
        {"25/12/1999", 1, 0, kChristmas1999},
        {"25-12-1999", 1, 0, kChristmas1999},
        {"25/12/99", 1, 0, kChristmas1999},
        {"25-12-99", 1, 0, kChristmas1999},
        {"12/25/99", 1, 0, kChristmas1999},       // "%x" is tried before the day-first forms
        {"01/02/03", 1, 0, 731 * kDay},           // so a short all-numeric date reads month first: 2 January 2003
        {"01/02/2003", 1, 0, 761 * kDay},         // 1 February 2003
        {"Dec 25, 1999", 1, 0, kChristmas1999},
        {"december 25, 99", 1, 0, kChristmas1999},
        {"1/1/2001", 1, 0, 0},
        {"29/02/2004", 1, 0, 1154 * kDay},
        {"13:45", 1, 1, 49500},
        {"13:45:10", 1, 1, 49510},
        {"9:30", 1, 1, 34200},
        {"1:45 pm", 1, 1, 49500},
        {"1:45:30 PM", 1, 1, 49530},
        {"12:15 am", 1, 1, 900},
        {"12:15 PM", 1, 1, 44100},
        {"1:45pm", 1, 1, 49500},
        {"25/12/1999 \t\n", 1, 0, kChristmas1999},
        {"31/02/2001", 0, 0, -1},
        {"29/02/2001", 0, 0, -1},
        {"32/01/2001", 0, 0, -1},
        {"25/13/1999", 0, 0, -1},
        {"24:00", 0, 0, -1},
        {"9:60", 0, 0, -1},
        {"13:45 pm", 0, 0, -1},
        {"25/12/1999x", 0, 0, -1},
        {" 25/12/1999", 0, 0, -1},
        {"Dex 25, 1999", 0, 0, -1},
        {"hello", 0, 0, -1},
        {"12", 0, 0, -1},
        {"", 0, 0, -1},
        {"   ", 0, 0, -1},
    };
    for (const DateCase& c : cases) {
        // The starting values match no row, so a refused text must itself write serial -1 and kind
        // 0. Kind 0 also stands for a date, so only the result tells the two apart.
        double serial = 123;
        int kind = 7;
        EXPECT_EQ(isDate(c.text, serial, kind), c.result) << c.text;
        EXPECT_EQ(kind, c.kind) << c.text;
        EXPECT_EQ(serial, c.serial) << c.text;
    }
}

TEST(IsDate, LeavesTheCallersTextAlone) {
    const std::string text = "13:45  ";
    double serial;
    int kind;
    EXPECT_EQ(isDate(text, serial, kind), 1);
    EXPECT_EQ(text, "13:45  ");
    // A writable array would show it if the trailing blank were cut off in the caller's memory
    // instead of skipped.
    char raw[] = "25/12/1999 ";
    EXPECT_EQ(isDate(raw, serial, kind), 1);
    EXPECT_STREQ(raw, "25/12/1999 ");
}

TEST(IsDate, NullTextIsNoDate) {
    double serial = 5;
    int kind = 5;
    EXPECT_EQ(isDate(static_cast<const char*>(nullptr), serial, kind), 0);
    EXPECT_EQ(serial, -1.0);
    EXPECT_EQ(kind, 0);
}

TEST(IsDate, FollowsTheLocalZoneAndItsSummerTime) {
    TimeZoneGuard berlin("Europe/Berlin");
    double serial;
    int kind;
    ASSERT_EQ(isDate("25/12/1999", serial, kind), 1);
    EXPECT_EQ(serial, kChristmas1999 - 3600);
    ASSERT_EQ(isDate("25/07/1999", serial, kind), 1);
    // 25 July 1999 lies 526 days before the reference date, and in summer Berlin is two hours
    // ahead of GMT, so local midnight comes 7200 seconds early, against 3600 in December.
    EXPECT_EQ(serial, -526 * kDay - 7200);
    // A time alone lies on 1 January 2001, local time.
    ASSERT_EQ(isDate("13:45", serial, kind), 1);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(serial, 49500 - 3600);

    std::string text;
    ASSERT_EQ(isDate("25/07/1999", serial, kind), 1);
    ASSERT_TRUE(formatDate(text, serial, 36));
    EXPECT_EQ(text, "07/25/1999");
    // The clock goes from 02:00 to 03:00 on 25 March 2001 (01:00 GMT).
    const double changeover = 83 * kDay + 3600;
    // Half an hour before the change is 00:30 GMT, shown one hour ahead; half an hour after it is
    // 01:30 GMT, shown two hours ahead as 03:30.
    formatDate(text, changeover - 1800, 22);
    EXPECT_EQ(text, "03/25/2001 01:30");
    formatDate(text, changeover + 1800, 22);
    EXPECT_EQ(text, "03/25/2001 03:30");
}

// A result of 0 or more counts the characters read, blanks and a dangling separator included:
// "9:30:" gives 5. -1 means no time was found.
struct TimeCase {
    const char* text;
    int result;
    unsigned long seconds;
};

TEST(IsTime, ReadsATimeOfDayAtTheStart) {
    const TimeCase cases[] = {
        {"9:30", 4, 34200},
        {"12:15 am", 8, 900},
        {"12:15 pm", 8, 44100},
        {"1.2.3 p", 7, 13 * 3600 + 2 * 60 + 3},
        {"1:02:03PM  ", 11, 13 * 3600 + 2 * 60 + 3},
        {"  9:30  ", 8, 34200},
        {"9:30:", 5, 34200},
        {"9:30xyz", 4, 34200},
        {"9:30abc", 5, 34200},  // "a" is read as "am"
        {"11:59 A", 7, 11 * 3600 + 59 * 60},
        {"0009:0030", 9, 34200},
        {"24:00", -1, 0},
        {"9:60", -1, 0},
        {"9:30:60", -1, 0},
        {"13:00 pm", -1, 0},
        {"9", -1, 0},
        {"9:", -1, 0},
        {"9:x", -1, 0},
        {":30", -1, 0},
        {"", -1, 0},
        {"abc", -1, 0},
    };
    for (const TimeCase& c : cases) {
        unsigned long seconds = 777;
        EXPECT_EQ(isTime(c.text, seconds), c.result) << c.text;
        // A refused text leaves the caller's seconds at 777, whereas isDate overwrites its
        // outputs.
        EXPECT_EQ(seconds, c.result < 0 ? 777 : c.seconds) << c.text;
    }
}

TEST(IsTime, HugeDigitRunsAreStillOutOfRange) {
    unsigned long seconds = 0;
    EXPECT_EQ(isTime(std::string(5000, '9') + ":30", seconds), -1);
    // The two characters of "9:", 5000 zeros and "30" make 5004; leading zeros do not change the
    // value.
    EXPECT_EQ(isTime("9:" + std::string(5000, '0') + "30", seconds), 5004);
    EXPECT_EQ(seconds, 34200ul);
    // The view ends after "9:", so a reader that ran on into the literal would find the 30 and
    // accept it.
    EXPECT_EQ(isTime(std::string_view("9:30", 2), seconds), -1);
}

}  // namespace

}  // namespace vorn
