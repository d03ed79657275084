// Random and mutated texts through every reader, under the sanitizers: no
// reader may read past its text, and each reports failure by its result.
// Random doubles through the writer and back through the readers.

#include "engine/DateTimeEntry.h"
#include "engine/FormulaEntry.h"
#include "engine/NumberEntry.h"
#include "engine/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace vorn {

namespace {

// Runs every reader over exactly the bytes given, held in a block of that
// size with no terminator, so that the sanitizers catch any over-read.
void readEverything(const std::string& bytes) {
    const std::size_t n = bytes.size();
    // An empty text still gets a block of one byte, but the view keeps length 0, so that byte is
    // not part of the text.
    std::unique_ptr<char[]> block(new char[n == 0 ? 1 : n]);
    std::memcpy(block.get(), bytes.data(), n);
    const std::string_view text(block.get(), n);

    int kind = -1;
    double value = 0;
    const int entry = lenOfNumber(text, kind, value);
    ASSERT_TRUE(entry == 0 || entry == 1) << bytes;
    if (entry == 1) {
        ASSERT_TRUE(kind >= 0 && kind <= 3) << bytes;
        // An overflowing number may give infinity, so only NaN is ruled out here.
        ASSERT_FALSE(std::isnan(value)) << bytes;
    }
    const int length = lenOfNumber(text, kind);
    ASSERT_GE(length, 0);
    ASSERT_LE(static_cast<std::size_t>(length), n) << bytes;
    // If the entry form refused the text, kind may still be -1 at this point. The range check
    // therefore also demands that the measuring form writes kind every time.
    ASSERT_TRUE(kind >= 0 && kind <= 3);
    if (length == 0) {
        ASSERT_EQ(kind, 0);
    }
    ASSERT_EQ(lenOfNumber(text), length);
    ASSERT_FALSE(std::isnan(Vatof(text))) << bytes;
    ASSERT_FALSE(std::isnan(Tbatof(text, length))) << bytes;

    double serial = 0;
    // A refused date must still set both outputs, to -1 and 0, so the kind left by the number
    // reader cannot linger.
    if (isDate(text, serial, kind) == 1) {
        ASSERT_TRUE(kind == 0 || kind == 1);
        ASSERT_TRUE(std::isfinite(serial));
    } else {
        ASSERT_EQ(serial, -1.0);
        ASSERT_EQ(kind, 0);
    }
    unsigned long seconds = 0;
    const int timeLength = isTime(text, seconds);
    // -1 means no time was found. Otherwise the result is a length within the text, and seconds
    // stays below the 86400 of one day.
    ASSERT_GE(timeLength, -1);
    ASSERT_LE(timeLength, static_cast<int>(n));
    if (timeLength >= 0) {
        ASSERT_LT(seconds, 86400ul);
    }
    (void)isFormulaFormula(text);
    (void)isPointFormula(text);
}

// Digits, signs, exponent letters, date and time separators and am/pm letters make near-valid
// texts far likelier than random bytes would.
constexpr char kAlphabet[] = "0123456789.,-+$%`eE :/ \t\napmAPMDecJn#NOT=@()";

std::string randomText(std::mt19937_64& random, std::size_t maxLength) {
    std::uniform_int_distribution<std::size_t> lengthOf(0, maxLength);
    // sizeof counts the terminating zero, so the last usable index is sizeof - 2. The bounds of
    // this distribution are inclusive.
    std::uniform_int_distribution<int> pick(0, sizeof kAlphabet - 2);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::string text(lengthOf(random), ' ');
    for (char& c : text) {
        // About one character in eight is an arbitrary byte, which may be zero or above 127.
        c = random() % 8 == 0 ? static_cast<char>(anyByte(random)) : kAlphabet[pick(random)];
    }
    return text;
}

std::string mutate(std::string text, std::mt19937_64& random) {
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
        // The position may equal the size, so that an insertion can append. Erasing or overwriting
        // there is skipped, which means a round can make fewer edits than were drawn.
        const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
        switch (random() % 3) {
            case 0: text.insert(at, 1, kAlphabet[random() % (sizeof kAlphabet - 1)]); break;
            case 1:
                if (at < text.size()) text.erase(at, 1);
                break;
            default:
                if (at < text.size()) text[at] = static_cast<char>(random() % 256);
                break;
        }
    }
    return text;
}

TEST(NumberTextFuzz, RandomAndMutatedTextsNeverBreakAReader) {
    // A fixed seed repeats the same sequence on each run, so a failing text can be met again.
    std::mt19937_64 random(20240611);
    const std::string seeds[] = {
        "1,234.5",  "-$5",         "12%",       "5e3",          "$1,234.50", "25/12/1999", "Dec 25, 1999",
        "13:45:10", "1:45:30 PM",  "12:15 am",  "1.2.3 p",      "=A1+B2",    "-A1",        "#NOT#A1",
        "3.14+2",   "$.5",         "1e-5",      "01/02/03",     "12/25/99",  "",           "9:30",
    };
    for (int round = 0; round < 20000; ++round) {
        readEverything(randomText(random, 24));
        readEverything(mutate(seeds[random() % std::size(seeds)], random));
        // An ASSERT inside the helper returns only from the helper. Without this check the loop
        // would carry on after a failure.
        if (HasFatalFailure()) return;
    }
    for (int round = 0; round < 50; ++round) {
        readEverything(randomText(random, 3000));
        // Long runs of one character strain digit counting, exponents and the skipping of spaces;
        // the index picks one of the seven characters in the literal.
        readEverything(std::string(1 + random() % 2000, "9.e-0 :"[random() % 7]));
    }
}

// Plain decimal numbers of every shape agree with the C library's correctly
// rounded reader.
TEST(NumberTextFuzz, EntryValuesAreCorrectlyRounded) {
    std::mt19937_64 random(7);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        if (random() % 2) text += '-';
        const int whole = static_cast<int>(random() % 25);
        for (int i = 0; i < whole; ++i) text += static_cast<char>('0' + random() % 10);
        // With no whole digits the fraction is compulsory and has at least one digit, so every
        // text built here is a valid number.
        if (whole == 0 || random() % 2) {
            text += '.';
            const int fraction = 1 + static_cast<int>(random() % 25);
            for (int i = 0; i < fraction; ++i) text += static_cast<char>('0' + random() % 10);
        }
        if (random() % 2) {
            text += 'e';
            if (random() % 2) text += '-';
            // Exponents run from -339 to 339, and with up to 24 whole digits the values reach both
            // overflow and underflow.
            text += std::to_string(random() % 340);
        }
        int kind;
        double value;
        ASSERT_EQ(lenOfNumber(text, kind, value), 1) << text;
        const double expected = std::strtod(text.c_str(), nullptr);
        ASSERT_EQ(value, expected == 0 ? 0.0 : expected) << text;
        ASSERT_EQ(Vatof(text), value) << text;
    }
}

void expectReadsBack(double value) {
    const std::string text = Tbftoa(value);
    int kind = -1;
    double back = -1;
    ASSERT_EQ(lenOfNumber(text, kind, back), 1) << text;
    // The writer gives "0" for -0.0, so the sign of zero cannot come back; the expected bits are
    // those of positive zero.
    const double expected = value == 0 ? 0.0 : value;
    // Comparing bits is stricter than ==, which would accept -0.0 for 0.0.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(expected)) << text;
    ASSERT_EQ(kind, text.find('e') == std::string::npos ? 0 : 2) << text;
    // The formula compiler measures and converts constants with these two.
    ASSERT_EQ(lenOfNumber(text), static_cast<int>(text.size())) << text;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(Tbatof(text, static_cast<int>(text.size()))),
              std::bit_cast<std::uint64_t>(expected))
        << text;
}

TEST(NumberTextFuzz, WrittenNumbersReadBackToTheSameDouble) {
    std::mt19937_64 random(99);
    for (int round = 0; round < 50000; ++round) {
        // Random bits taken as a double cover all magnitudes about evenly by exponent, subnormals
        // included. Infinities and NaN also turn up and are skipped, as their texts are not
        // numbers to the reader.
        const double value = std::bit_cast<double>(random());
        if (!std::isfinite(value)) continue;
        expectReadsBack(value);
        if (HasFatalFailure()) return;
    }
    // Besides zero and the limits of the type, the list holds values around 1e-20 and 1e20, where
    // the writer changes between plain and exponent form.
    for (double edge : {0.0, -0.0, 5e-324, -5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 1e-20,
                        9.999999999999999e-21, 1e20, 1e21, 99999999999999999999.0}) {
        expectReadsBack(edge);
    }
}

TEST(NumberTextFuzz, NiceDecimalsAreWrittenAsTyped) {
    std::mt19937_64 random(5);
    for (int round = 0; round < 20000; ++round) {
        const long long mantissa = static_cast<long long>(random() % 10000000);
        const int places = static_cast<int>(random() % 8);
        std::string typed = std::to_string(mantissa);
        if (places > 0) {
            // Pads so that a digit stays before the point: mantissa 5 with 3 places becomes
            // "0005", then "0.005".
            if (static_cast<int>(typed.size()) <= places) typed.insert(0, places + 1 - typed.size(), '0');
            typed.insert(typed.size() - places, 1, '.');
            while (typed.back() == '0') typed.pop_back();
            // A whole number loses its point too: 1200 with 2 places goes from "12.00" to "12." to
            // "12". Zeros are stripped only when a point was inserted, so 100 with no places keeps
            // its own.
            if (typed.back() == '.') typed.pop_back();
        }
        // Zero gets no minus, since the writer would give back "0" and not "-0".
        if (random() % 2 && mantissa != 0) typed.insert(0, 1, '-');
        int kind;
        double value;
        ASSERT_EQ(lenOfNumber(typed, kind, value), 1) << typed;
        ASSERT_EQ(Tbftoa(value), typed);
        expectReadsBack(value);
    }
}

}  // namespace

}  // namespace vorn
