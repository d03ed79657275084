// The display-format page's text work: decimals, currency symbols, the
// precision fields' text, the rows names open, and finding a built format
// again in a table.
#include "panels/DisplayFormatPatterns.h"

#include "engine/DisplayFormatTable.h"
#include "engine/VornNumberFormatter.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {

// Checks the pattern functions on plain strings, without any widget, mostly from tables of inputs
// and expected results. Precision and currency edits take a pattern apart at its semicolons and
// give the sections back joined, names choose a row of the page, and findDisplayFormat() looks for
// an entry equal to a built format. Out-of-range or unreadable input is expected to give a usable
// value, not an error.
TEST(DisplayFormatPatterns, PrecisionEditsTheFirstAndLastSections) {
    // Just the first and last sections change, so the zero section in the middle keeps its form.
    // Counts are held between 0 and 15: 99 gives fifteen zeros and -1 behaves as 0. With 0 a point
    // already there stays, but none is added to a pattern without one.
    const struct {
        const char* pattern;
        int n;
        const char* expected;
    } cases[] = {
        {"#,##0.00;0;-#,##0.00", 0, "#,##0.;0;-#,##0."},
        {"#,##0.00;0;-#,##0.00", 3, "#,##0.000;0;-#,##0.000"},
        {"$#,##0.00;($#,##0.00)", 1, "$#,##0.0;($#,##0.0)"},
        {"0.00E+00", 4, "0.0000E+00;0.0000E+00"},  // one section becomes two
        {"#,##0;-#,##0", 2, "#,##0.00;-#,##0.00"},  // no "." yet
        {"#,##0;-#,##0", 0, "#,##0;-#,##0"},
        {"0%", 1, "0.0%;0.0%"},
        {"TEXT", 2, "TEXT;TEXT"},                    // nothing to give decimals to
        {"#,##0.00;0;-#,##0.00", 99, "#,##0.000000000000000;0;-#,##0.000000000000000"},
        {"#,##0.00;0;-#,##0.00", -1, "#,##0.;0;-#,##0."},
    };
    for (const auto& c : cases) EXPECT_EQ(patternWithPrecision(c.pattern, c.n), c.expected) << c.pattern << " " << c.n;
}

TEST(DisplayFormatPatterns, CurrencySymbolKeepsTheSectionsAPatternHas) {
    // As a suffix the symbol goes right after the number characters, so a closing parenthesis
    // stays outside it: "($#,##0.00)" becomes "(#,##0.00kr)". As a prefix it goes directly before
    // them, after any "[Red]" or minus sign.
    const struct {
        std::string pattern;
        std::string symbol;
        bool prefix;
        std::string expected;
    } cases[] = {
        {"$#,##0.00;$0.00;$#,##0.00", "kr", false, "#,##0.00kr;0.00kr;#,##0.00kr"},
        {"$#,##0.00;$0.00;$#,##0.00", "kr", true, "kr#,##0.00;kr0.00;kr#,##0.00"},
        {"$#,##0.00;[Red]($#,##0.00)", "kr", false, "#,##0.00kr;[Red](#,##0.00kr)"},
        {"$#,##0.00;[Red]-$#,##0.00", "EUR", true, "EUR#,##0.00;[Red]-EUR#,##0.00"},
        {"$#,##0.00;-$#,##0.00", "", true, "#,##0.00;-#,##0.00"},
        {"$#,##0.00;General", "kr", false, "#,##0.00kr;General"},  // a section without numbers stays
        {"$#,##0.00", std::string(200, 'x'), false, "#,##0.00" + std::string(200, 'x')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(patternWithCurrencySymbol(c.pattern, "$", c.symbol, c.prefix, ".", ","), c.expected) << c.pattern;
    // Without thousand separators the comma ends the run of number characters.
    EXPECT_EQ(patternWithCurrencySymbol("$#,##0", "$", "kr", false, ".", ""), "#kr,##0");
}

TEST(DisplayFormatPatterns, PrecisionTextIsClampedToFifteen) {
    // Leading digits are read and the rest is dropped, so "3x" gives 3; a text without leading
    // digits gives 0. The fourteen-digit case must end at 15 as well.
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"2", 2}, {" 7", 7}, {"-1", 0}, {"99", 15}, {"abc", 0}, {"", 0}, {"3x", 3}, {"99999999999999", 15}};
    for (const auto& c : cases) EXPECT_EQ(precisionFromText(c.text), c.expected) << c.text;
}

TEST(DisplayFormatPatterns, NamesOpenTheirRowByTheFirstFourCharacters) {
    // The comparison respects case, so "TEXT" opens its own row while "Text" does not. "Gen" is
    // shorter than four characters and matches nothing. Unknown names and a null name all fall to
    // the last row, Time.
    const struct {
        const char* name;
        int row;
        DisplayFormatBox box;
        const char* title;
    } cases[] = {
        {"General", 0, DisplayFormatBox::general, "General"},
        {"Numeric", 1, DisplayFormatBox::numeric, "Numeric"},
        {"Currency", 2, DisplayFormatBox::currency, "Currency"},
        {"Scientific", 3, DisplayFormatBox::sciper, "Scientific"},
        {"Percentage", 4, DisplayFormatBox::sciper, "Percentage"},
        {"TEXT", 5, DisplayFormatBox::text, "Text"},
        {"Date1", 6, DisplayFormatBox::date, "Date"},
        {"Time2", 7, DisplayFormatBox::time, "Time"},
        {"Number03", 7, DisplayFormatBox::time, "Time"},
        {"Fraction01", 7, DisplayFormatBox::time, "Time"},
        {"Text", 7, DisplayFormatBox::time, "Time"},
        {"Gen", 7, DisplayFormatBox::time, "Time"},
        {nullptr, 7, DisplayFormatBox::time, "Time"},
    };
    for (const auto& c : cases) {
        const DisplayFormatPageRow row = pageRowForName(c.name);
        // A null name is replaced before it is streamed, since streaming a null character pointer
        // is undefined.
        EXPECT_EQ(row.row, c.row) << (c.name ? c.name : "(none)");
        EXPECT_EQ(row.box, c.box) << (c.name ? c.name : "(none)");
        EXPECT_STREQ(row.title, c.title);
    }
}

TEST(DisplayFormatPatterns, FindsAnEntryByNamePatternAndSettings) {
    DisplayFormatTable table;
    table.append("#,##0.00;0;-#,##0.00", "Numeric");
    table.append("%d %B %Y", "Date");
    VornNumberFormatter number;
    number.setFormat("#,##0.00;0;-#,##0.00");
    *table.numberFormatterAt(0) = number.copy();
    EXPECT_EQ(findDisplayFormat(table, "#,##0.00;0;-#,##0.00", "Numeric", &number), 0);
    EXPECT_EQ(findDisplayFormat(table, "#,##0.00;0;-#,##0.00", "Currency", &number), -1);
    EXPECT_EQ(findDisplayFormat(table, "%d %B %Y", "Date", nullptr), 1);
    // The Date entry was given no number formatter, so a search that brings one does not match it,
    // though name and pattern agree.
    EXPECT_EQ(findDisplayFormat(table, "%d %B %Y", "Date", &number), -1);
    // The table entry holds its own copy, so this changes just the formatter being searched for,
    // and the two now differ.
    number.setNegOption(3);  // another setting is another format
    EXPECT_EQ(findDisplayFormat(table, "#,##0.00;0;-#,##0.00", "Numeric", &number), -1);
}

}  // namespace vorn
