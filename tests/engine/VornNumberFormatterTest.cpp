/*
 * Checks how setFormat sorts a pattern into a type, cuts it to the base that format() returns and
 * counts its precision, and how a value becomes text from those parts. Tables of cases build
 * formatters with formatterOf and read them through shown; archived gives the byte form. Order
 * matters: setFormat counts precision with the decimal separator in force at that moment. Copy and
 * archive must carry base, type and precision as fields, because the cut base no longer holds the
 * markers.
 */
#include "engine/VornNumberFormatter.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorn {

namespace {

VornNumberFormatter formatterOf(const std::string& pattern) {
    VornNumberFormatter f;
    f.setFormat(pattern);
    return f;
}

std::string shown(const VornNumberFormatter& f, double value) {
    return f.stringForObjectValue(value).value_or("(none)");
}

ByteBuffer archived(const VornNumberFormatter& f) {
    TypedArchiver a;
    f.encodeWithCoder(a);
    return a.takeData();
}

}  // namespace

TEST(VornNumberFormatter, MarkersDecideTypeCutAndText) {
    const struct {
        const char* pattern;
        // 0 is plain, 1 percent, 2 scientific and 3 a fraction.
        int type;
        const char* base;
        double value;
        // A percent value is scaled by 100, drawn with its section and given the "%" last: -0.07
        // with "0%;(0)" picks "(0)" and ends as "(7)%". With two sections left, the second serves
        // negatives and adds no minus sign, so -5 shows as "5E+0".
        const char* text;
    } cases[] = {
        {"#0.0%;0%;-#0.0%", 1, "#0.0;0;-#0.0", 0.256, "25.6%"},
        {"#0.0%;0%;-#0.0%", 1, "#0.0;0;-#0.0", -0.5, "-50.0%"},
        {"#0.0%;0%;-#0.0%", 1, "#0.0;0;-#0.0", 0, "0%"},
        {"0.00E+00;0;-0.00E+00", 2, "0.00;0;-0.00", 12345, "1.23E+4"},
        {"0.00E+00;0;-0.00E+00", 2, "0.00;0;-0.00", 0.00123, "1.23E-3"},
        {"0.00E+00;0;-0.00E+00", 2, "0.00;0;-0.00", -12345, "-1.23E+4"},
        {"0.00E+00", 2, "0.00", 0, "0.00E+0"},
        {"0.00E+00;0;-0.00E+00", 2, "0.00;0;-0.00", 0, "0E+0"},
        // the mantissa is rounded after normalising, and the exponent kept
        {"0.00E+00", 2, "0.00", 9.999, "1.00E+1"},
        {"0.00E+00", 2, "0.00", -9.999, "-1.00E+1"},
        {"0.00E+00", 2, "0.00", 9.994, "9.99E+0"},
        {"0.00E+00", 2, "0.00", -12345, "-1.23E+4"},
        {"##0.0E+0", 2, "##0.0", 1234567, "1.2E+6"},
        // powers of ten whose repeated division by 10 would drift below 1
        {"0.00E+00", 2, "0.00", 1e-13, "1.00E-13"},
        {"0.00E+00", 2, "0.00", 1e23, "1.00E+23"},
        {"0.0E+0", 2, "0.0", 1.5e-5, "1.5E-5"},
        // "E+" wins over "%;"; "%" without ";" is a plain pattern
        {"0.0E+0%;0", 2, "0.0;0", 250, "2.5E+2"},
        {"0 %", 0, "0 %", 0.25, "25 %"},
        {"0.00 %", 0, "0.00 %", 0.5, "50.00 %"},
        // text after a section's "%" is dropped; a section without one passes whole
        {"0.0% of total;0.0%;-0.0%", 1, "0.0;0.0;-0.0", 0.5, "50.0%"},
        {"0%;(0)", 1, "0;(0)", -0.07, "(7)%"},
        // only the first two of more than three sections remain
        {"0%;0%;0%;0%", 1, "0;0", 0, "0%"},
        {"0.0E+0;0E+0;-0E+0;x;y", 2, "0.0;0", -5, "5E+0"},
        // fractions: "/" between two of "#", "_", "?" only
        {"# ?/?", 3, "# ?/?", 1.25, "1 1/4"},
        {"# ?\?/?\?", 3, "# ?\?/?\?", 0.5, " 1/2 "},
        {"0/0", 0, "0/0", 5, "5/0"},
        {"/#", 0, "/#", 5, "/5"},
        {"#/", 0, "#/", 5, "5/"},
        {"General", 0, "General", 1234.5, "1234.5"},
        {"TEXT", 0, "TEXT", 7, "7"},
    };
    for (const auto& c : cases) {
        const VornNumberFormatter f = formatterOf(c.pattern);
        SCOPED_TRACE(std::string(c.pattern) + " with " + std::to_string(c.value));
        // The original pattern is passed because format() has lost its marker: the stored "0.00"
        // alone would count as plain, not scientific.
        EXPECT_EQ(f._formatType(c.pattern), c.type);
        EXPECT_EQ(f.formatType(), c.type);
        EXPECT_EQ(f.format(), c.base);
        EXPECT_EQ(shown(f, c.value), c.text);
    }
}

TEST(VornNumberFormatter, FractionsShowTheNearestFraction) {
    const struct {
        const char* pattern;
        double value;
        std::string text;
    } cases[] = {
        {"# ?/?", 0.5, "1/2"},
        {"# ?/?", -1.75, "-1 3/4"},
        {"# ?/?", 5, "5"},
        {"# ?/?", 0, "0"},
        {"# ?/?", 0.01, "0"},
        {"# ?/?", 2.97, "3"},  // 0.97 is nearer 1 than 8/9
        {"# ?/?", 0.3333, "1/3"},
        {"# ?\?/?\?", 3.14159, "3 14/99"},
        {"# ?\?/?\?", 0.75, " 3/4 "},
        {"0 ?/?", 0.5, "0 1/2"},
        {"?/?", 1.25, "5/4"},
        {"?/?", 1e300, std::string("1") + std::string(300, '0') + "/1"},
        {"# ?/?;(# ?/?)", -2.5, "(2 1/2)"},
        {"# ?/?;(# ?/8)", -2.3, "(2 2/8)"},  // digits fix the denominator
        {"# ?/?;-;(# ?/?)", 0, "-"},  // a section with no fraction shows as any other
        {"#,### ?/?", 1234.5, "1,234 1/2"},
    };
    // The number of "?" bounds the denominator: two allow up to 99, so 0.14159 becomes 14/99
    // (0.1414), closer than 1/7 (0.1429). A fixed 8 is not reduced: 0.3 * 8 = 2.4 rounds to 2/8.
    // Without a whole part, 1.25 becomes the improper 5/4.
    for (const auto& c : cases) {
        EXPECT_EQ(shown(formatterOf(c.pattern), c.value), c.text) << c.pattern << ' ' << c.value;
    }
    EXPECT_EQ(formatterOf("# ?/?").fracForObject(0.25), "1/4");
    // Forty digits allow denominators far past 64 bits, yet 0.1 must give 1/10, not the long
    // fraction its binary value equals. The numerator is padded on the left to 40 places, the
    // denominator on the right.
    EXPECT_EQ(shown(formatterOf("# " + std::string(40, '?') + "/" + std::string(40, '?')), 0.1),
              std::string(39, ' ') + "1/10" + std::string(38, ' '));
}

// Dividing infinity by 10 leaves infinity, and ordered comparisons with NaN are false, so a
// scaling loop cannot count on such a value ever reaching its range. The text also comes without
// the pattern's "%".
TEST(VornNumberFormatter, NonFiniteValuesEndTheirLoops) {
    const double inf = std::numeric_limits<double>::infinity();
    for (const char* pattern : {"0.00E+00", "#0.0%;0%;-#0.0%", "# ?/?", "0"}) {
        const VornNumberFormatter f = formatterOf(pattern);
        EXPECT_EQ(shown(f, inf), "Infinity") << pattern;
        EXPECT_EQ(shown(f, -inf), "-Infinity") << pattern;
        EXPECT_EQ(shown(f, std::nan("")), "NaN") << pattern;
    }
    // 1e307 is finite, but times 100 it passes the largest double, about 1.8e308.
    EXPECT_EQ(shown(formatterOf("0%;0"), 1e307), "Infinity");
    // The value is about 4.94e-324, but its shortest text is 5e-324, and the mantissa follows
    // those digits.
    EXPECT_EQ(shown(formatterOf("0.00E+00"), std::numeric_limits<double>::denorm_min()), "5.00E-324");
    EXPECT_EQ(shown(formatterOf("0.00E+00"), -std::numeric_limits<double>::max()), "-1.80E+308");
}

// Counting starts after the first decimal separator and stops at the first character that is not a
// digit: "0.#0" gives 0, and "$0.000 or 0.0" gives 3 without reaching the second number. Digits
// other than 0 count too.
TEST(VornNumberFormatter, PrecisionCountsDigitsAfterTheDecimalSeparator) {
    const struct {
        const char* pattern;
        int precision;
    } cases[] = {
        {"#,##0.00", 2}, {"#,##0", 0}, {"0.#0", 0}, {"0.00E+00", 2}, {"#0.0%;0%;-#0.0%", 1},
        {"$0.000 or 0.0", 3}, {"0.0123456789", 10}, {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(formatterOf(c.pattern).precision(), c.precision) << c.pattern;

    VornNumberFormatter f = formatterOf("#,##0.00");
    f.setDecimalSeparator(",");
    EXPECT_EQ(f.precision(), 2);  // a later separator does not change it
    f.setFormat("#,##0.00");      // but it is what the next pattern is searched for
    EXPECT_EQ(f.precision(), 0);
    f.setFormat("0,000");
    EXPECT_EQ(f.precision(), 3);
    EXPECT_EQ(shown(f, 1234.5), "1,235");  // the pattern still groups with ","
}

TEST(VornNumberFormatter, InitTakesCurrencySymbolAndDefaults) {
    UserDefaults& defaults = UserDefaults::standard();
    defaults.removeObject("NSCurrencySymbol");
    const VornNumberFormatter none;
    EXPECT_EQ(none.currencySymbol(), "");
    defaults.setString("NSCurrencySymbol", "kr");
    VornNumberFormatter f;
    // Removed before the checks, so "kr" can only come from the formatter's own field, and later
    // tests find no entry in the shared defaults.
    defaults.removeObject("NSCurrencySymbol");
    EXPECT_EQ(f.currencySymbol(), "kr");
    EXPECT_EQ(f.isPrefix(), 1);
    EXPECT_EQ(f.precision(), 0);
    EXPECT_EQ(f.negOption(), 0);
    EXPECT_EQ(f.denominator(), 0);
    EXPECT_EQ(f.formatType(), kFormatPlain);
    EXPECT_EQ(f.format(), "");
    EXPECT_EQ(shown(f, 2.5), "2.5");  // without a pattern: the shortest text

    // The page's choices are kept but take no part in the text.
    f.setFormat("#,##0.00kr");
    f.setCurrencySymbol("\xE2\x82\xAC").setPrefix(0);
    f.setNegOption(3);
    f.setDenom(16);
    EXPECT_EQ(f.currencySymbol(), "\xE2\x82\xAC");
    EXPECT_EQ(f.isPrefix(), 0);
    // The "kr" here is literal text of the pattern; the currency symbol is the euro sign by now.
    EXPECT_EQ(shown(f, 1234.5), "1,234.50kr");
}

TEST(VornNumberFormatter, CopyKeepsTypeAndPrecisionAsSet) {
    VornNumberFormatter f = formatterOf("#0.0%;0%;-#0.0%");
    f.setCurrencySymbol("$").setPrefix(0);
    f.setNegOption(2);
    f.setDenom(8);
    f.setThousandSeparator(" ");
    // The pattern alone gives a precision of 1, so 5 in the copy shows the field was carried over.
    // Calling setFormat on the cut base would also lose the percent type.
    f._setPrecision(5);
    VornNumberFormatter c = f.copy();
    EXPECT_EQ(c, f);
    EXPECT_EQ(c.formatType(), kFormatPercent);
    EXPECT_EQ(c.precision(), 5);
    EXPECT_EQ(c.format(), "#0.0;0;-#0.0");
    EXPECT_EQ(shown(c, 0.5), "50.0%");
    c.setCurrencySymbol("kr");
    EXPECT_EQ(f.currencySymbol(), "$");  // its own string

    // A type set by hand is used as it stands.
    c._setType(kFormatPlain);
    EXPECT_EQ(shown(c, 0.5), "0.5");
    c._setType(7);
    EXPECT_EQ(c.stringForObjectValue(0.5), std::nullopt);
}

TEST(VornNumberFormatter, ArchiveFieldsInOrderAndByteIdenticalRoundTrip) {
    VornNumberFormatter f = formatterOf("0.00E+00;0;-0.00E+00");
    f.setCurrencySymbol("\xE2\x82\xAC").setPrefix(0);
    f.setNegOption(4);
    f.setDenom(-3);
    // Set after setFormat, so the precision in the archive is still the 2 counted with ".".
    f.setDecimalSeparator(",");
    const ByteBuffer bytes = archived(f);

    TypedUnarchiver u(bytes);
    EXPECT_EQ(u.decodeString(), "0.00;0;-0.00");
    EXPECT_EQ(u.decodeChar(), 0);
    EXPECT_EQ(u.decodeString(), ",");
    EXPECT_EQ(u.decodeString(), ",");
    EXPECT_EQ(u.decodeInt(), kFormatScientific);
    EXPECT_EQ(u.decodeInt(), 0);
    EXPECT_EQ(u.decodeInt(), 2);
    EXPECT_EQ(u.decodeInt(), 4);
    EXPECT_EQ(u.decodeInt(), -3);
    EXPECT_EQ(u.decodeUInt(), 4u);  // UTF-8: the smallest encoding that holds the euro sign
    EXPECT_EQ(u.decodeData(), ByteBuffer({0xE2, 0x82, 0xAC}));
    EXPECT_TRUE(u.atEnd());

    VornNumberFormatter back;
    TypedUnarchiver r(bytes);
    back.initWithCoder(r);
    EXPECT_EQ(back, f);
    EXPECT_EQ(shown(back, 12345), "1,23E+4");
    EXPECT_EQ(archived(back), bytes);

    VornNumberFormatter ascii = formatterOf("$#,##0.00");
    ascii.setCurrencySymbol("$");
    TypedUnarchiver a(archived(ascii));
    // Steps over the pattern, the prefix flag and the two separators. The void casts give both
    // branches one type, since the two calls return different ones.
    for (int i = 0; i < 4; ++i) a.peekType() == 'c' ? void(a.decodeChar()) : void(a.decodeString());
    for (int i = 0; i < 5; ++i) a.decodeInt();
    EXPECT_EQ(a.decodeUInt(), 1u);  // ASCII
}

// initWithCoder must have read and checked every value before it changes a field; assigning while
// reading would leave target half replaced when a later value throws.
TEST(VornNumberFormatter, BadArchivesLeaveTheFormatterAsItWas) {
    VornNumberFormatter source = formatterOf("#,##0.00;(#,##0.00)");
    source.setCurrencySymbol("kr");
    const ByteBuffer full = archived(source);
    TypedUnarchiver count(full);
    // Every proper prefix of the values, re-closed as a well-formed stream.
    std::vector<std::size_t> offsets;
    while (!count.atEnd()) {
        offsets.push_back(count.position());
        // Strings and raw bytes both go through decodeData, since only where the next value starts
        // matters here.
        switch (count.peekType()) {
        case 'i': count.decodeInt(); break;
        case 'I': count.decodeUInt(); break;
        case 'c': count.decodeChar(); break;
        default: count.decodeData(); break;
        }
    }
    std::vector<ByteBuffer> bad;
    for (std::size_t end : offsets) {
        ByteBuffer cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(end));
        cut.push_back('E');
        bad.push_back(cut);
        ByteBuffer raw(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(end) + 2);
        bad.push_back(raw);  // cut mid-value, no end marker
    }
    ByteBuffer wrongCode = full;
    // offsets[4] is the fifth value, after the pattern, prefix flag and two separators.
    wrongCode[offsets[4]] = 'I';  // the type as unsigned
    bad.push_back(wrongCode);
    ByteBuffer badText = full;
    // The stream ends in 'k', 'r' and the end marker, so this hits 'k'. It fails at the last
    // value, after the other fields have been read.
    badText[badText.size() - 3] = 0xFF;  // not ASCII, not UTF-8
    bad.push_back(badText);

    VornNumberFormatter target = formatterOf("0.0%;0%;-0.0%");
    const VornNumberFormatter before = target;
    for (const ByteBuffer& b : bad) {
        EXPECT_THROW(
            {
                TypedUnarchiver u(b);
                target.initWithCoder(u);
            },
            ArchiveError);
        EXPECT_EQ(target, before);
    }
}

}  // namespace vorn
