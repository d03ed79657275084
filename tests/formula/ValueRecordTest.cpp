/*
 * Checks the byte record that a Value writes and reads back. A record holds the type as an int,
 * then the fields belonging to that type, then an end mark. Good records are compared with bytes
 * written out by hand, read into a second value and written again. Damaged ones must throw
 * ArchiveError and leave the reading value empty, with its earlier text released. A StackValue
 * uses the same kind of record, but its store is not part of it and is passed in when reading.
 */
#include "formula/FormulaErrorCode.h"
#include "formula/StackValue.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "tests/common/ByteList.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <random>

namespace vorn {

namespace {

ByteBuffer concat(std::initializer_list<ByteBuffer> parts) {
    ByteBuffer out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Builds a record field by field, so that tests can produce wrong types, orders and counts that a
// Value would not write itself.
ByteBuffer record(const std::function<void(TypedArchiver&)>& write) {
    TypedArchiver a;
    write(a);
    return a.takeData();
}

// Both values are freed in the destructor, so a failed ASSERT does not leave their texts behind.
struct ValueRecordFixture : ::testing::Test {
    Value v, back;
    ~ValueRecordFixture() override {
        v.free();
        back.free();
    }
    // Writes v, checks the bytes, reads them into back and writes back again.
    void roundTrip(const ByteBuffer& expected, const char* name) {
        // The fixed bytes guard the format itself; writing and reading alone would still agree if
        // both changed together. The second writing compares all stored fields at once, including
        // bits that == on doubles cannot compare.
        const ByteBuffer written = v.writeValueRecord();
        EXPECT_EQ(written, expected) << name;
        back.readValueRecord(written);
        EXPECT_EQ(back.type, v.type) << name;
        EXPECT_EQ(back.writeValueRecord(), written) << name;
    }
};

const ByteBuffer kEnd = bytes({'E'});

}  // namespace

TEST_F(ValueRecordFixture, EverySixTypesRoundTripByteForByte) {
    v.setNumber(1.0);
    // Numbers are stored with the lowest byte first: 1.0 is 0x3FF0000000000000, so its bytes end
    // in F0 3F.
    roundTrip(concat({bytes({'i', 0, 0, 0, 0, 'd', 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}), kEnd}), "number");
    EXPECT_EQ(back.number, 1.0);

    v.setDate(-0.5);
    roundTrip(concat({bytes({'i', 5, 0, 0, 0, 'd', 0, 0, 0, 0, 0, 0, 0xE0, 0xBF}), kEnd}), "date");
    EXPECT_EQ(back.number, -0.5);

    v.setStringWithSame("Hi");
    roundTrip(concat({bytes({'i', 1, 0, 0, 0, 'I', 1, 0, 0, 0, '@', 2, 0, 0, 0, 'H', 'i'}), kEnd}), "ascii");
    EXPECT_STREQ(back.string, "Hi");
    // v only borrowed its literal, but the value read back must own its text because the record's
    // bytes may go away.
    EXPECT_EQ(back.malloced, 1);

    // The encoding number follows the content: 1 for plain ASCII as above, 4 for this two-byte
    // character. The length 2 counts bytes, not characters.
    v.setStringWithSame("\xC3\xA9");
    roundTrip(concat({bytes({'i', 1, 0, 0, 0, 'I', 4, 0, 0, 0, '@', 2, 0, 0, 0, 0xC3, 0xA9}), kEnd}), "utf-8");
    EXPECT_STREQ(back.string, "\xC3\xA9");

    // A column word of 0x7FF00001 makes the double a NaN; its bits survive.
    v._setAddress(makeAddress(0x40000002, 0x7FF00001), 0x0102, kCacheNoCell);
    // Each pair of 32-bit words travels as one double with the row in the low half: 0x40000002
    // gives 2 0 0 40 and the column gives 1 0 F0 7F. The second double carries the cache word in
    // its high half, here all ones, and the sheet key 0x0102 follows as 2, 1. Handling the pair as
    // an ordinary number could alter the NaN bits and so the address.
    roundTrip(concat({bytes({'i', 2, 0, 0, 0, 'd', 2, 0, 0, 0x40, 1, 0, 0xF0, 0x7F, 'd', 0, 0, 0, 0, 0xFF, 0xFF,
                             0xFF, 0xFF, 'S', 2, 1}),
                      kEnd}),
              "address");
    EXPECT_EQ(back.c1, v.c1);
    EXPECT_EQ(back.cacheWord(), kCacheNoCell);
    EXPECT_EQ(back.sh, 0x0102);

    // The no-cell address is written as the double -1.0, 0xBFF0000000000000. Bit 31 of its high
    // word is set, yet it must be accepted, unlike the other addresses with that bit that are
    // refused further down.
    v._setRange(makeAddress(1, 2), CellAddress::none(), 7);
    roundTrip(concat({bytes({'i', 3, 0, 0, 0, 'd', 1, 0, 0, 0, 2, 0, 0, 0, 'd', 0, 0, 0, 0, 0, 0, 0xF0, 0xBF, 'S',
                             7, 0}),
                      kEnd}),
              "range");
    EXPECT_TRUE(back.c2.isNone());

    v.setError(kErrCircular);
    roundTrip(concat({bytes({'i', 4, 0, 0, 0, 'i', 5, 0, 0, 0}), kEnd}), "error");
    EXPECT_EQ(back.error, kErrCircular);

    // The empty value has no type number of its own; it is stored as type 4, the error type, with
    // code 0.
    v.init();
    roundTrip(concat({bytes({'i', 4, 0, 0, 0, 'i', 0, 0, 0, 0}), kEnd}), "empty");
    EXPECT_TRUE(back.isEmpty());
}

TEST_F(ValueRecordFixture, StringsInOlderEncodingsReadAsUtf8) {
    back.readValueRecord(record([](TypedArchiver& a) {
        a.encodeInt(kValueString);
        a.encodeUInt(2);
        a.encodeData(bytes({'1', 0xA3}));
    }));
    EXPECT_STREQ(back.string, "1\xC2\xA3");  // NeXTSTEP 0xA3 is the pound sign
    back.readValueRecord(record([](TypedArchiver& a) {
        a.encodeInt(kValueString);
        a.encodeUInt(10);
        // FE FF is the big-endian byte order mark, so 00 E9 is the character U+00E9, which UTF-8
        // writes as C3 A9.
        a.encodeData(bytes({0xFE, 0xFF, 0x00, 0xE9}));
    }));
    EXPECT_STREQ(back.string, "\xC3\xA9");
}

TEST_F(ValueRecordFixture, DamagedRecordsAreRefusedAndLeaveTheEmptyValue) {
    // Each record is wrong in one respect. Types 260 and 65540 are 256 + 4 and 65536 + 4, so cut
    // to 8 or 16 bits either would become 4, and the int after it would pass for an error code.
    const struct {
        const char* name;
        ByteBuffer data;
    } cases[] = {
        {"no bytes", {}},
        {"no fields", record([](TypedArchiver&) {})},
        {"type 6", record([](TypedArchiver& a) { a.encodeInt(6); a.encodeDouble(1); })},
        {"type -1", record([](TypedArchiver& a) { a.encodeInt(-1); a.encodeDouble(1); })},
        // Types that a narrower field would take for the error type 4.
        {"type 260", record([](TypedArchiver& a) { a.encodeInt(260); a.encodeInt(2); })},
        {"type 65540", record([](TypedArchiver& a) { a.encodeInt(65540); a.encodeInt(2); })},
        {"type as unsigned", record([](TypedArchiver& a) { a.encodeUInt(0); a.encodeDouble(1); })},
        {"number as float", record([](TypedArchiver& a) { a.encodeInt(0); a.encodeFloat(1); })},
        {"number missing", record([](TypedArchiver& a) { a.encodeInt(0); })},
        {"string without encoding", record([](TypedArchiver& a) { a.encodeInt(1); a.encodeData(bytes({'a'})); })},
        {"unknown encoding", record([](TypedArchiver& a) { a.encodeInt(1); a.encodeUInt(3); a.encodeData(bytes({'a'})); })},
        {"bad utf-8", record([](TypedArchiver& a) { a.encodeInt(1); a.encodeUInt(4); a.encodeData(bytes({0xC3})); })},
        {"zero byte in text", record([](TypedArchiver& a) { a.encodeInt(1); a.encodeUInt(1); a.encodeData(bytes({'a', 0})); })},
        {"address without key", record([](TypedArchiver& a) { a.encodeInt(2); a.encodeDouble(0); a.encodeDouble(0); })},
        {"address with bit 31", record([](TypedArchiver& a) {
             a.encodeInt(2);
             // Written as raw bits: the top bit of the double is bit 31 of the column word.
             a.encodeDoubleBits(0x8000000000000000ULL);
             a.encodeDouble(0);
             a.encodeUShort(0);
         })},
        {"range corner with bit 31", record([](TypedArchiver& a) {
             a.encodeInt(3);
             a.encodeDouble(0);
             // Here the low half is hit, so it is the row of the second corner that has bit 31
             // set, while the first corner is valid.
             a.encodeDoubleBits(0x0000000080000000ULL);
             a.encodeUShort(0);
         })},
        {"error as double", record([](TypedArchiver& a) { a.encodeInt(4); a.encodeDouble(2); })},
        {"field after the value", record([](TypedArchiver& a) { a.encodeInt(4); a.encodeInt(2); a.encodeInt(0); })},
    };
    for (const auto& c : cases) {
        v.setStringWithCopy("previous");  // freed, not leaked, by the failed read
        EXPECT_THROW(v.readValueRecord(c.data), ArchiveError) << c.name;
        EXPECT_TRUE(v.isEmpty()) << c.name;
        // The empty type alone would not show a pointer left behind to the freed text.
        EXPECT_EQ(v.string, nullptr) << c.name;
    }
}

TEST_F(ValueRecordFixture, EveryTruncationAndRandomDamageIsRefusedSafely) {
    v.setStringWithCopy("truncate me");
    const ByteBuffer good = v.writeValueRecord();
    // Tries all shorter lengths from 0 up; at the last one only the final byte is gone, and even
    // that must be refused.
    for (std::size_t n = 0; n < good.size(); ++n) {
        const ByteBuffer cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(back.readValueRecord(cut), ArchiveError) << n;
        EXPECT_TRUE(back.isEmpty());
    }
    // A fixed seed repeats the same damage on every run, so a failing round can be reproduced.
    std::mt19937 random(99);
    for (int round = 0; round < 5000; ++round) {
        ByteBuffer damaged = good;
        // The new byte may equal the old one or just change a letter of the text, so some damaged
        // records are still valid. Both outcomes are therefore accepted below.
        damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
        try {
            back.readValueRecord(damaged);
            // Number is type 0 and date is type 5, the two ends of the range of types a record can
            // hold.
            ASSERT_GE(back.type, kValueNumber);
            ASSERT_LE(back.type, kValueDate);
        } catch (const ArchiveError&) {
            ASSERT_TRUE(back.isEmpty());
        }
    }
}

TEST(StackValueRecord, ReadSetsTheStore) {
    int marker = 0;
    Cells* const store = reinterpret_cast<Cells*>(&marker);  // only stored, never looked into
    StackValue source;
    source._setRange(makeAddress(0, 0), makeAddress(5, 5), 3);
    StackValue copy;
    // The store comes from the second argument, since the record holds only the type, the corners
    // and the sheet key.
    copy.read(source.write(), store);
    EXPECT_EQ(copy.myCells, store);
    EXPECT_EQ(copy.type, kValueRange);
    EXPECT_EQ(copy.c2, makeAddress(5, 5));
    EXPECT_EQ(copy.sh, 3);
    // An end mark with no fields before it is refused. The failed read must still replace the
    // earlier store and range, so that nothing of the old reference remains.
    EXPECT_THROW(copy.read(ByteBuffer{'E'}, nullptr), ArchiveError);
    EXPECT_EQ(copy.myCells, nullptr);
    EXPECT_TRUE(copy.isEmpty());
}

}  // namespace vorn
