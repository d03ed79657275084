// Business-day counts: against a day-by-day walk in a zone without clock
// changes, across clock changes, and for counts too long to walk.

#include "formula/WorkdayCount.h"
#include "platform/foundation/CalendarDate.h"
#include "tests/common/TimeZoneGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace vorn {

namespace {

constexpr double kDay = 86400.0;

bool isBusinessDay(int weekday) { return weekday >= 1 && weekday <= 5; }
int weekdayOf(double serial) { return CalendarDate(serial).fields().weekday; }
bool isHoliday(const std::vector<double>& holidays, double d) {
    return std::find(holidays.begin(), holidays.end(), d) != holidays.end();
}

// Day by day, a day being 86400 seconds, as it is where the clock never
// changes.
double walkWorkday(double start, double days, const std::vector<double>& holidays) {
    const int direction = days >= 0 ? 1 : -1;
    auto n = static_cast<long>(days);
    int w = (weekdayOf(start) + direction + 7) % 7;
    while (n != 0) {
        if (isBusinessDay(w) && !isHoliday(holidays, start + direction * kDay)) n -= direction;
        start += direction * kDay;
        w = (w + direction + 7) % 7;
    }
    return start;
}

double walkNetworkDays(double start, double end, const std::vector<double>& holidays) {
    if (end < start) std::swap(start, end);
    double count = 0;
    for (int w = weekdayOf(start); start <= end; start += kDay, w = (w + 1) % 7)
        if (isBusinessDay(w) && !isHoliday(holidays, start)) ++count;
    return count;
}

TEST(WorkdayCount, MatchesADayByDayWalkInUtc) {
    TimeZoneGuard utc("UTC");
    std::mt19937 random(20010101);
    std::uniform_int_distribution<int> dayOf(-800, 800);
    std::uniform_int_distribution<int> timeOf(0, 3);
    for (int round = 0; round < 3000; ++round) {
        const double start = dayOf(random) * kDay + timeOf(random) * 21600.0;
        std::vector<double> holidays;
        for (int i = 0; i < round % 7; ++i) holidays.push_back(start + dayOf(random) % 40 * kDay);
        const double days = dayOf(random) / (round % 2 ? 1 : 20);
        const double end = start + dayOf(random) * kDay + timeOf(random) * 21600.0;
        SCOPED_TRACE(testing::Message() << "start " << start << " days " << days << " end " << end);
        EXPECT_EQ(workdayFrom(start, days, holidays), walkWorkday(start, days, holidays));
        EXPECT_EQ(networkDaysBetween(start, end, holidays), walkNetworkDays(start, end, holidays));
    }
}

TEST(WorkdayCount, DaysAcrossAClockChangeStayAtTheirTimeOfDay) {
    TimeZoneGuard berlin("Europe/Berlin");
    auto midnight = [](int month, int day) { return CalendarDate::fromFields(2001, month, day).serial(); };
    // Summer time began on Sunday 25 March 2001; that week has 23 hours
    // more than a day fewer.
    const double friday = midnight(3, 23);
    EXPECT_EQ(workdayFrom(friday, 1, {}), midnight(3, 26));
    EXPECT_EQ(workdayFrom(friday, 1, {midnight(3, 26)}), midnight(3, 27));
    EXPECT_EQ(workdayFrom(midnight(3, 27), -2, {}), friday);
    EXPECT_EQ(networkDaysBetween(midnight(3, 19), midnight(3, 26), {}), 6.0);
    EXPECT_EQ(networkDaysBetween(midnight(3, 19), midnight(3, 26), {midnight(3, 26)}), 5.0);
    // And ended on Sunday 28 October.
    EXPECT_EQ(networkDaysBetween(midnight(10, 22), midnight(10, 29), {}), 6.0);
    EXPECT_EQ(workdayFrom(midnight(10, 26), 1, {}), midnight(10, 29));
}

TEST(WorkdayCount, LongCountsNeedNoWalk) {
    TimeZoneGuard utc("UTC");
    // 1 January 2001 to 31 December 2400: 400 years of 146097 days, which
    // is 20871 whole weeks.
    const double last = CalendarDate::fromFields(2400, 12, 31).serial();
    EXPECT_EQ(networkDaysBetween(0.0, last, {}), 20871.0 * 5);
    EXPECT_EQ(workdayFrom(0.0, 20871.0 * 5, {}), last + kDay);
    EXPECT_EQ(workdayFrom(last + kDay, -20871.0 * 5, {}), 0.0);
    // Beyond the calendar's years there is no answer.
    EXPECT_EQ(workdayFrom(0.0, 1e9, {}), std::nullopt);
    EXPECT_EQ(workdayFrom(0.0, 3000000, {}), std::nullopt);
    EXPECT_EQ(networkDaysBetween(0.0, 1e15, {}), std::nullopt);
    EXPECT_EQ(networkDaysBetween(std::nan(""), 0.0, {}), std::nullopt);
    EXPECT_EQ(workdayFrom(0.0, std::nan(""), {}), std::nullopt);
}

}  // namespace

}  // namespace vorn
