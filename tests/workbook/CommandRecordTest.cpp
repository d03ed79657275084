/*
 * Checks the byte form of a command button: four floats for the frame, an unsigned type word, then
 * an action and an argument as far as the type word calls for them. Sound records go through the
 * writer and the reader and must come back equal, while damaged ones are built by hand and must
 * end in ArchiveError. Whether a frame can place a button is a separate and stricter question,
 * asked of commandFrameIsUsable.
 */
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "workbook/CommandRecord.h"

#include <gtest/gtest.h>

#include <limits>

namespace vorn {

namespace {

// Goes round writeCommandRecord, so type word and strings may contradict each other. A null
// pointer leaves a string out, whereas "" writes an empty one.
ByteBuffer rawRecord(std::uint32_t type, const char* action = nullptr, const char* argument = nullptr) {
    TypedArchiver out;
    for (float v : {10.0f, 6.0f, 72.0f, 35.0f}) out.encodeFloat(v);
    out.encodeUInt(type);
    if (action) out.encodeString(action);
    if (argument) out.encodeString(argument);
    return out.takeData();
}

// The cases cover an empty button, an action alone, an action with a non-ASCII argument, and a
// type word whose high byte is zero.
TEST(CommandRecordTest, RecordsRoundTripByteForByte) {
    const CommandRecord cases[] = {
        {{0, 0, 0, 0}, 0, {}, {}},
        {{10, 6, 72, 35}, 0x01000037, "save:", {}},
        {{10, 6, 72, 35}, 0x050000CB, "doPrintReport:", "Quarterly é"},
        {{1, 2, 3, 4}, 0x00000200, "noSuchCommand:", {}},
    };
    for (const CommandRecord& record : cases) {
        const ByteBuffer bytes = writeCommandRecord(record);
        EXPECT_EQ(readCommandRecord(bytes), record) << record.action;
        // Comparing the bytes as well catches a difference in writing that equal records would
        // hide.
        EXPECT_EQ(writeCommandRecord(readCommandRecord(bytes)), bytes) << record.action;
    }
}

TEST(CommandRecordTest, AnEmptyButtonHoldsOnlyTheFrameAndZero) {
    TypedArchiver expected;
    for (float v : {10.0f, 6.0f, 72.0f, 35.0f}) expected.encodeFloat(v);
    expected.encodeUInt(0);
    CommandRecord empty;
    empty.frame = {10, 6, 72, 35};
    empty.action = "save:";  // not written without a type word
    EXPECT_EQ(writeCommandRecord(empty), expected.takeData());
}

TEST(CommandRecordTest, UnknownTypeBitsAreClearedAndNamesKeptAsRead) {
    const CommandRecord read = readCommandRecord(rawRecord(0xF9FF0037u, ""));
    // Of 0xF9FF0037 the low half 0037 stays, the FF above it goes, and the top byte F9 keeps only
    // 09.
    EXPECT_EQ(read.type, 0x09000037u);
    EXPECT_EQ(read.action, "");
    // Ten characters over the limit still come back whole: the reader does not shorten a name.
    const std::string overlong(kMaxCommandNameLength + 10, 'x');
    EXPECT_EQ(readCommandRecord(rawRecord(0x37, overlong.c_str())).action, overlong);
}

TEST(CommandRecordTest, DamagedRecordsAreRefused) {
    TypedArchiver latin1;
    for (float v : {1.0f, 1.0f, 1.0f, 1.0f}) latin1.encodeFloat(v);
    latin1.encodeUInt(0x05000078);
    latin1.encodeString("extract:");
    latin1.encodeUInt(5);  // Latin-1, not text of ours
    // In UTF-8 the byte E9 opens a three-byte sequence, which the letter t cannot continue.
    latin1.encodeData(reinterpret_cast<const std::uint8_t*>("\xe9t\xe9"), 3);
    TypedArchiver badUtf8;
    for (float v : {1.0f, 1.0f, 1.0f, 1.0f}) badUtf8.encodeFloat(v);
    badUtf8.encodeUInt(0x05000078);
    badUtf8.encodeString("extract:");
    badUtf8.encodeUInt(4);
    // C3 opens a two-byte sequence, and the parenthesis after it is no continuation byte.
    badUtf8.encodeData(reinterpret_cast<const std::uint8_t*>("\xc3("), 2);
    TypedArchiver intType;
    for (float v : {1.0f, 1.0f, 1.0f, 1.0f}) intType.encodeFloat(v);
    // The value is a valid type word; only its signed encoding is wrong.
    intType.encodeInt(0x37);
    ByteBuffer truncated = rawRecord(0x37, "save:");
    // The four bytes come off the end, where the action name was written last.
    truncated.resize(truncated.size() - 4);

    const std::pair<const char*, ByteBuffer> cases[] = {
        {"argument without its bit", rawRecord(0x01000037, "save:", "Report")},
        {"bit without its argument", rawRecord(0x05000078, "extract:")},
        {"command without its name", rawRecord(0x37)},
        {"values after an empty button", rawRecord(0, "save:")},
        {"argument in Latin-1", latin1.takeData()},
        {"argument not UTF-8", badUtf8.takeData()},
        {"type word of the wrong type", intType.takeData()},
        {"truncated", truncated},
        {"no bytes", ByteBuffer{}},
    };
    for (const auto& [what, bytes] : cases)
        EXPECT_THROW(readCommandRecord(bytes), ArchiveError) << what;
}

// Puts each of the three values into each of the four frame slots, twelve records in all, so no
// slot can go unchecked.
TEST(CommandRecordTest, AFrameThatIsNotFiniteIsRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (std::size_t at = 0; at < 4; ++at)
        for (float bad : {nan, inf, -inf}) {
            CommandRecord record{{10, 6, 72, 35}, 0x01000037, "save:", {}};
            record.frame[at] = bad;
            EXPECT_THROW(readCommandRecord(writeCommandRecord(record)), ArchiveError) << at << " " << bad;
        }
}

// Zero is allowed for position and size. Refused are a NaN, a negative coordinate, an infinity and
// a size that is finite but far too large, so being finite is not enough.
TEST(CommandRecordTest, OnlySaneFramesPlaceAButton) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(commandFrameIsUsable({10, 6, 72, 35}));
    EXPECT_TRUE(commandFrameIsUsable({0, 0, 0, 0}));
    for (const std::array<float, 4>& frame : {std::array<float, 4>{nan, 6, 72, 35}, {10, -1, 72, 35},
                                              {10, 6, inf, 35}, {10, 6, 72, 1e9f}})
        EXPECT_FALSE(commandFrameIsUsable(frame)) << frame[0] << " " << frame[1] << " " << frame[2] << " " << frame[3];
}

}  // namespace

}  // namespace vorn
