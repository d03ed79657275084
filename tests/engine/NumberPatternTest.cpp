/*
 * Checks how a pattern string turns a double into display text. DisplayDigits supplies the rounded
 * decimal digits; NumberPattern picks a section by the value's sign and lays digits out in its
 * placeholders. Setting a pattern also decides whether thousands are grouped, while the separator
 * characters are kept apart from it and outlive a change of pattern. The last test sends a
 * formatter through an archive and back, and demands that a refused record leaves its target as it
 * was.
 */
#include "engine/DisplayDigits.h"
#include "engine/NumberPattern.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorn {

namespace {

std::string shown(const std::string& pattern, double value) {
    NumberPattern f;
    f.setFormat(pattern);
    return f.stringForObjectValue(value).value_or("(none)");
}

}  // namespace

// Rounding works on the shortest decimal text, not on the stored binary value: 1.005 is stored
// slightly below 1.005 yet gives 1.01. A zero integer part comes back empty, and the sign is
// dropped, so -7.25 to one place gives "7" and "3".
TEST(DisplayDigits, RoundsTheShortestTextHalfAwayFromZero) {
    const struct {
        double value;
        std::size_t places;
        const char* integer;
        const char* fraction;
    } cases[] = {
        {0.0, 2, "", "00"},          {2.5, 0, "3", ""},          {0.5, 0, "1", ""},
        {0.49, 0, "", ""},           {1.005, 2, "1", "01"},      {2.675, 2, "2", "68"},
        {0.005, 2, "", "01"},        {0.00499, 2, "", "00"},     {9.999, 2, "10", "00"},
        {999.5, 0, "1000", ""},      {0.1 + 0.2, 2, "", "30"},   {123.456, 5, "123", "45600"},
        {1e-320, 3, "", "000"},      {-7.25, 1, "7", "3"},
    };
    for (const auto& c : cases) {
        const RoundedDigits d = roundedDigitsOf(c.value, c.places);
        EXPECT_EQ(d.integer, c.integer) << c.value;
        EXPECT_EQ(d.fraction, c.fraction) << c.value;
    }
    // The largest double is about 1.797e308, which takes 309 integer digits.
    const RoundedDigits huge = roundedDigitsOf(std::numeric_limits<double>::max(), 1);
    EXPECT_EQ(huge.integer.size(), 309u);
    EXPECT_EQ(huge.integer.substr(0, 6), "179769");
    const ShortestDecimal s = shortestDecimalOf(0.00123);
    EXPECT_EQ(s.digits, "123");
    // The exponent belongs to the first digit: 0.00123 is 1.23 times 10 to the -3.
    EXPECT_EQ(s.exponent, -3);
}

// With two sections the second is for negatives and zero uses the first. With three the order is
// positive, zero, negative. Only a lone section adds a minus by itself, and only if a nonzero
// digit shows, so -0.4 under "0" is "0". A "?" without a digit gives a space, where "#" gives
// nothing.
TEST(NumberPattern, LaysOutDigitsBySectionAndPlaceholder) {
    const struct {
        const char* pattern;
        double value;
        const char* text;
    } cases[] = {
        // sections: one for all values (with "-"), two, three
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"$#,##0.00", -5, "-$5.00"},
        {"0", -0.4, "0"},  // no minus on what shows as zero
        {"#,##0.00;(#,##0.00)", -1234.5, "(1,234.50)"},
        {"#,##0.00;(#,##0.00)", 0, "0.00"},
        {"$#,##0.00;$#,##0.00", -3, "$3.00"},  // the sign comes from the section only
        {"#,##0.00;0;-#,##0.00", 0, "0"},
        {"#,##0.00;0;-#,##0.00", -2, "-2.00"},
        {"#,##0;-;(#,##0)", 0, "-"},
        {"$#,##0;$-;($#,##0)", 0, "$-"},
        {"$#,##0;$-;($#,##0)", -1234, "($1,234)"},
        {"0;;-0", 0, ""},  // an empty section shows nothing
        {"0;zero;-0;text;more", -1, "-1"},  // sections past the third are not used
        // colour words are not shown
        {"#,##0;[Red](#,##0)", -5, "(5)"},
        {"[blue]0.0", 2, "2.0"},
        {"[Purple]0", 2, "[Purple]2"},  // not a colour word: text
        {"[Red0", 2, "[Red2"},
        // placeholders
        {"0", 2.5, "3"},
        {"00000", 42, "00042"},
        {"#", 0, ""},
        {"#.##", 5, "5."},
        {"#.##", 5.1, "5.1"},
        {".00", 0.5, ".50"},
        {"???.??", 1.5, "  1.5 "},
        {"0#", 5, "05"},
        {"#,##0.", 1234.4, "1,234."},
        {"0.0:", 3.25, "3.3:"},
        {"9.99", 0.5, "0.50"},  // any digit is a "0"
        {"0.00 each, net", 3, "3.00 each, net"},
        {"0 and 0", 3, "3 and 0"},  // only the first run is the number
        // percent and general forms
        {"0 %", 0.25, "25 %"},
        {"0.00%", 0.1234, "12.34%"},
        {"General", 1.0 / 3.0, "0.3333333333333333"},
        {"TEXT", 12.5, "12.5"},
        {"General;(General)", -2.5, "(2.5)"},
        {"", 1e20, "1e+20"},
        {"text only", -3, "text only"},
    };
    for (const auto& c : cases) EXPECT_EQ(shown(c.pattern, c.value), c.text) << '"' << c.pattern << "\" " << c.value;
}

TEST(NumberPattern, NonFiniteAndHugeValuesGiveBoundedText) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(shown("#,##0.00;(#,##0.00)", std::nan("")), "NaN");
    EXPECT_EQ(shown("0", inf), "Infinity");
    // Infinity bypasses the sections: the minus is written although the negative section has
    // brackets instead.
    EXPECT_EQ(shown("0;(0)", -inf), "-Infinity");
    EXPECT_EQ(shown("0%", 1e307), "Infinity");  // overflows when scaled
    const std::string huge = shown("#,##0.00", -std::numeric_limits<double>::max());
    // One minus, 309 integer digits, 102 commas (308 / 3, rounded down) and ".00".
    EXPECT_EQ(huge.size(), 1u + 309u + 102u + 3u);
    EXPECT_EQ(huge.substr(0, 8), "-179,769");
    EXPECT_EQ(shown("0.00", std::numeric_limits<double>::denorm_min()), "0.00");
    // A thousand placeholders give a thousand digits, no more.
    EXPECT_EQ(shown("0." + std::string(1000, '0'), 0.5).size(), 1002u);
    // Unused "#" places must not pad: 500 of them before the "0" still give a single digit.
    EXPECT_EQ(shown(std::string(500, '#') + "0", 7), "7");
}

TEST(NumberPattern, SeparatorsAreSettingsNotPatternText) {
    NumberPattern f;
    f.setFormat("#,##0.00");
    EXPECT_TRUE(f.hasThousandSeparators());
    f.setThousandSeparator(".");
    f.setDecimalSeparator(",");
    // Each separator is replaced as the text is laid out, so exchanging "," and "." does not make
    // one overwrite the other.
    EXPECT_EQ(f.stringForObjectValue(1234567.5), "1.234.567,50");
    f.setThousandSeparator("\xE2\x80\xAF and more");  // narrow no-break space; only the first character stays
    EXPECT_EQ(f.thousandSeparator(), "\xE2\x80\xAF");
    EXPECT_EQ(f.stringForObjectValue(1234.5), "1\xE2\x80\xAF" "234,50");
    f.setHasThousandSeparators(false);
    EXPECT_EQ(f.stringForObjectValue(1234.5), "1234,50");
    // The pattern keeps its meaning: "," still groups, "." is still the point.
    f.setFormat("0.0");
    // Setting a pattern works out grouping afresh, which ends the override above. The separators
    // stay, as the decimal comma in the next result shows.
    EXPECT_FALSE(f.hasThousandSeparators());
    EXPECT_EQ(f.stringForObjectValue(2.25), "2,3");
    f.setFormat("General");
    EXPECT_EQ(f.stringForObjectValue(0.5), "0,5");
    // 12345 uses the first section, which has no comma, but the comma in the second turns grouping
    // on for both.
    EXPECT_EQ(shown("0;#,##0", 12345), "12,345");  // grouping is the formatter's, not one section's
}

// The word is returned without brackets and in the pattern's own spelling. A section without one
// gives an empty string, even if another section has a colour.
TEST(NumberPattern, ColourWordOfTheChosenSection) {
    NumberPattern f;
    f.setFormat("#,##0;[Red](#,##0)");
    EXPECT_EQ(f.colorForObjectValue(-1), "Red");
    EXPECT_EQ(f.colorForObjectValue(1), "");
    f.setFormat("[GREEN]0;0;[Yellow]0");
    EXPECT_EQ(f.colorForObjectValue(1), "GREEN");
    EXPECT_EQ(f.colorForObjectValue(0), "");
    EXPECT_EQ(f.colorForObjectValue(-1), "Yellow");
}

TEST(NumberPattern, ArchiveRoundTripsAndRejectsBadRecords) {
    NumberPattern f;
    f.setFormat("#,##0.00;[Red](#,##0.00)");
    f.setThousandSeparator("\xC2\xB7");
    f.setDecimalSeparator(",");
    TypedArchiver a;
    f.encodeWithCoder(a);
    const ByteBuffer bytes = a.takeData();

    NumberPattern back;
    TypedUnarchiver u(bytes);
    back.initWithCoder(u);
    // Reading must use up exactly what was written, or a following object in the same archive
    // would start at the wrong place.
    EXPECT_TRUE(u.atEnd());
    EXPECT_EQ(back, f);
    EXPECT_EQ(back.stringForObjectValue(-1234.5), "(1\xC2\xB7" "234,50)");
    TypedArchiver again;
    back.encodeWithCoder(again);
    // Equal bytes on a second writing show that no field was altered on the way through.
    EXPECT_EQ(again.takeData(), bytes);

    // Writes the record's four fields by hand, in order: pattern, grouping flag, thousand
    // separator, decimal separator. This allows values to be stored that the setters would not
    // keep.
    const auto record = [](int flag, const char* thousand) {
        TypedArchiver w;
        w.encodeString("0.0");
        w.encodeChar(static_cast<std::int8_t>(flag));
        w.encodeString(thousand);
        w.encodeString(".");
        return w.takeData();
    };
    // The three records hold a flag that is neither 0 nor 1, a separator of two characters, and a
    // single byte that ends too early.
    for (const ByteBuffer& bad : {record(2, ","), record(1, ",,"), ByteBuffer{'E'}}) {
        // Starting from a filled formatter matters: a field assigned before the failure would make
        // the target differ from f.
        NumberPattern target = f;
        TypedUnarchiver r(bad);
        EXPECT_THROW(target.initWithCoder(r), ArchiveError);
        EXPECT_EQ(target, f);  // nothing half-read
    }
}

}  // namespace vorn
