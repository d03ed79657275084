/*
 * Turns a cell's number into text, either through the number formatter or by reading it as a date
 * serial and formatting it with CalendarDate. The name given to makeDisplayFormatter alone picks
 * the class, so one pattern string is read by different rules depending on the name beside it.
 */
#include "engine/DisplayFormatter.h"

#include "platform/foundation/CalendarDate.h"

#include <cmath>

namespace vorn {

DisplayFormatter::~DisplayFormatter() = default;

NumberDisplayFormatter::NumberDisplayFormatter(const std::string& pattern) { formatter_.setFormat(pattern); }

NumberDisplayFormatter::NumberDisplayFormatter(const VornNumberFormatter& formatter) : formatter_(formatter) {}

std::optional<std::string> NumberDisplayFormatter::stringFor(double number) const {
    return formatter_.stringForObjectValue(number);
}

bool NumberDisplayFormatter::scalesPercent() const {
    if (formatter_.formatType() == kFormatPercent) return true;
    // A scientific pattern cuts its sections before "E+" and fractions are
    // laid out by their own rules; a plain pattern's "%" scales.
    return formatter_.formatType() == kFormatPlain && formatter_.format().find('%') != std::string::npos;
}

DateDisplayFormatter::DateDisplayFormatter(std::string dateFormat) : dateFormat_(std::move(dateFormat)) {}

std::optional<std::string> DateDisplayFormatter::stringFor(double serial) const {
    // NaN and the infinities stand for no moment, so they give no text and no CalendarDate is
    // built from them.
    if (!std::isfinite(serial)) return std::nullopt;
    return CalendarDate(serial).format(dateFormat_);
}

// Only the head counts: "Timetable" passes, while "date" and "Day" do not.
bool isDateOrTimeName(std::string_view name) {
    if (name.size() < 4) return false;
    const std::string_view head = name.substr(0, 4);
    return head == "Date" || head == "Time";
}

std::unique_ptr<DisplayFormatter> makeDisplayFormatter(const std::string& pattern, std::string_view name) {
    if (isDateOrTimeName(name)) return std::make_unique<DateDisplayFormatter>(pattern);
    return std::make_unique<NumberDisplayFormatter>(pattern);
}

}  // namespace vorn
