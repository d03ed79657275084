/*
 * Checks the writers that turn doubles into text. Tbftoa gives the shortest text that reads back,
 * and doubleToFixed a set number of places. The comma and dollar writers add grouping and
 * brackets, while formatNumber and formatDate choose a layout by display code. Some return their
 * text and others fill a caller's buffer, so the tests also settle whether the buffer's old
 * content is replaced, extended or left alone.
 */
#include "engine/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace vorn {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct TextCase {
    double value;
    const char* text;
};

// Plain digits are used from 1e-20 up to 1e20 and an exponent at 1e-21 and 1e21. Digits beyond the
// shortest ones become zeros, so 123456789012345678 ends in 680. The literal 9007199254740993 is
// not a double and is already ...992 when passed.
TEST(Tbftoa, WritesTheShortestTextThatReadsBack) {
    const TextCase cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {-0.5, "-0.5"},
        {0.1, "0.1"},
        {12.5, "12.5"},
        {2.9999999999999996, "2.9999999999999996"},
        {1.0 / 3, "0.3333333333333333"},
        {1e15, "1000000000000000"},
        {1e16, "10000000000000000"},
        {123456789012345678.0, "123456789012345680"},
        {-9007199254740993.0, "-9007199254740992"},
        {1e-9, "0.000000001"},
        {1.5e-8, "0.000000015"},
        {1e20, "100000000000000000000"},
        {1e21, "1e+21"},
        {1e-20, "0.00000000000000000001"},
        {1e-21, "1e-21"},
        {-2.5e-300, "-2.5e-300"},
        {1e300, "1e+300"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {kNaN, "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(Tbftoa(c.value), c.text) << c.text;
    }
}

struct FixedCase {
    double value;
    int precision;
    const char* text;
};

// The minus depends on the value and not on the digits shown: -0.001 keeps it as "-0.00", while
// -1e-17 loses it at 2 places and at 20. A negative precision acts as 0. At 30 places 0.1 shows
// the digits of its stored binary value.
TEST(DoubleToFixed, RoundsAndPadsToThePrecision) {
    const FixedCase cases[] = {
        {0.005, 2, "0.01"},
        {1.005, 2, "1.01"},
        {-1234.5, 2, "-1234.50"},
        {0.5, 0, "1"},
        {2.5, 0, "3"},
        {5, 0, "5"},
        {0, 3, "0.000"},
        {-1e-17, 2, "0.00"},
        {-1e-17, 20, "0.00000000000000001000"},
        {-0.001, 2, "-0.00"},
        {1e20, 2, "100000000000000000000.00"},
        {kNaN, 2, "NaN"},
        {kInf, 2, "Infinity"},
        {-kInf, 0, "-Infinity"},
        {1e100, 0, "Infinity"},
        {1e99, 2, "Infinity"},
        {7, -3, "7"},
        {0.1, 30, "0.100000000000000005551115123126"},
        {123456789.125, 10, "123456789.1250000000"},
    };
    for (const FixedCase& c : cases) {
        EXPECT_EQ(doubleToFixed(c.value, c.precision), c.text) << c.value << " " << c.precision;
    }
}

TEST(DoubleToFixed, NeverWritesMoreThanAHundredDigits) {
    // The limit counts digits on both sides of the point. This value has 100 whole digits and
    // passes with no places, whereas 1e99 with 2 places would need 102 and is written "Infinity".
    const std::string below = doubleToFixed(9.999999999999999e99, 0);
    EXPECT_EQ(below.size(), 100u);
    EXPECT_EQ(below.substr(0, 15), "999999999999999");
    // One whole digit, the point and 99 places make 101 characters.
    EXPECT_EQ(doubleToFixed(1, 500).size(), 101u);  // the precision is limited to 99
    EXPECT_EQ(doubleToFixed(1, 500).substr(0, 3), "1.0");
    EXPECT_EQ(doubleToFixed(0.25, 99).size(), 101u);
}

// A positive text ends in a space where a negative one has its closing bracket. Negative zero
// counts as positive, but -0.001 keeps its brackets even though only zeros show.
TEST(DoubleToCommaStr, GroupsThousandsAndBracketsNegatives) {
    const FixedCase cases[] = {
        {-1234.5, 2, "(1,234.50)"},
        {1234567.891, 2, "1,234,567.89 "},
        {123, 0, "123 "},
        {1000, 0, "1,000 "},
        {999.999, 2, "1,000.00 "},
        {100000, 1, "100,000.0 "},
        {0, 2, "0.00 "},
        {-0.0, 2, "0.00 "},
        {-0.001, 2, "(0.00)"},
        {kNaN, 2, "NaN "},
        {-kInf, 2, "(Infinity)"},
    };
    for (const FixedCase& c : cases) {
        EXPECT_EQ(doubleToCommaStr(c.value, c.precision), c.text) << c.value;
    }
    std::string buffer = "x";
    // This writer appends to the buffer, which is why the x stays in front.
    doubleToDollarStr(-1234.5, 2, buffer);
    EXPECT_EQ(buffer, "x(1,234.50)");
}

struct FormatCase {
    double value;
    int precision;
    int code;
    std::string text;
};

// Code 0 keeps six significant digits and ignores the precision. Code 9 drops the minus when the
// rounded percentage is zero: -0.004 is -0.4%, shown as "0%" without places. Code 37 draws one
// sign per whole unit, cutting -3.7 to three and stopping at 500.
TEST(FormatNumber, WritesTheTextOfEachDisplayCode) {
    const FormatCase cases[] = {
        {1234567, 2, 0, "1.23457e+06"},
        {0.5, 2, 0, "0.5"},
        {100000, 0, 0, "100000"},
        {0.005, 2, 2, "0.01"},
        {-1234.5, 2, 3, "(1,234.50)"},
        {0.004, 0, 9, "0%"},
        {-0.004, 0, 9, "0%"},
        {0.006, 0, 9, "1%"},
        {-0.006, 0, 9, "-1%"},
        {-0.004, 1, 9, "-0.4%"},
        {0.125, 1, 9, "12.5%"},
        {12345, 2, 11, "1.23e+04"},
        {1234.5, 2, 31, "1,234.50 "},
        {-3.7, 0, 37, "---"},
        {3.7, 0, 37, "+++"},
        {0, 0, 37, ""},
        {-0.5, 0, 37, ""},
        {501, 0, 37, std::string(500, '+')},
        {-1e300, 0, 37, std::string(500, '-')},
        {kNaN, 0, 37, ""},
        {0, 0, 15, "01-Jan-2001"},
        {5, 2, 1, ""},
        {5, 2, -1, ""},
        {5, 2, 1000, ""},
    };
    for (const FormatCase& c : cases) {
        // The old content must be gone in every row, including those with codes 1, -1 and 1000,
        // which leave the buffer empty.
        std::string buffer = "old";
        formatNumber(buffer, c.value, c.precision, c.code);
        EXPECT_EQ(buffer, c.text) << c.value << " code " << c.code;
    }
}

TEST(FormatNumber, IgnoresTheLocale) {
    // A null result means the locale is not installed and the current one is unchanged, so nothing
    // needs restoring before the skip.
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (german == nullptr) {
        GTEST_SKIP() << "no German locale installed";
    }
    std::string buffer;
    formatNumber(buffer, 1234.5, 2, 9);
    EXPECT_EQ(buffer, "123450.00%");
    formatNumber(buffer, 0.5, 2, 0);
    EXPECT_EQ(buffer, "0.5");
    EXPECT_EQ(Tbftoa(0.25), "0.25");
    // The locale belongs to the whole process, so it is set back before other tests run. The
    // checks above are EXPECTs, which do not return early and so cannot bypass this.
    std::setlocale(LC_ALL, "C");
}

TEST(FormatDate, WritesEveryDateAndTimeCode) {
    // 29 February 2004, 13:05:09 GMT.
    const double serial = 1154 * 86400.0 + 13 * 3600 + 5 * 60 + 9;
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {15, "29-Feb-2004"},         {16, "29-Feb"},      {17, "Feb 2004"},
        {22, "02/29/2004 13:05"},    {24, "02/29"},       {33, "02/29/2004 13:05:09"},
        {34, "13:05:09"},            {35, "13:05"},       {36, "02/29/2004"},
    };
    for (const auto& c : cases) {
        std::string buffer;
        EXPECT_TRUE(formatDate(buffer, serial, c.code));
        EXPECT_EQ(buffer, c.text) << c.code;
    }
    std::string untouched = "keep";
    // For a code that is not a date, formatDate returns false and leaves the buffer alone, unlike
    // formatNumber, which empties it.
    EXPECT_FALSE(formatDate(untouched, serial, 2));
    EXPECT_FALSE(formatDate(untouched, serial, 20));
    EXPECT_EQ(untouched, "keep");
}

TEST(FormatDate, SurvivesSerialsOutsideTheCalendar) {
    std::string buffer;
    // None of these serials falls in years 1 to 9999, and converting such doubles straight to an
    // integer could be undefined. Even NaN must yield some text.
    for (double serial : {1e300, -1e300, kInf, -kInf, kNaN, 1e18, -1e18}) {
        EXPECT_TRUE(formatDate(buffer, serial, 33));
        EXPECT_FALSE(buffer.empty());
    }
    // Serials past either end are held at the calendar's last or first day.
    formatDate(buffer, 1e300, 15);
    EXPECT_EQ(buffer, "31-Dec-9999");
    formatDate(buffer, -1e300, 36);
    EXPECT_EQ(buffer, "01/01/0001");
}

}  // namespace

}  // namespace vorn
