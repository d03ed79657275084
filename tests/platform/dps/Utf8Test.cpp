/*
 * Checks how mixed and broken UTF-8 is counted, cut to a byte limit and narrowed to Latin-1.
 */
#include "platform/dps/Utf8.h"

#include <gtest/gtest.h>

TEST(Utf8, CountsCharactersAndTreatsBadBytesAsOneEach) {
    struct Case {
        std::string text;
        std::size_t characters;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"d\xC3\xA9j\xC3\xA0", 4},          // déjà
        {"\xE2\x82\xAC", 1},                 // euro sign
        {"\xF0\x9F\x98\x80", 1},             // outside the basic plane
        {"\xC3", 1},                         // cut short
        {"\xC0\xAF", 2},                     // overlong
        {"\xED\xA0\x80", 3},                 // a surrogate
        {"\xFF\xFE", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8CharacterCount(c.text), c.characters) << c.text;
}

TEST(Utf8, PrefixEndsOnACharacterBoundary) {
    // The characters take 1, 3 and 1 bytes, so a limit of 3 falls inside the second and backs up
    // to 1, while 4 takes it whole.
    const std::string text = "a\xE2\x82\xAC" "b";
    EXPECT_EQ(utf8PrefixWithin(text, 10), text.size());
    EXPECT_EQ(utf8PrefixWithin(text, 3), 1u);
    EXPECT_EQ(utf8PrefixWithin(text, 4), 4u);
    // The euro sign has no Latin-1 code and becomes a question mark.
    EXPECT_EQ(utf8ToLatin1("d\xC3\xA9\xE2\x82\xAC"), "d\xE9?");
}
