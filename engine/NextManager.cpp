#include "engine/NextManager.h"

#include "engine/ACell.h"
#include "platform/foundation/CalendarDate.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <exception>
#include <system_error>

namespace vorn {

NextManager* seqGen = nullptr;

namespace {

StepProvider* installedProvider = nullptr;

std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The shortest text that reads back to the same double: every digit of
// 1234568, and 3.5 for 3.5.
std::string shortestText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool endsAt(std::string_view prefix, std::string_view needle, std::size_t at) {
    const std::size_t found = prefix.find(needle);
    return found != std::string_view::npos && found + needle.size() == at;
}

// The next quarter of a text such as Q3, Qtr 2 or Sales Q4 1999, or none
// when the text is no quarter text (see getNextString).
std::optional<std::string> _checkQuarter(const std::string& text, std::size_t start, std::size_t end) {
    const std::string prefix = asciiLower(std::string_view(text).substr(0, start));
    bool quarterText = false;
    if (prefix.find("qtr") != std::string::npos)
        quarterText = prefix == "qtr" || endsAt(prefix, " qtr", start) || endsAt(prefix, " qtr ", start);
    else
        quarterText = prefix == "q" || endsAt(prefix, " q", start) || endsAt(prefix, " q ", start);
    if (!quarterText) return std::nullopt;
    int quarter = 0;
    const auto whole = std::from_chars(text.data() + start, text.data() + text.size(), quarter);
    if (whole.ec != std::errc() || quarter < 1 || quarter > 4) return std::nullopt;
    const std::string before = text.substr(0, start);
    const std::string after = text.substr(end);
    if (quarter < 4) return before + std::to_string(quarter + 1) + after;
    // A wrap: the first run of digits after the number is a year that grows.
    std::size_t yearStart = 0;
    while (yearStart < after.size() && !isDigit(after[yearStart])) ++yearStart;
    if (yearStart == after.size()) return before + "1" + after;
    std::size_t yearEnd = yearStart;
    while (yearEnd < after.size() && isDigit(after[yearEnd])) ++yearEnd;
    long long year = 0;
    const auto read = std::from_chars(after.data() + yearStart, after.data() + yearEnd, year);
    if (read.ec != std::errc() || year == LLONG_MAX) return before + "1" + after;
    return before + "1" + after.substr(0, yearStart) + std::to_string(year + 1) + after.substr(yearEnd);
}

bool fitsInt(double value) { return value >= static_cast<double>(INT_MIN) && value <= static_cast<double>(INT_MAX); }

}  // namespace

StepProvider::~StepProvider() = default;

void NextManager::init(const std::filesystem::path& table) {
    stringSequences.clear();
    try {
        stringSequences = readStringsFile(table);
    } catch (const std::exception& error) {
        vornLog("Next: no series table: %s", error.what());
    }
}

// Rules, in order: a text of the table (any case) continues as its entry;
// a text without a digit gets "1" appended; a quarter text (Q, Qtr, ending
// in 1-4) goes to the next quarter, Q4 wrapping to Q1 with a following year
// one up; any other text has the number that starts at its first digit
// (read whole, so 2.5 and 1e3 are one number) plus one, in the shortest text
// that reads back to that number.
std::string NextManager::getNextString(const std::string& text) const {
    if (auto entry = stringSequences.find(asciiLower(text)); entry != stringSequences.end()) return entry->second;
    std::size_t start = 0;
    while (start < text.size() && !isDigit(text[start])) ++start;
    if (start == text.size()) return text + "1";
    double number = 0.0;
    const auto read = std::from_chars(text.data() + start, text.data() + text.size(), number);
    // A number too large for a double has no next one.
    if (read.ec != std::errc()) return text + "1";
    const std::size_t end = static_cast<std::size_t>(read.ptr - text.data());
    if (auto quarter = _checkQuarter(text, start, end)) return *quarter;
    return text.substr(0, start) + shortestText(number + 1.0) + text.substr(end);
}

double NextManager::getNextNumber(double value, int op, double increment) {
    if (op == kNextAdd) return value + increment;
    if (op == kNextMultiply) return value * increment;
    return value + 1.0;
}

std::optional<double> NextManager::getNextDate(double serial, int op, double increment) {
    if (op < kNextYears || op > kNextInterval || !std::isfinite(increment)) return std::nullopt;
    if (op == kNextInterval) return serial + increment;
    const double step = std::trunc(op == kNextWeeks ? 7.0 * increment : increment);
    if (!fitsInt(step)) return std::nullopt;
    const int n = static_cast<int>(step);
    const CalendarDate date(serial);
    switch (op) {
    case kNextYears: return date.adding(n, 0, 0, 0, 0, 0).serial();
    case kNextMonths: return date.adding(0, n, 0, 0, 0, 0).serial();
    case kNextWeeks:
    case kNextDays: return date.adding(0, 0, n, 0, 0, 0).serial();
    case kNextHours: return date.adding(0, 0, 0, n, 0, 0).serial();
    case kNextMinutes: return date.adding(0, 0, 0, 0, n, 0).serial();
    default: return date.adding(0, 0, 0, 0, 0, n).serial();
    }
}

void NextManager::getDateInfo(int& op, double& increment) const {
    op = kNextDays;
    increment = 1.0;
    if (installedProvider && !installedProvider->dateStep(op, increment)) op = kNextCancelled;
}

void NextManager::getNumInfo(int& op, double& increment) const {
    op = kNextAdd;
    increment = 1.0;
    if (installedProvider && !installedProvider->numberStep(op, increment)) op = kNextCancelled;
}

bool NextManager::acceptsDateAmount(double amount) {
    // Weeks are counted in days, seven times the amount.
    return std::isfinite(amount) && std::fabs(amount) * 7.0 <= static_cast<double>(INT_MAX);
}

bool NextManager::acceptsNumberAmount(double amount) {
    return std::isfinite(amount) && std::fabs(amount) <= kLargestCellNumber;
}

void NextManager::setStepProvider(StepProvider* provider) { installedProvider = provider; }
StepProvider* NextManager::stepProvider() { return installedProvider; }

void initNext(const std::filesystem::path& table) {
    freeNext();
    seqGen = new NextManager();
    seqGen->init(table);
}

void freeNext() {
    delete seqGen;
    seqGen = nullptr;
}

const NextManager& currentSeqGen() {
    static const NextManager empty;
    return seqGen ? *seqGen : empty;
}

}  // namespace vorn
