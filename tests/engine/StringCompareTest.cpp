#include "engine/CaseConversion.h"
#include "engine/StringArrays.h"
#include "engine/StringCompare.h"
#include "engine/StringCopies.h"
#include "platform/foundation/Zone.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vorn {

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

TEST(Tbstrcmp, FoldsOnlyAsciiLowerCaseLetters) {
    const struct { const char* a; const char* b; int n; int sign; } cases[] = {
        {"abc", "ABD", 0, -1},
        {"ABC", "abc", 0, 0},
        {"A[", "a{", 0, -1},   // "[" and "{" are not letters; they stay apart
        {"a{", "A[", 0, 1},
        {"ab", "abc", 0, -1},  // the end of the first text orders first
        {"abc", "ab", 0, 1},
        {"", "", 0, 0},
        {"\xC3\xA9", "\xC3\x89", 0, 1},  // é and É are not folded
        {"z", "\xC3\xA0", 0, -1},        // UTF-8 orders by code point
        {"ABCx", "abcy", 3, 0},
        {"ABCx", "abcy", 4, -1},
        {"ab", "ab", 10, 0},   // a count past both ends
        {"ab", "abc", 10, -1},
        {"x", "y", 0, -1},
    };
    for (const auto& c : cases) {
        const int got = c.n ? Tbstrcmp(c.a, c.b, c.n) : Tbstrcmp(c.a, c.b);
        EXPECT_EQ(sign(got), c.sign) << c.a << " vs " << c.b << " n=" << c.n;
    }
    EXPECT_EQ(Tbstrcmp("abc", "xyz", 0), 0);
    EXPECT_EQ(Tbstrcmp(nullptr, ""), 0);
    EXPECT_LT(Tbstrcmp(nullptr, "a"), 0);
    // The difference is taken of the folded bytes as unsigned values.
    EXPECT_GT(Tbstrcmp("\xFF", "a"), 0);
}

TEST(StringSearch, FindsNeedleExactlyOrIgnoringCase) {
    const struct { const char* needle; const char* haystack; int ignoreCase; int at; } cases[] = {
        {"lo", "Hello", 0, 3},
        {"LO", "Hello", 0, -1},
        {"LO", "Hello", 1, 3},
        {"hello", "say HELLO", 1, 4},
        {"[", "{[", 1, 1},   // only letters fold
        {"", "abc", 1, 0},
        {"", "", 0, 0},
        {"abc", "ab", 1, -1},
        {"b", "", 1, -1},
        {"\xC3\xA9t\xC3\xA9", "un \xC3\xA9t\xC3\xA9", 1, 3},  // byte offset
        {"\xC3\x89T", "\xC3\xA9t", 1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isStrInStr(c.needle, c.haystack, c.ignoreCase), c.at) << c.needle << " in " << c.haystack;
}

TEST(StringOrder, InvertedCaseSensitiveOrder) {
    EXPECT_EQ(orderNSStrings("Chart1", "Chart1"), 0);
    EXPECT_EQ(orderNSStrings("Chart1", "Chart2"), 1);
    EXPECT_EQ(orderNSStrings("chart", "Chart"), -1);
}

TEST(CaseConversion, ModesOverAsciiAndLatin1) {
    const struct { const char* in; int mode; const char* out; } cases[] = {
        {"hELLO wORLD-2nd", 2, "Hello World-2Nd"},
        {"mixed Case 9z", 0, "MIXED CASE 9Z"},
        {"MIXED Case 9Z", 1, "mixed case 9z"},
        {"abc", 3, "abc"},
        {"abc", -1, "abc"},
        // à é ÿ ÷ in upper case: À É, ÿ and ÷ have no partner here.
        {"\xC3\xA0\xC3\xA9\xC3\xBF\xC3\xB7", 0, "\xC3\x80\xC3\x89\xC3\xBF\xC3\xB7"},
        {"\xC3\x80\xC3\x9E\xC3\x97", 1, "\xC3\xA0\xC3\xBE\xC3\x97"},
        // Latin-1 letters join words; other characters break them.
        {"\xC3\xA9" "COLE \xC3\x89T\xC3\x89", 2, "\xC3\x89" "cole \xC3\x89t\xC3\xA9"},
        {"x\xE2\x82\xACy", 2, "X\xE2\x82\xACY"},  // the euro sign is no letter
        {"ab\xC3\x97" "cd", 2, "Ab\xC3\x97" "Cd"},
        // Malformed bytes pass through and break words.
        {"a\xA0" "b\xC3", 0, "A\xA0" "B\xC3"},
        {"\xC3" "a\xC3\xA9", 2, "\xC3" "A\xC3\xA9"},
        {"", 2, ""},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        convertCase(s, c.mode);
        EXPECT_EQ(s, c.out) << c.in << " mode " << c.mode;
        std::vector<char> buffer(c.in, c.in + std::strlen(c.in) + 1);
        convertCase(buffer.data(), c.mode);
        EXPECT_STREQ(buffer.data(), c.out);
    }
    convertCase(static_cast<char*>(nullptr), 0);
}

TEST(CaseConversion, CharToUpperOnCodePoints) {
    EXPECT_EQ(charToUpper(U'a'), U'A');
    EXPECT_EQ(charToUpper(U'z'), U'Z');
    EXPECT_EQ(charToUpper(U'A'), U'A');
    EXPECT_EQ(charToUpper(U'{'), U'{');
    EXPECT_EQ(charToUpper(0xE9), 0xC9u);
    EXPECT_EQ(charToUpper(0xF7), 0xF7u);
    EXPECT_EQ(charToUpper(0xFF), 0xFFu);
    EXPECT_EQ(charToUpper(0x3B1), 0x3B1u);  // beyond Latin-1: unchanged
}

TEST(StringCopies, ZeroedBlocksWithRoomToSpare) {
    char* copy = copyOfString(nullptr, "abc");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "abc");
    for (int i = 3; i < 8; ++i) EXPECT_EQ(copy[i], 0);  // length + 5 bytes, all beyond zeroed
    zoneFree(defaultZone(), copy);
    EXPECT_EQ(copyOfString(defaultZone(), nullptr), nullptr);
    EXPECT_EQ(copyOfStringN(nullptr, 3), nullptr);

    const struct { const char* in; int n; const char* out; } cases[] = {
        {"abcdef", 3, "abc"},
        {"ab", 5, "ab"},
        {"abc", 0, ""},
        {"abc", -4, ""},
        {"a\xC3\xA9", 2, "a"},                 // never half an é
        {"a\xC3\xA9", 3, "a\xC3\xA9"},
        {"\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC"},
        {"a\x80\x80\x80\x80", 3, "a\x80\x80"},  // stray bytes are cut as they come
        {"\xC3\xA9", 1, ""},
        {"\xC3" "a", 1, "\xC3"},                 // a lead byte without its tail is just a byte
    };
    for (const auto& c : cases) {
        char* part = copyOfStringN(c.in, c.n);
        ASSERT_NE(part, nullptr);
        EXPECT_STREQ(part, c.out) << c.in << " n=" << c.n;
        zoneFree(defaultZone(), part);
    }
}

TEST(StringArrays, ShellSortWithIndexesAndBinarySearch) {
    const char* texts[] = {"b", "A", "c"};
    int indexes[3] = {-1, -1, -1};
    sortStrings(texts, indexes, 3);
    EXPECT_STREQ(texts[0], "A");
    EXPECT_STREQ(texts[1], "b");
    EXPECT_STREQ(texts[2], "c");
    EXPECT_EQ(indexes[0], 1);
    EXPECT_EQ(indexes[1], 0);
    EXPECT_EQ(indexes[2], 2);

    const char* sorted[] = {"a", "b", "c"};
    EXPECT_EQ(findString("B", sorted, 3), 1);
    EXPECT_EQ(findString("a", sorted, 3), 0);
    EXPECT_EQ(findString("C", sorted, 3), 2);
    EXPECT_EQ(findString("bb", sorted, 3), -1);
    EXPECT_EQ(findString("", sorted, 3), -1);
    EXPECT_EQ(findString("a", sorted, 0), -1);

    // A longer array, mutable texts, no index array: ends in order, and
    // every key is found again.
    std::vector<std::string> storage = {"pear", "Apple", "fig", "apple", "KIWI", "date", "Fig", "banana", "x", ""};
    std::vector<char*> words;
    for (auto& s : storage) words.push_back(s.data());
    sortStrings(words.data(), nullptr, static_cast<int>(words.size()));
    for (std::size_t i = 1; i < words.size(); ++i) EXPECT_LE(Tbstrcmp(words[i - 1], words[i]), 0);
    for (const auto& s : storage) {
        const int at = findString(s.c_str(), words.data(), static_cast<int>(words.size()));
        ASSERT_GE(at, 0) << s;
        EXPECT_EQ(Tbstrcmp(words[at], s.c_str()), 0);
    }
    sortStrings(static_cast<char**>(nullptr), nullptr, 4);
    sortStrings(words.data(), indexes, 0);
}

}  // namespace vorn
