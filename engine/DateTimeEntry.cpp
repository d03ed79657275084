/*
 * Reads typed dates and times in two independent ways. isDate offers the whole trimmed text to
 * CalendarDate::fromString, one format after another, until one succeeds. isTime scans by hand,
 * accepts a time followed by other text, and reports how far it got.
 */
#include "engine/DateTimeEntry.h"

#include <climits>
#include <cstddef>
#include <optional>

#include "platform/foundation/CalendarDate.h"

namespace vorn {

namespace {

struct EntryFormat {
    std::string_view format;
    int kind;
};

// Tried in this order; the first that reads the whole text wins.
constexpr EntryFormat kEntryFormats[] = {
    {"%X", 1},          {"%x", 0},          {"%d/%m/%Y", 0},    {"%d-%m-%Y", 0},
    {"%d/%m/%y", 0},    {"%d-%m-%y", 0},    {"%b %d, %Y", 0},   {"%b %d, %y", 0},
    {"%H:%M:%S", 1},    {"%H:%M", 1},       {"%h:%M:%S %p", 1}, {"%h:%M %p", 1},
};

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// Reads a run of digits, saturating: a thousand-digit hour is still too big.
unsigned long readDigits(std::string_view text, std::size_t& i) {
    unsigned long value = 0;
    while (i < text.size() && isDigit(text[i])) {
        // Once value has seven digits it stops growing, yet i still passes the whole run:
        // 1234567890 gives 1234567, beyond each limit isTime checks.
        if (value < 1000000) {
            value = value * 10 + static_cast<unsigned long>(text[i] - '0');
        }
        ++i;
    }
    return value;
}

}  // namespace

int isDate(std::string_view text, double& serial, int& kind) {
    while (!text.empty() && isWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    for (const EntryFormat& entry : kEntryFormats) {
        if (std::optional<CalendarDate> date = CalendarDate::fromString(text, entry.format)) {
            serial = date->serial();
            kind = entry.kind;
            return 1;
        }
    }
    serial = -1.0;
    kind = 0;
    return 0;
}

int isDate(const char* text, double& serial, int& kind) {
    // A string_view cannot be made from a null pointer, so null gets the failure answer here.
    if (text == nullptr) {
        serial = -1.0;
        kind = 0;
        return 0;
    }
    return isDate(std::string_view(text), serial, kind);
}

int isTime(std::string_view text, unsigned long& seconds) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && isBlankOrTab(text[i])) {
        ++i;
    }
    if (i == n || !isDigit(text[i])) {
        return -1;
    }
    unsigned long hours = readDigits(text, i);
    // Hours alone are no time: "9" and "9:" both fail, since a separator with a digit behind it
    // must follow. The length test comes first so that neither index runs past the end.
    if (i + 1 >= n || (text[i] != '.' && text[i] != ':') || !isDigit(text[i + 1])) {
        return -1;
    }
    ++i;
    const unsigned long minutes = readDigits(text, i);
    unsigned long secs = 0;
    if (i < n && (text[i] == '.' || text[i] == ':')) {
        ++i;
        secs = readDigits(text, i);
    }
    while (i < n && isBlankOrTab(text[i])) {
        ++i;
    }
    if (i < n && (text[i] == 'p' || text[i] == 'P' || text[i] == 'a' || text[i] == 'A')) {
        const bool pm = text[i] == 'p' || text[i] == 'P';
        ++i;
        if (i < n && (text[i] == 'm' || text[i] == 'M')) {
            ++i;
        }
        // 3 pm becomes 15, 12 pm stays 12 and 12 am becomes 0. An hour such as 13 pm becomes 25
        // and is refused by the range check below.
        if (pm && hours != 12) {
            hours += 12;
        } else if (!pm && hours == 12) {
            hours = 0;
        }
    }
    while (i < n && isBlankOrTab(text[i])) {
        ++i;
    }
    if (hours > 23 || minutes > 59 || secs > 59) {
        return -1;
    }
    // Assigned only after every check has passed, so a failed read leaves the caller's value
    // alone. "1.2.3 pm" gives 13 * 3600 + 2 * 60 + 3 = 46923.
    seconds = hours * 3600 + minutes * 60 + secs;
    return i > INT_MAX ? INT_MAX : static_cast<int>(i);
}

}  // namespace vorn
