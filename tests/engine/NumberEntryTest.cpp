/*
 * Runs the number readers over tables of text and compares what they return with exact expected
 * values. The form of lenOfNumber with a value argument judges a whole entry and answers 1 or 0,
 * while its shorter forms measure the number at the start of a text. Vatof and Tbatof turn such a
 * leading number into a double, so the forms are held to different rules for the same text. The
 * currency tests also change the shared currency_sym, which lenOfNumber consults on each call.
 */
#include "engine/EngineSettingsSnapshot.h"
#include "engine/NumberEntry.h"
#include "engine/NumberSettings.h"
#include "tests/common/SettingsGlobalsGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace vorn {

namespace {

// In rows with result 0 the kind and value columns are filler; the loop compares them only when
// the text is accepted.
struct EntryCase {
    const char* text;
    int result;
    int kind;
    double value;
};

// Kind is 0 for plain, 1 for percent, 2 for an exponent and 3 for currency, and an exponent
// outranks the currency sign: "$5e3" is kind 2. Commas are dropped wherever they stand, so "1,2,3"
// is 123. Spaces are passed over once an exponent has begun, so "5e1 2" is 5e12, yet "12 " is
// refused. Capital E is refused after a currency sign.
TEST(NumberEntryForm, DecidesWhetherTheWholeTextIsANumber) {
    const EntryCase cases[] = {
        {"1,234.5", 1, 0, 1234.5},
        {"1,2,3", 1, 0, 123},
        {"-$5", 1, 3, -5},
        {"$1,234.50", 1, 3, 1234.5},
        {"12%", 1, 1, 0.12},
        {"%12", 1, 1, 0.12},
        {"12.3%", 1, 1, 0.123},
        {"5e3", 1, 2, 5000},
        {"5E3", 1, 2, 5000},
        {"$5e3", 1, 2, 5000},
        {"1.5e-3", 1, 2, 0.0015},
        {"2e+2", 1, 2, 200},
        {"5e3 ", 1, 2, 5000},
        {"5e1 2", 1, 2, 5e12},
        {"  \t\n42", 1, 0, 42},
        {".5", 1, 0, 0.5},
        {"5.", 1, 0, 5},
        {"0", 1, 0, 0},
        {"-0", 1, 0, 0},
        {"$-5", 0, 0, 0},
        {"+5", 0, 0, 0},
        {"$5E3", 0, 0, 0},
        {"12%E3", 0, 0, 0},
        {"1.2.3", 0, 0, 0},
        {"-", 0, 0, 0},
        {"$", 0, 0, 0},
        {".", 0, 0, 0},
        {"e5", 0, 0, 0},
        {"12 ", 0, 0, 0},
        {"1 2", 0, 0, 0},
        {"--5", 0, 0, 0},
        {"$$5", 0, 0, 0},
        {"5e", 0, 0, 0},
        {"5ex", 0, 0, 0},
        {"5e+", 0, 0, 0},
        {"5e- ", 0, 0, 0},
        {"5e3x", 0, 0, 0},
        {"5e3.1", 0, 0, 0},
        {"", 0, 0, 0},
        {"   ", 0, 0, 0},
        {"hello", 0, 0, 0},
        {"1/2", 0, 0, 0},
    };
    for (const EntryCase& c : cases) {
        // No accepted text has kind -7, so finding it afterwards proves that a refusal left kind
        // unwritten.
        int kind = -7;
        double value = -7;
        EXPECT_EQ(lenOfNumber(c.text, kind, value), c.result) << c.text;
        if (c.result == 1) {
            EXPECT_EQ(kind, c.kind) << c.text;
            // The comparison is exact: "12.3%" must give the very double of the literal 0.123, not
            // a neighbour.
            EXPECT_EQ(value, c.value) << c.text;
            // -0.0 == 0 is true, so only signbit can tell that "-0" came back as positive zero.
            if (value == 0) {
                EXPECT_FALSE(std::signbit(value)) << c.text << ": zero is never negative";
            }
        } else {
            EXPECT_EQ(kind, -7) << c.text;
        }
    }
}

// The texts include the largest double, the smallest subnormal, and 9007199254740993, which lies
// midway between two doubles and so tests the rounding of ties.
TEST(NumberEntryForm, ConvertsCorrectlyRounded) {
    // Each must be the double nearest its decimal value, as strtod gives it.
    const char* texts[] = {
        "0.1", "12.5", "0.3", "2.9999999999999996", "1.7976931348623157e308", "4.9406564584124654e-324",
        "2.2250738585072011e-308", "123456789012345678901234567890", "9007199254740993",
        "0.000000000000000000000000000000000000001234",
    };
    for (const char* text : texts) {
        int kind;
        double value;
        // kind and value start uninitialised, so a refusal must end the test here before they are
        // read.
        ASSERT_EQ(lenOfNumber(text, kind, value), 1) << text;
        EXPECT_EQ(value, std::strtod(text, nullptr)) << text;
        EXPECT_EQ(Vatof(text), std::strtod(text, nullptr)) << text;
    }
}

TEST(NumberEntryForm, LongDigitRunsNeitherOverflowNorLoseRounding) {
    int kind;
    double value;
    // A thousand-digit mantissa whose value is decided by a digit far beyond
    // the kept ones: 2^53 + 1 followed by many zeros and a final 1 rounds up.
    std::string halfway = "9007199254740993." + std::string(2000, '0') + "1";
    ASSERT_EQ(lenOfNumber(halfway, kind, value), 1);
    // Doubles next to 2^53 are 2 apart, so 2^53 + 1 is a tie that would go to the even neighbour
    // 9007199254740992. The far-off final 1 lifts it above the tie, to ...994.
    EXPECT_EQ(value, 9007199254740994.0);
    EXPECT_EQ(value, std::strtod(halfway.c_str(), nullptr));

    // About 7.8e4999 is beyond the range of a double, but the text is still a number: the result
    // is 1 and the value infinite.
    std::string manyDigits(5000, '7');
    ASSERT_EQ(lenOfNumber(manyDigits, kind, value), 1);
    EXPECT_TRUE(std::isinf(value));

    // The digits alone mean 5e-3001 and the exponent adds 3001, giving 5. Treating either part as
    // zero or infinity before joining them would lose the value.
    std::string tinyPoint = "0." + std::string(3000, '0') + "5e3001";
    ASSERT_EQ(lenOfNumber(tinyPoint, kind, value), 1);
    EXPECT_EQ(value, 5);

    // An exponent of 4000 nines fits no integer type, so it has to saturate instead of wrapping
    // round.
    ASSERT_EQ(lenOfNumber("1e" + std::string(4000, '9'), kind, value), 1);
    EXPECT_TRUE(std::isinf(value));
    EXPECT_EQ(kind, 2);
    ASSERT_EQ(lenOfNumber("1e-" + std::string(4000, '9'), kind, value), 1);
    EXPECT_EQ(value, 0.0);
    // A negative value that underflows gives plain zero, without the sign.
    ASSERT_EQ(lenOfNumber("-1e-400", kind, value), 1);
    EXPECT_EQ(value, 0.0);
    EXPECT_FALSE(std::signbit(value));

    EXPECT_TRUE(std::isinf(Vatof("1e99999999999999999999")));
    EXPECT_EQ(Vatof("1e-99999999999999999999"), 0.0);
    // Every exponent digit is still measured: 2 characters for "1e" plus 4000 nines, stopping at
    // the x.
    EXPECT_EQ(lenOfNumber("1e" + std::string(4000, '9') + "x"), 4002);
}

TEST(NumberEntryForm, StaysInsideTheTextItIsGiven) {
    const std::string buffer = "12x";
    int kind;
    double value;
    // The view ends before the x; a reader going one character too far would refuse the text.
    EXPECT_EQ(lenOfNumber(std::string_view(buffer.data(), 2), kind, value), 1);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(lenOfNumber(std::string_view(buffer.data(), 2)), 2);
    // The view holds "1.5e". Without a digit the e is ignored, giving 1.5; reading on to the 3
    // would give 1500.
    EXPECT_EQ(Vatof(std::string_view("1.5e3", 4)), 1.5);
    EXPECT_EQ(lenOfNumber(std::string_view("$5", 1)), 0);
}

using CurrencySymbol = SettingsGlobalsTest<EngineSettingsSnapshot>;

TEST_F(CurrencySymbol, IsTheConfiguredCharacterEvenWhenMultiByte) {
    currency_sym = "\xE2\x82\xAC";  // the euro sign
    int kind;
    double value;
    // The literal is split because a hex escape takes in every hex digit after it, and "12" would
    // otherwise join \xAC.
    EXPECT_EQ(lenOfNumber("\xE2\x82\xAC" "12.50", kind, value), 1);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(value, 12.5);
    EXPECT_EQ(lenOfNumber("-\xE2\x82\xAC" "3", kind, value), 1);
    EXPECT_EQ(value, -3);
    EXPECT_EQ(lenOfNumber("$5", kind, value), 0);
    // A truncated symbol is no symbol.
    EXPECT_EQ(lenOfNumber("\xE2\x82", kind, value), 0);

    // With an empty symbol no text carries a currency sign, and plain numbers must still be read.
    currency_sym.clear();
    EXPECT_EQ(lenOfNumber("$5", kind, value), 0);
    EXPECT_EQ(lenOfNumber("5", kind, value), 1);
}

struct LengthCase {
    const char* text;
    int length;
    int kind;
};

// A number ends where the next part would be incomplete: "1e+" measures 1. One trailing space
// counts but a tab does not, and a backtick counts like a percent sign. No percent sign is taken
// after an exponent, so "1e5%" is 3 long with kind 2.
TEST(NumberLengthForm, MeasuresTheNumberAtTheStart) {
    const LengthCase cases[] = {
        {"3.14+2", 4, 0},  {"1e5x", 3, 2},    {"1e", 1, 0},     {"1ex", 1, 0},    {"1e+", 1, 0},
        {"1e-5", 4, 2},    {"1E+5+1", 4, 2},  {"$.5", 3, 3},    {"$-5", 3, 3},    {"$+.5", 4, 3},
        {"$x", 0, 0},      {"$", 0, 0},       {"$-x", 0, 0},    {"50%", 3, 1},    {"50`", 3, 1},
        {"50% ", 4, 1},    {"$5%", 3, 1},     {"1e5%", 3, 2},   {"2 ", 2, 0},     {"2\t", 1, 0},
        {" \t7", 3, 0},    {".", 0, 0},       {"", 0, 0},       {" ", 0, 0},      {"+5", 2, 0},
        {"-.5", 3, 0},     {"-.", 0, 0},      {"-x", 0, 0},     {"--5", 0, 0},    {"1.2.3", 3, 0},
        {"1.e5", 4, 2},    {".e5", 0, 0},     {"e5", 0, 0},     {"-e5", 0, 0},    {"12abc", 2, 0},
        {"1e5.5", 3, 2},   {"7%%", 2, 1},     {"€5", 0, 0},
    };
    for (const LengthCase& c : cases) {
        // Unlike the whole-entry form, this one must overwrite kind even when the length is 0,
        // leaving 0 there.
        int kind = -7;
        EXPECT_EQ(lenOfNumber(c.text, kind), c.length) << c.text;
        EXPECT_EQ(kind, c.kind) << c.text;
        EXPECT_EQ(lenOfNumber(c.text), c.length) << c.text;
    }
}

struct ValueCase {
    const char* text;
    double value;
};

// The sign must follow the currency symbol here, so "$-1.5" is -1.5 and "-$5" is 0, the reverse of
// the whole-entry rule. A comma ends the number, making "1,234" just 1.
TEST(NumberValue, VatofReadsTheLeadingNumber) {
    const ValueCase cases[] = {
        {"12abc", 12},   {"  -3.5", -3.5}, {"+4", 4},     {"$12", 12},     {"$-1.5", -1.5}, {"$x", 0},
        {"-$5", 0},      {"1,234", 1},     {"1.5e3", 1500}, {"2E-2", 0.02}, {"5e", 5},       {"5e+x", 5},
        {".25", 0.25},   {"", 0},          {"   ", 0},   {"abc", 0},      {"1.2.3", 1.2},  {"0.1", 0.1},
    };
    for (const ValueCase& c : cases) {
        EXPECT_EQ(Vatof(c.text), c.value) << c.text;
    }
}

// The count n only settles whether to divide by 100; the number itself is read regardless, so
// "50%" with n 2 gives 50 and "7" with n 0 gives 7. A trailing space is passed over in the search
// for the sign, and an n beyond the end acts as the text's length.
TEST(NumberValue, TbatofDividesWhenThePrefixEndsInAPercentSign) {
    struct Case {
        const char* text;
        int n;
        double value;
    } const cases[] = {
        {"50 %", 4, 0.5}, {"50%", 3, 0.5},  {"50`", 3, 0.5},   {"50%", 2, 50},   {"50% ", 4, 0.5},
        {"12.3%", 5, 0.123}, {"   ", 3, 0}, {"7", 0, 7},       {"7%", -1, 7},    {"8%", 100, 0.08},
        {"1e2", 3, 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tbatof(c.text, c.n), c.value) << c.text << " " << c.n;
    }
}

}  // namespace

}  // namespace vorn
