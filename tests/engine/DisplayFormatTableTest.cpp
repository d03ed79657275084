/*
 * Checks the table that gives each display format code, used as an index, its pattern, name and
 * formatter. The name decides the kind of formatter and the pattern what it shows. fillBuiltIn
 * stores the shipped patterns, while builtIn() and fillDefaults put the user's date, time and
 * currency settings in their slots. Those settings are globals read at the moment of the call,
 * which the tests rely on.
 */
#include "engine/DisplayFormatTable.h"

#include "engine/DateSettings.h"
#include "engine/NumberSettings.h"
#include "tests/common/TimeZoneGuard.h"

#include <gtest/gtest.h>

namespace vorn {

namespace {

TEST(DisplayFormatTable, BuiltInTableGivesEachCodeItsFormatter) {
    DisplayFormatTable shipped;
    DisplayFormatTable::fillBuiltIn(shipped);
    EXPECT_STREQ(shipped.patternAtIndex(15), "%d-%b-%Y");
    EXPECT_STREQ(shipped.patternAtIndex(31), "$#,##0.00;$-;($#,##0.00)");
    const DisplayFormatTable& t = DisplayFormatTable::builtIn();
    ASSERT_EQ(t.count(), 37);
    EXPECT_STREQ(t.nameAtIndex(0), "General");
    EXPECT_STREQ(t.nameAtIndex(28), "TEXT");
    // The slots that follow the settings hold the user's patterns.
    EXPECT_EQ(t.patternAtIndex(15), dateFormatString);
    EXPECT_EQ(t.patternAtIndex(20), timeFormatString);
    EXPECT_EQ(t.patternAtIndex(31), currencyFormatString);
    // The name decides: Date and Time names get date formatters.
    for (int code = 0; code < t.count(); ++code) {
        const std::string name = t.nameAtIndex(code);
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(t.formatterAtIndex(code)->isDateFormatter(), name.rfind("Date", 0) == 0 || name.rfind("Time", 0) == 0)
            << code;
    }
    EXPECT_EQ(t.patternAtIndex(-1), nullptr);
    EXPECT_EQ(t.nameAtIndex(37), nullptr);
    EXPECT_EQ(t.formatterAtIndex(37), nullptr);
}

TEST(DisplayFormatTable, FormattersShowNumbersAndDates) {
    TimeZoneGuard utc("UTC");
    const DisplayFormatTable& t = DisplayFormatTable::builtIn();
    EXPECT_EQ(t.formatterAtIndex(4)->stringFor(1234.5), "1,234.50");
    // Serial 0 is midnight on 1 January 2001 in UTC, and 3723 below is 3600 + 2 * 60 + 3 seconds
    // after it.
    EXPECT_EQ(t.formatterAtIndex(14)->stringFor(0.0), "01/01/2001");
    EXPECT_EQ(t.formatterAtIndex(21)->stringFor(3723.0), "01:02:03");
    EXPECT_TRUE(t.formatterAtIndex(9)->scalesPercent());
    EXPECT_FALSE(t.formatterAtIndex(2)->scalesPercent());
    // Infinity is no date, so the formatter returns an empty optional instead of a text.
    EXPECT_FALSE(t.formatterAtIndex(15)->stringFor(1.0 / 0.0).has_value());
}

// A sheet of no workbook and a workbook made without the resource list show
// a cell alike, also after the user's date pattern changed.
TEST(DisplayFormatTable, BuiltInAndDefaultTablesFollowTheUserPatterns) {
    TimeZoneGuard utc("UTC");
    const std::string launchDate = dateFormatString;
    dateFormatString = "%d.%m.%Y";
    DisplayFormatTable defaults;
    DisplayFormatTable::fillDefaults(defaults);
    const DisplayFormatTable& builtIn = DisplayFormatTable::builtIn();
    // Restored before the first assertion, so a failing ASSERT cannot leave the changed pattern
    // behind for later tests.
    dateFormatString = launchDate;
    ASSERT_EQ(defaults.count(), builtIn.count());
    for (int code = 0; code < builtIn.count(); ++code) {
        EXPECT_STREQ(defaults.patternAtIndex(code), builtIn.patternAtIndex(code)) << code;
        EXPECT_EQ(defaults.formatterAtIndex(code)->stringFor(0.0), builtIn.formatterAtIndex(code)->stringFor(0.0)) << code;
    }
    // The reference taken during the change still shows the dotted pattern; only the next call of
    // builtIn() takes in the restored setting.
    EXPECT_EQ(builtIn.formatterAtIndex(15)->stringFor(0.0), "01.01.2001");
    EXPECT_EQ(DisplayFormatTable::builtIn().formatterAtIndex(15)->stringFor(0.0), "Mon 01 Jan, 2001");
}

TEST(DisplayFormatTable, ReplacedPatternsTakeEffectWithUpdateFormats) {
    DisplayFormatTable t;
    t.append("0.00", "Number02");
    t.append("%Y", "Dat");  // too short to be a date name
    EXPECT_FALSE(t.formatterAtIndex(1)->isDateFormatter());
    t.replacePattern(0, "0.0");
    // The table has two entries, so index 5 is out of range and changes nothing, not even the
    // count.
    t.replacePattern(5, "ignored");
    // replacePattern alone leaves the formatter as append made it; updateFormats has to run before
    // "0.0" shows.
    EXPECT_EQ(t.formatterAtIndex(0)->stringFor(2.0), "2.00");
    t.updateFormats();
    EXPECT_EQ(t.formatterAtIndex(0)->stringFor(2.0), "2.0");
    EXPECT_EQ(t.count(), 2);
}

TEST(DisplayFormatName, DateAndTimeNames) {
    EXPECT_TRUE(isDateOrTimeName("Date02"));
    EXPECT_TRUE(isDateOrTimeName("Time"));
    EXPECT_FALSE(isDateOrTimeName("Dat"));
    EXPECT_FALSE(isDateOrTimeName("date02"));
    EXPECT_FALSE(isDateOrTimeName("TEXT"));
}

}  // namespace

}  // namespace vorn
