#pragma once
// What turns a cell's value into the text it shows under one display format:
// a number formatter for number formats, a date formatter for date and time
// formats. A date formatter takes the number as a date serial (seconds since
// 1 January 2001) and shows it in the local calendar.

#include "engine/VornNumberFormatter.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

class DisplayFormatter {
public:
    virtual ~DisplayFormatter();

    // The pattern the formatter was made from.
    virtual const std::string& pattern() const = 0;
    // A date formatter shows numbers as dates; a cell shown through one
    // becomes a date value.
    virtual bool isDateFormatter() const = 0;
    // The text of a number (of a date serial for a date formatter); none when
    // the formatter has no text for it.
    virtual std::optional<std::string> stringFor(double number) const = 0;
    // Whether the formatter shows a number times 100 by itself (a "%" in a
    // number pattern), so a number entered as a percentage is not scaled
    // again before it is handed over.
    virtual bool scalesPercent() const = 0;
};

class NumberDisplayFormatter final : public DisplayFormatter {
public:
    explicit NumberDisplayFormatter(const std::string& pattern);
    explicit NumberDisplayFormatter(const VornNumberFormatter& formatter);

    const std::string& pattern() const override { return formatter_.format(); }
    bool isDateFormatter() const override { return false; }
    std::optional<std::string> stringFor(double number) const override;
    bool scalesPercent() const override;

    const VornNumberFormatter& formatter() const { return formatter_; }
    VornNumberFormatter& formatter() { return formatter_; }

private:
    VornNumberFormatter formatter_;
};

class DateDisplayFormatter final : public DisplayFormatter {
public:
    // A calendar format such as "%d-%b-%Y" (see CalendarDate).
    explicit DateDisplayFormatter(std::string dateFormat);

    const std::string& pattern() const override { return dateFormat_; }
    bool isDateFormatter() const override { return true; }
    std::optional<std::string> stringFor(double serial) const override;
    bool scalesPercent() const override { return false; }

private:
    std::string dateFormat_;
};

// A name whose first four characters are "Date" or "Time" marks a date or
// time format (case-sensitive; a shorter name is neither).
bool isDateOrTimeName(std::string_view name);
// The formatter a display format of that pattern and name gets: a date
// formatter for a date or time name, a number formatter otherwise. The name
// decides, not the pattern.
std::unique_ptr<DisplayFormatter> makeDisplayFormatter(const std::string& pattern, std::string_view name);

}  // namespace vorn
