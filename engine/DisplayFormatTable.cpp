/*
 * Keeps display formats as three parallel vectors of patterns, names and formatters, where one
 * position means the same format in each. Tables are filled from the built-in rows or by an
 * installed defaults source, and the date, time and currency slots then take the user's patterns.
 * Lookups return pointers into the table, which last only until the entry is replaced or the table
 * cleared. Changing a pattern and rebuilding its formatter are separate steps for replacePattern,
 * but one step for takeUserPatterns.
 */
#include "engine/DisplayFormatTable.h"

#include "engine/DateSettings.h"
#include "engine/Format.h"
#include "engine/NumberSettings.h"

#include <cstddef>
#include <utility>

namespace vorn {

namespace {

struct BuiltInFormat {
    const char* name;
    const char* pattern;
};

// Slots 15, 20 and 31 follow the user's date, time and currency settings
// once the application has started; these are their patterns until then.
constexpr BuiltInFormat kBuiltInFormats[] = {
    {"General", "General"},
    {"Number01", "0"},
    {"Number02", "0.00"},
    {"Number03", "#,##0"},
    {"Number04", "#,##0.00"},
    {"Number05", "#,##0;(#,##0)"},
    {"Number06", "#,##0;[Red](#,##0)"},
    {"Number07", "#,##0.00;(#,##0.00)"},
    {"Number08", "#,##0.00;[Red](#,##0.00)"},
    {"Percent01", "0 %"},
    {"Percent02", "0.00 %"},
    {"Scientific01", "0.00E+00"},
    {"Fraction01", "# ?/?"},
    {"Fraction02", "# ?\?/?\?"},
    {"Date01", "%m/%d/%Y"},
    {"Date02", "%d-%b-%Y"},
    {"Date03", "%d %b"},
    {"Date04", "%b %Y"},
    {"Time01", "%I:%M %p"},
    {"Time02", "%I:%M:%S %p"},
    {"Time03", "%H:%M"},
    {"Time04", "%H:%M:%S"},
    {"Date05", "%m/%d/%Y %H:%M"},
    {"Number09", "0.0:"},
    {"Date06", "%B %d,%Y"},
    {"Date07", "%d/%m/%Y"},
    {"Scientific02", "##0.0E+0"},
    {"Time05", "%M:%S"},
    {"TEXT", "TEXT"},
    {"Currency01", "$#,##0;$-;($#,##0)"},
    {"Number10", "#,##0;-;(#,##0)"},
    {"Currency02", "$#,##0.00;$-;($#,##0.00)"},
    {"Number11", "#,##0.00;-;(#,##0.00)"},
    {"Date08", "%m/%d/%Y %H:%M:%S"},
    {"Time06", "%H:%M:%S %Z"},
    {"Time07", "%H:%M:%S %z"},
    {"Date09", "%Y/%m/%d %H:%M:%S %Z"},
};

// A function-local static is made on first use, so a source can be set even while other globals
// are still being initialised.
DisplayFormatTable::DefaultsSource& defaultsSource() {
    static DisplayFormatTable::DefaultsSource source;
    return source;
}

bool inside(int position, std::size_t count) {
    return position >= 0 && static_cast<std::size_t>(position) < count;
}

}  // namespace

void DisplayFormatTable::append(const std::string& pattern, const std::string& name) {
    patterns_.push_back(pattern);
    names_.push_back(name);
    formatters_.push_back(makeDisplayFormatter(pattern, name));
}

// The caller picks the kind of formatter here; updateFormats does not remember that choice and
// lets makeDisplayFormatter decide from pattern and name.
void DisplayFormatTable::append(const std::string& pattern, const std::string& name, bool numberFormat) {
    patterns_.push_back(pattern);
    names_.push_back(name);
    if (numberFormat)
        formatters_.push_back(std::make_unique<NumberDisplayFormatter>(pattern));
    else
        formatters_.push_back(std::make_unique<DateDisplayFormatter>(pattern));
}

void DisplayFormatTable::clear() {
    patterns_.clear();
    names_.clear();
    formatters_.clear();
}

// Null both for a position outside the table and for a format whose formatter is not a number one,
// such as a date.
VornNumberFormatter* DisplayFormatTable::numberFormatterAt(int position) {
    if (!inside(position, formatters_.size())) return nullptr;
    auto* number = dynamic_cast<NumberDisplayFormatter*>(formatters_[position].get());
    return number ? &number->formatter() : nullptr;
}

const char* DisplayFormatTable::patternAtIndex(int position) const {
    return inside(position, patterns_.size()) ? patterns_[position].c_str() : nullptr;
}

const char* DisplayFormatTable::nameAtIndex(int position) const {
    return inside(position, names_.size()) ? names_[position].c_str() : nullptr;
}

const DisplayFormatter* DisplayFormatTable::formatterAtIndex(int position) const {
    return inside(position, formatters_.size()) ? formatters_[position].get() : nullptr;
}

// Only the text changes: formatterAtIndex goes on returning the formatter of the old pattern until
// updateFormats runs.
void DisplayFormatTable::replacePattern(int position, const std::string& text) {
    if (inside(position, patterns_.size())) patterns_[position] = text;
}

// Every formatter is made anew, so pointers obtained earlier from formatterAtIndex or
// numberFormatterAt are dead afterwards.
void DisplayFormatTable::updateFormats() {
    formatters_.clear();
    for (std::size_t i = 0; i < names_.size() && i < patterns_.size(); ++i)
        formatters_.push_back(makeDisplayFormatter(patterns_[i], names_[i]));
}

void DisplayFormatTable::fillBuiltIn(DisplayFormatTable& table) {
    for (const BuiltInFormat& f : kBuiltInFormats) table.append(f.pattern, f.name);
}

namespace {

// The user's pattern of each slot that follows the settings.
struct UserSlot {
    int slot;
    const std::string* pattern;
};

// Holds addresses, not copies, so each pass of takeUserPatterns sees the settings as they are at
// that moment.
constexpr UserSlot kUserSlots[] = {
    {kDisplayDate, &dateFormatString},
    {kDisplayTime, &timeFormatString},
    {kDisplayCurrency, &currencyFormatString},
};

}  // namespace

// first is the position where the built-in rows begin in this table. A slot past the end is
// skipped, and an unchanged pattern keeps its formatter, so pointers to it stay valid.
void DisplayFormatTable::takeUserPatterns(int first) {
    for (const UserSlot& user : kUserSlots) {
        const auto at = static_cast<std::size_t>(first + user.slot);
        if (at >= patterns_.size() || patterns_[at] == *user.pattern) continue;
        patterns_[at] = *user.pattern;
        formatters_[at] = makeDisplayFormatter(patterns_[at], names_[at]);
    }
}

const DisplayFormatTable& DisplayFormatTable::builtIn() {
    static DisplayFormatTable table = [] {
        DisplayFormatTable t;
        fillBuiltIn(t);
        return t;
    }();
    // Follows the settings as the resource manager's list does; only a slot
    // whose pattern changed gets a new formatter.
    table.takeUserPatterns(0);
    return table;
}

void DisplayFormatTable::setDefaultsSource(DefaultsSource source) { defaultsSource() = std::move(source); }

// An installed source does the whole filling, user patterns included if it wants them. Otherwise
// the count is taken before the rows are appended: in a table already holding 5 formats, built-in
// slot 15 lands at position 20.
void DisplayFormatTable::fillDefaults(DisplayFormatTable& table) {
    if (defaultsSource()) return defaultsSource()(table);
    const int first = table.count();
    fillBuiltIn(table);
    table.takeUserPatterns(first);
}

}  // namespace vorn
