// The quick ways of writing a number's shortest text and of telling whether
// a stored text is that one must give what the standard library's shortest
// text gives.
#include "engine/ShortestNumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace vorn {

namespace {

// As the standard library writes it.
std::string shortestText(double x) {
    // The shortest text of a double has at most 24 characters. to_chars writes no terminator, so
    // the string ends at the returned pointer.
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, x).ptr);
}

// The expected answer of isShortestNumberText: the text must match character for character, so
// "12.50" fails for 12.5 although it reads as the same number.
bool written(const std::string& text, double x) { return text == shortestText(x); }

double read(const std::string& text) {
    double x = 0;
    std::from_chars(text.data(), text.data() + text.size(), x);
    return x;
}

}  // namespace

TEST(ShortestNumberText, WritesWhatTheStandardLibraryWrites) {
    for (double x : {0.0, -0.0, 1.0, -1.0, 7.5, 10.0, 1200.0, 1e6, 123456789012345.0, 999999999999999.0,
                     1e15, 1234.5678, 1234.56789, 0.5, 1.0 / 3, 2.5e-300, 1e300, 4503599627370497.0}) {
        char text[32];
        // The returned length is compared as well as the text; comparing the buffer as a C string
        // also requires a terminator.
        EXPECT_EQ(writeShortestNumber(text, x), shortestText(x).size()) << x;
        EXPECT_EQ(text, shortestText(x));
    }
}

TEST(ShortestNumberText, TellsTheShortestTextFromOthersThatReadTheSame) {
    const struct {
        const char* text;
        double x;
    } cases[] = {
        {"0", 0.0},          {"0", -0.0},      {"-0", -0.0},         {"7", 7.0},
        {"-12.5", -12.5},    {"12.50", 12.5},  {"012.5", 12.5},      {"12.", 12.0},
        {"1000.25", 1000.25}, {"1200", 1200},  {"1e+06", 1e6},       {"1000000", 1e6},
        {"0.1", 0.1},        {"0.05", 0.05},   {"5e-05", 5e-05},     {"0.00005", 5e-05},
        {"123456789012345", 123456789012345.0}, {"1234567890123456", 1234567890123456.0},
        {"0.30000000000000004", 0.1 + 0.2},    {"0.3", 0.1 + 0.2},   {"9007199254740993", 9007199254740992.0},
        {"1e+300", 1e300},   {"inf", std::numeric_limits<double>::infinity()}, {"", 0.0}, {"-", 0.0},
        {"1.5", 1.25},       {"+1.5", 1.5},    {"1.5x", 1.5},        {"99999999999999.9", 99999999999999.9},
    };
    // The expected answer is worked out by written(), so the table holds only inputs and cannot
    // disagree with the library.
    for (const auto& c : cases) EXPECT_EQ(isShortestNumberText(c.text, c.x), written(c.text, c.x)) << c.text;

    // Numbers of every size and their texts, and texts of nearby numbers.
    std::mt19937_64 random(2027);
    for (int round = 0; round < 200000; ++round) {
        double x;
        switch (round % 4) {
        // Any 64 bits, so infinities and NaNs turn up too. The checks below compare texts, because
        // a NaN is not equal to itself.
        case 0: x = std::bit_cast<double>(random()); break;
        // Quarters from -250000 to 250000, with at most two decimals.
        case 1: x = static_cast<double>(static_cast<std::int64_t>(random() % 2000001) - 1000000) / 4; break;
        case 2: x = static_cast<double>(random() % 100000000000000000ull) / std::pow(10.0, random() % 18); break;
        // The double just below a number with two decimals, whose shortest text usually needs many
        // more digits.
        default: x = std::nextafter(static_cast<double>(random() % 100000) / 100, 0.0); break;
        }
        char text[32];
        writeShortestNumber(text, x);
        ASSERT_EQ(text, shortestText(x));
        ASSERT_TRUE(isShortestNumberText(text, x)) << text;
        // Usually the very next double: a text that is right for x must not be taken for it.
        const double neighbour = std::nextafter(x, 1e308);
        ASSERT_EQ(isShortestNumberText(text, neighbour), written(text, neighbour)) << text;
        // Spoils the text by adding to its end. For 7.5 this gives 7.50, the same number written
        // too long. After an exponent it can change the number instead: 2.5e-300 becomes
        // 2.5e-3000, which is out of range and makes read() return 0.
        const std::string padded = std::string(text) + (std::strchr(text, '.') ? "0" : ".0");
        ASSERT_EQ(isShortestNumberText(padded.c_str(), read(padded)), written(padded, read(padded))) << padded;
    }
}

}  // namespace vorn
