// The date functions where the result depends on the clock or on the local
// time zone, which case files cannot set.

#include "platform/foundation/Environment.h"
#include "tests/formula/FormulaValueSupport.h"
#include "tests/common/TimeZoneGuard.h"

#include <gtest/gtest.h>

namespace vorn {

namespace {

constexpr double kDay = 86400.0;

// Pins the environment's clock for one test.
struct PinnedClock {
    explicit PinnedClock(double serial) { Environment::shared().pinNow(serial); }
    ~PinnedClock() { Environment::shared().unpinNow(); }
    PinnedClock(const PinnedClock&) = delete;
    PinnedClock& operator=(const PinnedClock&) = delete;
};

TEST(DateFunctionsZone, NowAndTodayReadThePinnedClock) {
    TimeZoneGuard berlin("Europe/Berlin");
    // 10 March 2001, 09:15:30 in Berlin (08:15:30 GMT).
    const double now = 68 * kDay + 8 * 3600 + 15 * 60 + 30.5;
    PinnedClock clock(now);
    EXPECT_EQ(formulaNumber("=NOW"), now);
    EXPECT_EQ(formulaNumber("=@NOW"), now);
    EXPECT_EQ(formulaNumber("=DATEVALUE()"), now);
    EXPECT_EQ(formulaNumber("=TODAY()"), 68 * kDay - 3600);
    EXPECT_EQ(formulaNumber("=TODAY=DATE(2001,3,10)"), 1.0);
    EXPECT_EQ(formulaNumber("=NOW-TODAY"), 9 * 3600 + 15 * 60 + 30.5);
    EXPECT_EQ(formulaNumber("=HOUR(NOW)"), 9.0);
    EXPECT_EQ(formulaNumber("=SECOND(NOW())"), 30.0);
}

TEST(DateFunctionsZone, DatesAreLocalMidnights) {
    {
        TimeZoneGuard west("EST5EDT");
        EXPECT_EQ(formulaNumber("=DATE(2001,1,1)"), 18000.0);
        EXPECT_EQ(formulaNumber("=DAY(0)"), 31.0);
        EXPECT_EQ(formulaNumber("=WEEKDAY(DATE(2001,1,1))"), 1.0);
        EXPECT_EQ(formulaNumber("=CONVDATE(20010101)"), 18000.0);
    }
    {
        TimeZoneGuard berlin("Europe/Berlin");
        // Summer time began on 25 March 2001: that day has 23 hours.
        EXPECT_EQ(formulaNumber("=DATE(2001,3,26)-DATE(2001,3,25)"), kDay - 3600);
        EXPECT_EQ(formulaNumber("=HOUR(DATE(2001,3,25)+TIME(3,0,0))"), 4.0);
        EXPECT_EQ(formulaNumber("=NEXTMONTH(DATE(2001,3,10)+TIME(12,0,0))=DATE(2001,4,10)+TIME(12,0,0)"), 1.0);
        EXPECT_EQ(formulaNumber("=NETWORKDAYS(DATE(2001,3,19),DATE(2001,3,26))"), 6.0);
        EXPECT_EQ(formulaNumber("=WORKDAY(DATE(2001,3,23),1,DATE(2001,3,26))=DATE(2001,3,27)"), 1.0);
        EXPECT_EQ(formulaNumber("=DATEVALUE(\"26/03/2001\")=DATE(2001,3,26)"), 1.0);
    }
}

}  // namespace

}  // namespace vorn
