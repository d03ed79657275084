/*
 * Checks how bytes stored with an encoding number become UTF-8 text, and that bytes invalid in
 * that encoding raise ArchiveError. Accepted and refused byte lists go through one helper that
 * calls the converter, while the NEXTSTEP mapping is also probed byte by byte. The last test joins
 * this to the archiver: a writer picks the encoding from the text, a reader follows the number it
 * finds in the stream.
 */
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/StringEncoding.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"
#include "platform/foundation/Utf8.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vorn {

namespace {

std::string decoded(std::uint32_t encoding, std::initializer_list<int> list) {
    ByteBuffer raw;
    for (int b : list) raw.push_back(static_cast<std::uint8_t>(b));
    return textFromEncodedBytes(encoding, raw.data(), raw.size());
}

}  // namespace

// Conversions run while the table is built, so a throw in one row ends the test before the
// comparisons. UTF-16 units are joined from byte pairs: 0xAC 0x20 is 0x20AC without a mark, and
// 0x3D 0xD8 0x00 0xDE gives D83D DE00, which combine to U+1F600.
TEST(StringEncoding, ReadsEveryAcceptedEncodingAsUtf8) {
    const struct {
        const char* name;
        std::uint32_t encoding;
        std::string got, expected;
    } cases[] = {
        {"ascii", kASCIIStringEncoding, decoded(1, {'A', 'b', ' '}), "Ab "},
        {"empty", kASCIIStringEncoding, decoded(1, {}), ""},
        {"utf-8", kUTF8StringEncoding, decoded(4, {0xE2, 0x82, 0xAC}), "€"},
        {"latin-1", kISOLatin1StringEncoding, decoded(5, {'c', 0xE9, 0xFF, 0x80}), "cé\xC3\xBF\xC2\x80"},
        {"nextstep letters", kNEXTSTEPStringEncoding, decoded(2, {0x81, 0xD5, 0xE1, 0xFB, 0xE8}), "ÀàÆßŁ"},
        {"nextstep punctuation", kNEXTSTEPStringEncoding, decoded(2, {0xA4, 0xAE, 0xAF, 0xB1, 0xD0, 0xBC}),
         "⁄ﬁﬂ–—…"},
        {"nextstep quotes", kNEXTSTEPStringEncoding, decoded(2, {0xA9, 0xAA, 0xBA, 0xA0, 0xB0}), "’“”©®"},
        {"nextstep low half is ascii", kNEXTSTEPStringEncoding, decoded(2, {'x', 0x7F}), "x\x7F"},
        {"nextstep unassigned", kNEXTSTEPStringEncoding, decoded(2, {0xFE, 0xFF}), "\uFFFD\uFFFD"},
        {"utf-16 without mark is little-endian", kUnicodeStringEncoding, decoded(10, {'A', 0, 0xAC, 0x20}), "A€"},
        {"utf-16 little-endian mark", kUnicodeStringEncoding, decoded(10, {0xFF, 0xFE, 'A', 0}), "A"},
        {"utf-16 big-endian mark", kUnicodeStringEncoding, decoded(10, {0xFE, 0xFF, 0, 'A', 0x20, 0xAC}), "A€"},
        {"utf-16 surrogate pair", kUnicodeStringEncoding, decoded(10, {0x3D, 0xD8, 0x00, 0xDE}), "😀"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(StringEncoding, RefusesBytesThatAreNotValidInTheirEncoding) {
    EXPECT_THROW(decoded(1, {'a', 0x80}), ArchiveError);
    EXPECT_THROW(decoded(4, {0xC3}), ArchiveError);
    EXPECT_THROW(decoded(4, {0xED, 0xA0, 0x80}), ArchiveError);  // a surrogate in UTF-8
    // UTF-16 needs an even number of bytes, so a single one is half a unit.
    EXPECT_THROW(decoded(10, {'A'}), ArchiveError);
    EXPECT_THROW(decoded(10, {0x3D, 0xD8}), ArchiveError);            // high surrogate at the end
    EXPECT_THROW(decoded(10, {0x3D, 0xD8, 'A', 0}), ArchiveError);    // high surrogate then a letter
    EXPECT_THROW(decoded(10, {0x00, 0xDE, 0x3D, 0xD8}), ArchiveError);  // low before high
    // The byte is valid ASCII, so only the encoding number can cause the refusal.
    for (std::uint32_t unknown : {0u, 3u, 6u, 9u, 11u, 0xFFFFFFFFu}) EXPECT_THROW(decoded(unknown, {'a'}), ArchiveError);
}

TEST(StringEncoding, NextstepHighHalfIsOneToOneAndNeverAscii) {
    std::set<char32_t> seen;
    // Stops at 0xFD because 0xFE and 0xFF are unassigned and both give the replacement character,
    // which would break the uniqueness check.
    for (int b = 0x80; b <= 0xFD; ++b) {
        const char32_t cp = nextstepToUnicode(static_cast<std::uint8_t>(b));
        // The bound excludes the control range 0x80 to 0x9F as well as ASCII.
        EXPECT_GE(cp, 0xA0u) << b;
        EXPECT_NE(cp, kReplacementCharacter) << b;
        EXPECT_TRUE(seen.insert(cp).second) << "byte " << b << " repeats U+" << std::hex << static_cast<unsigned>(cp);
    }
}

TEST(StringEncoding, WritersPickTheSmallestEncodingReadersTakeAnyStoredOne) {
    EXPECT_EQ(smallestEncodingOf("plain"), kASCIIStringEncoding);
    EXPECT_EQ(smallestEncodingOf(""), kASCIIStringEncoding);
    EXPECT_EQ(smallestEncodingOf("naïve"), kUTF8StringEncoding);

    // Builds the string by hand as an encoding number followed by data, since encodeString would
    // choose the encoding itself.
    TypedArchiver a;
    a.encodeUInt(kNEXTSTEPStringEncoding);
    a.encodeData(ByteBuffer{'5', 0xD1, '1'});
    TypedUnarchiver u(a.takeData());
    EXPECT_EQ(u.decodeString(), "5±1");
}

}  // namespace vorn
