#pragma once
// Business days (Monday to Friday) over the days of the local calendar, for
// WORKDAY( and NETWORKDAYS(. A day is visited at the local time of day of
// the start date, so a day that a clock change makes 23 or 25 hours long
// still counts once and a holiday given at local midnight is still met.
// Counts are computed by whole weeks, so a count over centuries takes no
// longer than one over a week.
//
// A holiday is a date serial that equals one of the visited days exactly.
// Dates outside the calendar's years 1 to 9999 have no answer.

#include <optional>
#include <vector>

namespace vorn {

// The day `days` business days after start (before it for a negative
// count), holidays not counted; start itself when days is 0, even on a
// weekend. start, days and the holidays are whole numbers.
std::optional<double> workdayFrom(double start, double days, const std::vector<double>& holidays);

// The number of business days from start to end, both included, holidays
// not counted; the two may come in either order. Both are whole numbers.
std::optional<double> networkDaysBetween(double start, double end, const std::vector<double>& holidays);

}  // namespace vorn
