/*
 * Does the text work on format patterns and supplies the tables the page is built from. A pattern
 * is split at its semicolons, its sections are edited one by one and then joined again, which is
 * how both the precision and the currency symbol are changed. Other functions map a stored format
 * name to its row on the page and search the format table for an equal entry. Row numbers, the
 * order of the type defaults and the order of the negative forms depend on each other, so none can
 * be reordered alone.
 */
#include "panels/DisplayFormatPatterns.h"

#include "engine/DisplayFormatTable.h"
#include "engine/DisplayFormatter.h"
#include "engine/VornNumberFormatter.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace vorn {

namespace {

bool isDigitPlaceholder(char c) { return c == '0' || c == '#' || c == '?'; }

// Sets the count of decimals in one section. With 3, "#,##0.00" becomes "#,##0.000"; with 2, "0%"
// becomes "0.00%". When a dot is present and n is 0, the digits go but the dot stays.
std::string sectionWithPrecision(std::string section, int n) {
    const std::size_t dot = section.find('.');
    if (dot != std::string::npos) {
        std::size_t end = dot + 1;
        while (end < section.size() && std::isdigit(static_cast<unsigned char>(section[end]))) ++end;
        section.replace(dot + 1, end - dot - 1, std::string(static_cast<std::size_t>(n), '0'));
        return section;
    }
    if (n <= 0) return section;
    // The new decimals go after the last placeholder, ahead of a trailing percent sign or bracket.
    // A section without placeholders, such as "TEXT", is returned unchanged.
    std::size_t last = std::string::npos;
    for (std::size_t i = 0; i < section.size(); ++i)
        if (isDigitPlaceholder(section[i])) last = i;
    if (last == std::string::npos) return section;
    section.insert(last + 1, "." + std::string(static_cast<std::size_t>(n), '0'));
    return section;
}

// Where a number character starts at position i: its length, 0 for none.
std::size_t numberCharAt(std::string_view section, std::size_t i, std::string_view dec, std::string_view thou) {
    static constexpr std::string_view kNumberChars = "#_?0123456789";
    if (kNumberChars.find(section[i]) != std::string_view::npos) return 1;
    // A separator may take several bytes, so its full length is returned and the caller steps over
    // all of it.
    if (!dec.empty() && section.substr(i, dec.size()) == dec) return dec.size();
    if (!thou.empty() && section.substr(i, thou.size()) == thou) return thou.size();
    return 0;
}

std::string removeAll(std::string text, std::string_view what) {
    // An empty string is found at every position and erasing it removes nothing, so the loop below
    // would not end.
    if (what.empty()) return text;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
    return text;
}

}  // namespace

// The result has at least one section, so callers may use front and back without a test: an empty
// pattern gives one empty section, and "a;" gives "a" and an empty one.
std::vector<std::string> patternSections(std::string_view pattern) {
    std::vector<std::string> sections;
    std::size_t start = 0;
    for (;;) {
        const std::size_t semi = pattern.find(';', start);
        sections.emplace_back(pattern.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start));
        if (semi == std::string_view::npos) break;
        start = semi + 1;
    }
    return sections;
}

std::string joinSections(const std::vector<std::string>& sections) {
    std::string joined;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (i) joined += ';';
        joined += sections[i];
    }
    return joined;
}

// Changes the first and last sections. With 1, "#,##0.00;0.00;-#,##0.00" becomes
// "#,##0.0;0.00;-#,##0.0", its middle untouched. A single section is used for both ends: "0.00"
// becomes "0.0;0.0".
std::string patternWithPrecision(std::string_view pattern, int n) {
    n = std::clamp(n, 0, kMaxDisplayPrecision);
    std::vector<std::string> sections = patternSections(pattern);
    const std::string first = sectionWithPrecision(sections.front(), n);
    const std::string last = sectionWithPrecision(sections.back(), n);
    if (sections.size() == 3) return joinSections({first, sections[1], last});
    return first + ";" + last;
}

std::string patternWithCurrencySymbol(std::string_view pattern, std::string_view oldSymbol,
                                      std::string_view newSymbol, bool prefix, std::string_view decimalSeparator,
                                      std::string_view thousandSeparator) {
    // The old symbol is removed everywhere before the search, so the new one can change sides
    // without leaving the old one behind.
    std::vector<std::string> sections = patternSections(removeAll(std::string(pattern), oldSymbol));
    for (std::string& section : sections) {
        std::size_t first = 0;
        std::size_t length = 0;
        for (; first < section.size(); ++first)
            if ((length = numberCharAt(section, first, decimalSeparator, thousandSeparator))) break;
        // A section without a number character gets no symbol.
        if (first >= section.size()) continue;
        if (prefix) {
            section.insert(first, newSymbol);
            continue;
        }
        // A suffix goes right after the unbroken run of number characters: with "EUR",
        // "(#,##0.00)" becomes "(#,##0.00EUR)". This needs the separators that the pattern uses,
        // or the run would end at the first comma.
        std::size_t end = first;
        while (end < section.size() && (length = numberCharAt(section, end, decimalSeparator, thousandSeparator)))
            end += length;
        section.insert(end, newSymbol);
    }
    return joinSections(sections);
}

// Reads a leading number and ignores what follows it: " +3 places" gives 3, while "abc", an empty
// text and "-2" give 0.
int precisionFromText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long value = 0;
    bool any = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        any = true;
        // The cap at each digit keeps a long row of digits from overflowing; the real limit is
        // applied at the end.
        value = std::min<long>(value * 10 + (text[i] - '0'), 1000);
    }
    if (!any || negative) return 0;
    return static_cast<int>(std::min<long>(value, kMaxDisplayPrecision));
}

// Compares only the first four characters, so names that differ later share a row. A null name, a
// shorter one or one that matches no entry falls through to the time row.
DisplayFormatPageRow pageRowForName(const char* name) {
    static const struct {
        const char* prefix;
        DisplayFormatPageRow row;
    } kRows[] = {
        {"Gene", {0, DisplayFormatBox::general, "General", "General"}},
        {"Nume", {1, DisplayFormatBox::numeric, "Numeric", "Numeric"}},
        {"Curr", {2, DisplayFormatBox::currency, "Currency", "Currency"}},
        {"Scie", {3, DisplayFormatBox::sciper, "Scientific", "Scientific"}},
        {"Perc", {4, DisplayFormatBox::sciper, "Percentage", "Percentage"}},
        {"TEXT", {5, DisplayFormatBox::text, "Text", "Text"}},
        {"Date", {6, DisplayFormatBox::date, "Date", "Date"}},
    };
    if (name && std::strlen(name) >= 4)
        for (const auto& entry : kRows)
            if (std::strncmp(name, entry.prefix, 4) == 0) return entry.row;
    return {7, DisplayFormatBox::time, "Time", "Time"};
}

// The position in this list is the row on the page, and it must agree with the row numbers in
// pageRowForName.
const std::vector<DisplayTypeDefault>& displayTypeDefaults() {
    static const std::vector<DisplayTypeDefault> types = {
        {"General", "General", "General", DisplayFormatBox::general},
        {"Numeric", "#,##0.00;0.00;-#,##0.00", "Numeric", DisplayFormatBox::numeric},
        {"Currency", "$#,##0.00;$0.00;$#,##0.00", "Currency", DisplayFormatBox::currency},
        {"Scientific", "0.00E+00;0;-0.00E+00", "Scientific", DisplayFormatBox::sciper},
        {"Percent", "#0.0%;0%;-#0.0%", "Percentage", DisplayFormatBox::sciper},
        {"Text", "TEXT", "Text", DisplayFormatBox::text},
        {"Date", "%d %B %Y", "Date", DisplayFormatBox::date},
        {"Time", "%H:%M:%S", "Time", DisplayFormatBox::time},
    };
    return types;
}

// The position of a form is stored as the formatter's negative option, so reordering the list
// would change which row a stored option selects. The same holds for the numeric forms.
const std::vector<std::string>& currencyNegativeForms() {
    static const std::vector<std::string> forms = {
        "$#,##0.00;-$#,##0.00",       "$#,##0.00;[Red]$#,##0.00",   "$#,##0.00;[Red]-$#,##0.00",
        "$#,##0.00;($#,##0.00)",      "$#,##0.00;[Red]($#,##0.00)",
    };
    return forms;
}

const std::vector<std::string>& numericNegativeForms() {
    static const std::vector<std::string> forms = {
        "#,##0.00;0;-#,##0.00",  "#,##0.00;0;[Red]#,##0.00",   "#,##0.00;[Red]-#,##0.00",
        "#,##0.00;0;(#,##0.00)", "#,##0.00;0;[Red](#,##0.00)",
    };
    return forms;
}

// Returns the first entry equal in pattern, name and formatter, or -1. Two entries with the same
// text but different separators stay distinct, because number formatters are compared as well.
int findDisplayFormat(const DisplayFormatTable& table, const std::string& pattern, const std::string& name,
                      const VornNumberFormatter* number) {
    for (int i = 0; i < table.count(); ++i) {
        const char* p = table.patternAtIndex(i);
        const char* n = table.nameAtIndex(i);
        if (!p || !n || pattern != p || name != n) continue;
        const DisplayFormatter* formatter = table.formatterAtIndex(i);
        if (!formatter) continue;
        // Without a number formatter to compare, any date entry with the same pattern and name
        // will do.
        if (!number) {
            if (formatter->isDateFormatter()) return i;
            continue;
        }
        const auto* entry = dynamic_cast<const NumberDisplayFormatter*>(formatter);
        if (entry && entry->formatter() == *number) return i;
    }
    return -1;
}

}  // namespace vorn
