/*
 * Checks decoding, encoding, counting, repair and cutting of UTF-8 text. Decoding goes through
 * utf8Next, which reads one code point at a position and moves that position on, giving the
 * replacement character for malformed bytes. Hand-picked sequences fix the exact results, and
 * random bytes then check that decoding, counting and repair agree with each other.
 */
#include "platform/foundation/Utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vorn {

namespace {

// The loop has no step of its own: utf8Next advances pos, and the loop ends only because it does
// so even on malformed input.
std::vector<char32_t> codePoints(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t pos = 0; pos < text.size();) out.push_back(utf8Next(text, pos));
    return out;
}

constexpr char32_t R = kReplacementCharacter;

}  // namespace

TEST(Utf8, DecodesAndReplacesMalformedSequencesByMaximalParts) {
    // A cut-off sequence that began well counts as one error, so E2 82 gives one replacement. In
    // E0 80 AF the 80 may not follow E0, so each of the three bytes is replaced by itself.
    const struct {
        const char* name;
        std::string text;
        std::vector<char32_t> expected;
    } cases[] = {
        {"ascii and multibyte", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x99\x82", {'a', 0xE9, 0x20AC, 0x1F642}},
        {"largest code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"lone continuation", "\x80z", {R, 'z'}},
        {"truncated at end", "a\xE2\x82", {'a', R}},
        {"truncated before ascii", "\xE2\x82z", {R, 'z'}},
        {"overlong two-byte", "\xC0\xAF", {R, R}},
        {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}},
        {"overlong four-byte", "\xF0\x80\x80\x80", {R, R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"invalid lead bytes", "\xF5\xFE\xFF", {R, R, R}},
        {"encoded replacement is kept", "\xEF\xBF\xBD", {R}},
    };
    for (const auto& c : cases) EXPECT_EQ(codePoints(c.text), c.expected) << c.name;
}

TEST(Utf8, EncodesAtEveryLengthBoundary) {
    // Surrogates and values above 10FFFF have no encoding and come out as the replacement
    // character, EF BF BD. The zero character needs the counted constructor, since a plain literal
    // would make an empty string.
    const struct {
        char32_t cp;
        std::string expected;
    } cases[] = {
        {0x00, std::string(1, '\0')}, {0x7F, "\x7F"}, {0x80, "\xC2\x80"}, {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"}, {0xFFFF, "\xEF\xBF\xBF"}, {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"}, {0xD800, "\xEF\xBF\xBD"}, {0x110000, "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        std::string out;
        utf8Append(out, c.cp);
        EXPECT_EQ(out, c.expected) << std::hex << static_cast<unsigned>(c.cp);
    }
}

TEST(Utf8, CountsValidatesAndRepairs) {
    EXPECT_EQ(utf8Length(""), 0u);
    EXPECT_EQ(utf8Length("a\xC3\xA9\xF0\x9F\x99\x82"), 3u);
    EXPECT_EQ(utf8Length("\xE2\x82"), 1u);
    EXPECT_TRUE(utf8IsValid("naïve \xEF\xBF\xBD"));
    EXPECT_FALSE(utf8IsValid("\xC3"));
    EXPECT_FALSE(utf8IsValid("ok\xC0\xAF"));
    // The literals are split because a hex escape takes in every hex digit after it, and b is one.
    EXPECT_EQ(utf8Repaired("a\xFF" "b\xE2\x82"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST(Utf8, RandomBytesAreDecodedWithinTheirBounds) {
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 5000; ++round) {
        std::string text(random() % 12, '\0');
        // Gives bytes from 7F to FF: one ASCII value and every byte that is not ASCII, so
        // malformed sequences are frequent.
        for (auto& c : text) c = static_cast<char>(0x7F + random() % 0x81);
        // Decode from a copy the exact size, so a read past it shows under
        // the address sanitizer.
        const std::vector<char> exact(text.begin(), text.end());
        const std::string_view view(exact.data(), exact.size());
        std::size_t count = 0;
        for (std::size_t pos = 0; pos < view.size(); ++count) {
            const std::size_t before = pos;
            utf8Next(view, pos);
            ASSERT_GT(pos, before);
            ASSERT_LE(pos, view.size());
        }
        const std::string repaired = utf8Repaired(view);
        EXPECT_TRUE(utf8IsValid(repaired));
        // Repair writes one character for each decoding step, so the lengths must match.
        EXPECT_EQ(utf8Length(repaired), count);
    }
}

TEST(Utf8, PrefixEndsOnACharacterBoundary) {
    // The three-byte character fills bytes 1 to 3. A limit of 3 would cut it, so the prefix falls
    // back to 1; a limit of 4 just holds it.
    const std::string text = "a\xE2\x82\xAC" "b";
    EXPECT_EQ(utf8PrefixWithin(text, 10), text.size());
    EXPECT_EQ(utf8PrefixWithin(text, 3), 1u);
    EXPECT_EQ(utf8PrefixWithin(text, 4), 4u);
    // E9 is within Latin-1 and becomes one byte; 20AC is beyond it and becomes a question mark.
    EXPECT_EQ(utf8ToLatin1("d\xC3\xA9\xE2\x82\xAC"), "d\xE9?");
}

}  // namespace vorn
