// The date value: conversions in the local time zone, the field setters'
// limits, and which form is current after each setter.

#include "formula/VornTime.h"
#include "platform/foundation/Environment.h"
#include "tests/common/TimeZoneGuard.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorn {

namespace {

constexpr double kDay = 86400.0;

TEST(VornTime, SerialAndFieldsInUtc) {
    TimeZoneGuard utc("UTC");
    const VornTime t(45000.0 + 31 * kDay);  // 1 February 2001 12:30
    EXPECT_EQ(t.getYear(), 2001);
    EXPECT_EQ(t.getMonth(), 1);
    EXPECT_EQ(t.getDay(), 0);
    EXPECT_EQ(t.getHour(), 12);
    EXPECT_EQ(t.getMinute(), 30);
    EXPECT_EQ(t.getSecond(), 0);
    EXPECT_EQ(t.getDayOfWeek(), 4);  // a Thursday
    EXPECT_EQ(VornTime(2001, 1, 0, 12, 30, 0).getSerial(), 45000.0 + 31 * kDay);
}

TEST(VornTime, LocalMidnightDependsOnTheZone) {
    {
        TimeZoneGuard west("EST5EDT");
        EXPECT_EQ(VornTime(2001, 0, 0, 0, 0, 0).getSerial(), 18000.0);
        // 18000 is still 1 January there, at midnight.
        const VornTime t(18000.0);
        EXPECT_EQ(t.getYear(), 2001);
        EXPECT_EQ(t.getDay(), 0);
        EXPECT_EQ(t.getHour(), 0);
        EXPECT_EQ(VornTime(0.0).getDayOfWeek(), 0);  // Sunday evening, 31 December 2000
    }
    {
        TimeZoneGuard berlin("Europe/Berlin");
        EXPECT_EQ(VornTime(2001, 0, 0, 0, 0, 0).getSerial(), -3600.0);
        // Summer time: 1 July 2001 00:00 is 22:00 GMT the day before.
        EXPECT_EQ(VornTime(2001, 6, 0, 0, 0, 0).getSerial(), 181.0 * kDay - 7200.0);
        EXPECT_EQ(VornTime(181.0 * kDay - 7200.0).getHour(), 0);
    }
}

TEST(VornTime, SettersLimitTheirFields) {
    TimeZoneGuard utc("UTC");
    VornTime t(0.0);
    t.set(97, 13, 40, 30, 75, -3);
    EXPECT_EQ(t.getYear(), 1997);
    EXPECT_EQ(t.getMonth(), 11);
    EXPECT_EQ(t.getDay(), 30);
    EXPECT_EQ(t.getHour(), 23);
    EXPECT_EQ(t.getMinute(), 59);
    EXPECT_EQ(t.getSecond(), 0);
    t.setYear(101);
    EXPECT_EQ(t.getYear(), 2001);
    t.setYear(1900);
    EXPECT_EQ(t.getYear(), 1900);
    // The constructor keeps its fields as given; a day the month lacks runs
    // into the next month.
    EXPECT_EQ(VornTime(2001, 3, 30, 0, 0, 0).getSerial(), VornTime(2001, 4, 0, 0, 0, 0).getSerial());
    EXPECT_EQ(VornTime(97, 0, 0, 0, 0, 0).getYear(), 97);
}

TEST(VornTime, ASetterChangesOneFieldOfTheCurrentInstant) {
    TimeZoneGuard utc("UTC");
    VornTime t(45000.0);  // 1 January 2001 12:30
    t.setDay(4);
    EXPECT_EQ(t.getHour(), 12);
    EXPECT_EQ(t.getSerial(), 4 * kDay + 45000.0);
    EXPECT_EQ(t.getDayOfWeek(), 5);
    t.set(-1.0);
    EXPECT_EQ(t.getYear(), 2000);
    EXPECT_EQ(t.getDayOfWeek(), 0);
    t.setMonth(0);
    EXPECT_EQ(t.getSerial(), -1.0 - 335 * kDay);  // 31 January 2000 23:59:59
}

TEST(VornTime, NowReadsTheEnvironmentsClock) {
    Environment::shared().pinNow(12345.5);
    EXPECT_EQ(VornTime().getSerial(), 12345.5);
    VornTime t(0.0);
    t.setNow();
    EXPECT_EQ(t.getSerial(), 12345.5);
    Environment::shared().unpinNow();
}

TEST(VornTime, FarDatesStayInsideTheCalendar) {
    TimeZoneGuard utc("UTC");
    EXPECT_EQ(VornTime(1e300).getYear(), 9999);
    EXPECT_EQ(VornTime(-1e300).getYear(), 1);
    EXPECT_EQ(VornTime(std::nan("")).getYear(), 2001);
    const VornTime huge(2147483647, 2147483647, 2147483647, 0, 0, 0);
    EXPECT_GT(huge.getSerial(), 0.0);
}

}  // namespace

}  // namespace vorn
