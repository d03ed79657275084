#include "formula/WorkdayCount.h"

#include "platform/foundation/CalendarDate.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace vorn {

namespace {

using i64 = std::int64_t;

constexpr i64 floorDiv(i64 a, i64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int floorMod(i64 a, int b) { return static_cast<int>(a - floorDiv(a, b) * b); }

// Days since 1 January 1970 of a date of the proleptic Gregorian calendar
// (month 1-12). Years are counted from 1 March, so that the leap day is the
// last day of a year, in eras of 400 years of 146097 days.
constexpr i64 dayNumber(i64 year, int month, int day) {
    const i64 y = month <= 2 ? year - 1 : year;
    const i64 era = floorDiv(y, 400);
    const i64 yearOfEra = y - era * 400;
    const i64 monthFromMarch = month > 2 ? month - 3 : month + 9;
    const i64 dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    const i64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

i64 dayNumber(const CalendarFields& f) { return dayNumber(f.year, f.month, f.day); }

// The serials and days the calendar answers for, a day short of its ends so
// that no time zone reaches past them.
constexpr double kFirstSerial = -62135596800.0 - 978307200.0 + 2 * 86400.0;
constexpr double kLastSerial = 253402300799.0 - 978307200.0 - 2 * 86400.0;
constexpr i64 kFirstDay = dayNumber(1, 1, 2);
constexpr i64 kLastDay = dayNumber(9999, 12, 30);

// More business days than the calendar has.
constexpr double kMaxBusinessDays = 4000000.0;

bool inCalendar(double serial) { return serial >= kFirstSerial && serial <= kLastSerial; }

bool isBusinessDay(int weekday) { return weekday >= 1 && weekday <= 5; }

// The start of a count: its local date and time of day.
struct LocalStart {
    CalendarFields fields;
    i64 day;

    explicit LocalStart(double serial) : fields(CalendarDate(serial).fields()), day(dayNumber(fields)) {}

    // The day `offset` days from the start, at the start's time of day.
    double serialAt(i64 offset) const {
        return CalendarDate::fromFields(fields.year, fields.month, fields.day + static_cast<int>(offset), fields.hour,
                                        fields.minute, fields.second)
            .serial();
    }
    int weekdayAt(i64 offset) const { return floorMod(fields.weekday + offset, 7); }
};

// The distances from the start, counted in the direction, of the holidays
// that fall on a visited business day at least minDistance away; sorted,
// each once.
std::vector<i64> holidayDistances(const LocalStart& start, int direction, i64 minDistance,
                                  const std::vector<double>& holidays) {
    std::vector<i64> distances;
    for (const double holiday : holidays) {
        if (!inCalendar(holiday)) continue;
        const CalendarFields f = CalendarDate(holiday).fields();
        const i64 offset = dayNumber(f) - start.day;
        const i64 distance = offset * direction;
        if (distance < minDistance || !isBusinessDay(f.weekday)) continue;
        if (start.serialAt(offset) != holiday) continue;
        distances.push_back(distance);
    }
    std::sort(distances.begin(), distances.end());
    distances.erase(std::unique(distances.begin(), distances.end()), distances.end());
    return distances;
}

}  // namespace

std::optional<double> workdayFrom(double start, double days, const std::vector<double>& holidays) {
    if (!inCalendar(start)) return std::nullopt;
    if (days == 0.0) return start;
    const int direction = days > 0.0 ? 1 : -1;
    const double wanted = days * direction;
    if (!(wanted <= kMaxBusinessDays)) return std::nullopt;
    const LocalStart from(start);
    auto weekdayAtDistance = [&](i64 distance) { return from.weekdayAt(distance * direction); };

    // The wanted business day without holidays: whole weeks of five, then
    // day by day.
    const auto count = static_cast<i64>(wanted);
    const i64 weeks = (count - 1) / 5;
    i64 distance = weeks * 7;
    for (i64 left = count - weeks * 5; left > 0;) {
        ++distance;
        if (isBusinessDay(weekdayAtDistance(distance))) --left;
    }
    // Each holiday on the way puts the end one business day further.
    for (const i64 holiday : holidayDistances(from, direction, 1, holidays)) {
        if (holiday > distance) break;
        do ++distance;
        while (!isBusinessDay(weekdayAtDistance(distance)));
    }

    const i64 offset = distance * direction;
    const i64 day = from.day + offset;
    if (day < kFirstDay || day > kLastDay) return std::nullopt;
    return from.serialAt(offset);
}

std::optional<double> networkDaysBetween(double start, double end, const std::vector<double>& holidays) {
    if (end < start) std::swap(start, end);
    if (!inCalendar(start) || !inCalendar(end)) return std::nullopt;
    const LocalStart from(start);
    // The last visited day is the last one not after end.
    i64 last = dayNumber(CalendarDate(end).fields()) - from.day;
    if (from.serialAt(last) > end) --last;
    if (last < 0) return 0.0;

    const i64 days = last + 1;
    i64 count = days / 7 * 5;
    for (i64 i = 0; i < days % 7; ++i)
        if (isBusinessDay(from.weekdayAt(i))) ++count;
    for (const i64 holiday : holidayDistances(from, 1, 0, holidays)) {
        if (holiday > last) break;
        --count;
    }
    return static_cast<double>(count);
}

}  // namespace vorn
