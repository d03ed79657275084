/*
 * Checks that a binary object sequence written by BosBuilder reads back through
 * BinaryObjectSequence::parse with the same values, and that malformed bytes are refused. One set
 * of sample bytes serves two tests: one reads it value by value, the other spoils a copy of it for
 * each case. Positions in the bytes follow one layout: an 8-byte header, then 8 bytes for each
 * object. The last test also feeds an ImageContext, which is kept for all its rounds, so what one
 * round leaves in it meets the next.
 */
#include "platform/dps/BinaryObjectSequence.h"
#include "platform/dps/BosBuilder.h"
#include "platform/dps/PainterContext.h"
#include "platform/dps/SystemNames.h"

#include <QImage>

#include <gtest/gtest.h>

#include <random>

namespace vorn {

namespace {

// The order of the top-level objects is part of the tests: object n starts at byte 8 + 8 * n, so
// the string, object 3, starts at byte 32. An object inserted here shifts both the indexes and the
// byte positions used below.
std::vector<std::uint8_t> sampleSequence() {
    BosBuilder b;
    b.integer(-7).real(2.5f).boolean(true).string("hello").name("VornPatterns").name("key", false);
    b.beginArray().real(1).beginArray(true).integer(2).systemName(nameMoveto).endArray().string("in").endArray();
    b.systemName(nameRectfill);
    return b.bytes();
}

} // namespace

TEST(BinaryObjectSequence, ReadsBackWhatTheBuilderWrote) {
    const auto bytes = sampleSequence();
    const BinaryObjectSequence seq = BinaryObjectSequence::parse(bytes.data(), bytes.size());
    ASSERT_TRUE(seq.valid()) << seq.error();
    // Only top-level objects count towards the size. The five elements of the two arrays are
    // reached through element().
    ASSERT_EQ(seq.size(), 8u);
    EXPECT_EQ(seq.object(0).integer, -7);
    EXPECT_EQ(seq.object(1).real, 2.5f);
    EXPECT_TRUE(seq.object(2).boolean);
    EXPECT_EQ(seq.object(3).text, "hello");
    EXPECT_TRUE(seq.object(4).executable);
    EXPECT_EQ(seq.object(4).text, "VornPatterns");
    EXPECT_FALSE(seq.object(5).executable);
    const BosValue array = seq.object(6);
    ASSERT_EQ(array.type, BosType::Array);
    ASSERT_EQ(array.arrayCount, 3u);
    const BosValue inner = seq.element(array, 1);
    EXPECT_TRUE(inner.executable);
    EXPECT_EQ(seq.element(inner, 1).systemIndex, nameMoveto);
    EXPECT_EQ(seq.element(array, 2).text, "in");
    EXPECT_EQ(seq.object(7).systemIndex, nameRectfill);
}

TEST(BinaryObjectSequence, ReadsTheShortHeaderAndBigEndianOrder) {
    // token 128 (high-order byte first), 1 object, 12 bytes: the integer 258
    const std::uint8_t bytes[] = {128, 1, 0, 12, 1, 0, 0, 0, 0, 0, 1, 2};
    const BinaryObjectSequence seq = BinaryObjectSequence::parse(bytes, sizeof bytes);
    ASSERT_TRUE(seq.valid()) << seq.error();
    // The value bytes are 0, 0, 1, 2, so 1 * 256 + 2 = 258. Taken low byte first they would give
    // 33619968.
    EXPECT_EQ(seq.object(0).integer, 258);
}

TEST(BinaryObjectSequence, RejectsMalformedSequences) {
    auto good = sampleSequence();
    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    // The sample stores numbers low byte first, so byte 6 of an object is the third byte of its
    // offset: 0xFF there moves the offset to 16711680 or beyond, far past the end.
    const Case cases[] = {
        {"not a token", 0, 42},
        {"length too long", 4, 0xFF},
        {"too many objects", 2, 0xFF},
        {"unknown type", 8, 0x0C},
        {"string past the end", 8 + 3 * 8 + 6, 0xFF},
        {"array past the end", 8 + 6 * 8 + 6, 0xFF},
        {"real with an impossible scale", 8 + 8 + 2, 40},
        {"user name index", 8 + 5 * 8 + 2, 0},
    };
    for (const Case& c : cases) {
        auto bad = good;
        bad[c.at] = c.value;
        // The length of a name fills two bytes, and both must be 0 before the value is read as an
        // index instead of an offset to text.
        if (std::string(c.what) == "user name index") bad[c.at + 1] = 0;
        const BinaryObjectSequence seq = BinaryObjectSequence::parse(bad.data(), bad.size());
        EXPECT_FALSE(seq.valid()) << c.what;
    }
    EXPECT_FALSE(BinaryObjectSequence::parse(good.data(), good.size() - 1).valid());
    EXPECT_FALSE(BinaryObjectSequence::parse(nullptr, 0).valid());
}

TEST(BinaryObjectSequence, RejectsAnArrayThatHoldsItself) {
    // one top-level literal array whose single element is the array itself
    std::vector<std::uint8_t> bytes = {129, 0, 1, 0, 24, 0, 0, 0, 9, 0, 1, 0, 8, 0, 0, 0, 9, 0, 1, 0, 8, 0, 0, 0};
    // Offsets count from the first object, at byte 8, so both arrays point at byte 16, where the
    // second one stands. Each reference lies inside the 24 bytes, so a bounds check alone would
    // accept them.
    const BinaryObjectSequence seq = BinaryObjectSequence::parse(bytes.data(), bytes.size());
    EXPECT_FALSE(seq.valid());
}

// Random bytes, and valid sequences with random damage, must be refused or
// drawn, never read outside their bytes (the sanitizers watch).
TEST(BinaryObjectSequence, SurvivesRandomAndDamagedInput) {
    std::mt19937 random(12345);
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    ImageContext context(&image);

    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> bytes(random() % 96);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        // Odd rounds with room for a header get a believable one, so that the random bytes reach
        // the checks on objects. The size is at most 95 and fits in the single length byte.
        if (bytes.size() >= 8 && round % 2) {
            bytes[0] = 129;
            bytes[1] = 0;
            bytes[4] = static_cast<std::uint8_t>(bytes.size());
            bytes[5] = bytes[6] = bytes[7] = 0;
            bytes[2] = static_cast<std::uint8_t>(random() % 12);
            bytes[3] = 0;
        }
        const BinaryObjectSequence seq = BinaryObjectSequence::parse(bytes.data(), bytes.size());
        if (seq.valid()) {
            for (std::size_t i = 0; i < seq.size(); ++i) seq.object(i);
        }
        context.writeBinaryObjectSequence(bytes.data(), bytes.size());
    }

    BosBuilder b;
    b.real(10).real(10).systemName(nameMoveto).real(20).real(30).systemName(nameLineto).systemName(nameStroke);
    b.string("ab").beginArray().real(5).real(0).real(5).real(0).endArray().systemName(nameXyshow);
    b.name("VornPatterns").integer(3).systemName(nameGet).name("setpattern").systemName(nameFill);
    const auto valid = b.bytes();
    for (int round = 0; round < 3000; ++round) {
        auto bytes = valid;
        const int hits = 1 + static_cast<int>(random() % 4);
        for (int h = 0; h < hits; ++h) {
            // Damage starts at byte 8. The header stays intact, so the length still agrees and the
            // spoilt objects themselves get examined.
            bytes[8 + random() % (bytes.size() - 8)] = static_cast<std::uint8_t>(random());
        }
        context.writeBinaryObjectSequence(bytes.data(), bytes.size());
    }
    SUCCEED();
}

}  // namespace vorn
