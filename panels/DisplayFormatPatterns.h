#pragma once
// The text work of the display-format page, kept apart from its widgets:
// how a pattern changes with the decimals and the currency symbol, which
// page row and box a display format's name opens, what a precision field's
// text means, and how a built format is found again in the workbook's
// display-format table.

#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class DisplayFormatTable;
class VornNumberFormatter;

inline constexpr int kMaxDisplayPrecision = 15;

// The pattern's sections, split at ";" (an empty pattern is one empty
// section).
std::vector<std::string> patternSections(std::string_view pattern);
std::string joinSections(const std::vector<std::string>& sections);

// The first and the last section get n decimals (the middle one of three is
// left alone; one section becomes two equal ones). After the first "." the
// run of digits becomes n zeros; a section without "." gets "." and n zeros
// after its last digit placeholder when n > 0, and stays as it is for n = 0.
std::string patternWithPrecision(std::string_view pattern, int n);

// Every oldSymbol is removed, then newSymbol goes into each section before
// its first number character (prefix) or after the run of number characters
// that starts there (suffix). The number characters are "#_?0-9" and the two
// separators (the thousand one only when not empty). A section without a
// number character is kept as it is, and so is the number of sections.
std::string patternWithCurrencySymbol(std::string_view pattern, std::string_view oldSymbol,
                                      std::string_view newSymbol, bool prefix, std::string_view decimalSeparator,
                                      std::string_view thousandSeparator);

// A precision field's text as a number of decimals: leading blanks skipped,
// an optional sign and digits read, clamped to 0..kMaxDisplayPrecision; text
// that is no number gives 0.
int precisionFromText(std::string_view text);

// What the page shows for a loaded display format, by the first four
// characters of its name (a name shorter than four characters, or none,
// matches nothing).
enum class DisplayFormatBox { general, numeric, currency, sciper, text, date, time };
struct DisplayFormatPageRow {
    int row;
    DisplayFormatBox box;
    const char* name;   // the name a new entry gets
    const char* title;  // the title of the detail box
};
DisplayFormatPageRow pageRowForName(const char* name);

// The type list's choice: row 0..7 of "General" .. "Time"; the default
// pattern and name of each.
struct DisplayTypeDefault {
    const char* typeName;
    const char* pattern;
    const char* name;
    DisplayFormatBox box;
};
const std::vector<DisplayTypeDefault>& displayTypeDefaults();
const std::vector<std::string>& currencyNegativeForms();
const std::vector<std::string>& numericNegativeForms();

// The position of an entry with this name and pattern whose formatter is a
// number formatter equal to `number` (or, when `number` is null, a date
// formatter); -1 when none.
int findDisplayFormat(const DisplayFormatTable& table, const std::string& pattern, const std::string& name,
                      const VornNumberFormatter* number);

}  // namespace vorn
