/*
 * Pins down the cell format: its defaults, the place of each flag field in its two packed words,
 * the setters that change several fields together, and the archived record. Most tests start from
 * defaults(), change a few fields and compare the fields or raw words afterwards. The record tests
 * write a Format, read the bytes back, and then feed damaged bytes to the reader. After a rejected
 * read the object must be unchanged byte for byte, which is why they work on a snapshot taken by
 * stateOf.
 */
#include "engine/Format.h"

#include "RecordFaults.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace vorn {

using recordfaults::record;

namespace {

Format defaults() {
    Format f;
    f.init();
    return f;
}

// Takes the raw bytes of the object, so a check for "nothing changed" does not depend on the
// comparison operator tested elsewhere. The memcpy requires Format to stay trivially copyable.
ByteBuffer stateOf(const Format& f) {
    ByteBuffer out(sizeof f);
    std::memcpy(out.data(), &f, sizeof f);
    return out;
}

}  // namespace

TEST(Format, InitGivesTheCellDefaults) {
    const Format f = defaults();
    EXPECT_EQ(f.fontNum, 0);
    EXPECT_EQ(f.displayFormat, 0);
    EXPECT_EQ(f.textColor, 0u);
    EXPECT_EQ(f.altColor, 0u);
    EXPECT_EQ(f.borderColor, 0u);
    EXPECT_EQ(f.bkgColor, 0xffffffu);
    EXPECT_EQ(f.otherInfo.bits, 0x30000000u);  // alignment 3, general
    EXPECT_EQ(f.otherInfo2.bits, 0u);
    EXPECT_EQ(f.otherInfo2.hasBkg(), 0u);

    // The precision bits and the top reserved bit survive init.
    Format used;
    // Starting from all ones shows which bits init clears and which it leaves; a fresh object
    // could not tell the two apart.
    used.otherInfo.bits = 0xffffffffu;
    used.otherInfo2.bits = 0xffffffffu;
    initFormat(&used);
    // What remains is the four precision bits at 21 to 24, the reserved bit 31, and alignment 3
    // written at bit 28.
    EXPECT_EQ(used.otherInfo.bits, (0xfu << 21) | (1u << 31) | (3u << 28));
    EXPECT_EQ(used.otherInfo2.bits, 0u);
}

// Fixes the bit layout of both words. These words go into the record as they are, so moving a
// field would change the meaning of stored formats.
TEST(Format, FlagFieldsSitAtTheirBits) {
    struct Case {
        const char* name;
        std::function<void(Format&, unsigned)> set;
        std::function<unsigned(const Format&)> get;
        // True when the field lives in otherInfo2. The checks use it to pick the word under test
        // and, inverted, the word that must stay untouched.
        bool second;
        // The bits the field occupies in its word; mode, for example, has 0x0001c000, bits 14 to
        // 16.
        std::uint32_t mask;
    };
    const Case cases[] = {
        {"junk", [](Format& f, unsigned v) { f.otherInfo.setJunk(v); }, [](const Format& f) { return f.otherInfo.junk(); }, false, 0x00003fff},
        {"mode", [](Format& f, unsigned v) { f.otherInfo.setMode(v); }, [](const Format& f) { return f.otherInfo.mode(); }, false, 0x0001c000},
        {"rightBorder", [](Format& f, unsigned v) { f.otherInfo.setRightBorder(v); }, [](const Format& f) { return f.otherInfo.rightBorder(); }, false, 1u << 17},
        {"leftBorder", [](Format& f, unsigned v) { f.otherInfo.setLeftBorder(v); }, [](const Format& f) { return f.otherInfo.leftBorder(); }, false, 1u << 18},
        {"bottomBorder", [](Format& f, unsigned v) { f.otherInfo.setBottomBorder(v); }, [](const Format& f) { return f.otherInfo.bottomBorder(); }, false, 1u << 19},
        {"topBorder", [](Format& f, unsigned v) { f.otherInfo.setTopBorder(v); }, [](const Format& f) { return f.otherInfo.topBorder(); }, false, 1u << 20},
        {"precision", [](Format& f, unsigned v) { f.otherInfo.setPrecision(v); }, [](const Format& f) { return f.otherInfo.precision(); }, false, 0x01e00000},
        {"border", [](Format& f, unsigned v) { f.otherInfo.setBorder(v); }, [](const Format& f) { return f.otherInfo.border(); }, false, 0x0e000000},
        {"alignment", [](Format& f, unsigned v) { f.otherInfo.setAlignment(v); }, [](const Format& f) { return f.otherInfo.alignment(); }, false, 0x70000000},
        {"junk2", [](Format& f, unsigned v) { f.otherInfo2.setJunk(v); }, [](const Format& f) { return f.otherInfo2.junk(); }, true, 0x00ffffff},
        {"runScriptAfterEntry", [](Format& f, unsigned v) { f.otherInfo2.setRunScriptAfterEntry(v); }, [](const Format& f) { return f.otherInfo2.runScriptAfterEntry(); }, true, 1u << 24},
        {"underline", [](Format& f, unsigned v) { f.otherInfo2.setUnderline(v); }, [](const Format& f) { return f.otherInfo2.underline(); }, true, 0x06000000},
        {"hideZero", [](Format& f, unsigned v) { f.otherInfo2.setHideZero(v); }, [](const Format& f) { return f.otherInfo2.hideZero(); }, true, 1u << 27},
        {"nbaseLine", [](Format& f, unsigned v) { f.otherInfo2.setNbaseLine(v); }, [](const Format& f) { return f.otherInfo2.nbaseLine(); }, true, 0x30000000},
        {"wrap", [](Format& f, unsigned v) { f.otherInfo2.setWrap(v); }, [](const Format& f) { return f.otherInfo2.wrap(); }, true, 1u << 30},
        {"hasBkg", [](Format& f, unsigned v) { f.otherInfo2.setHasBkg(v); }, [](const Format& f) { return f.otherInfo2.hasBkg(); }, true, 1u << 31},
    };
    for (const Case& c : cases) {
        // All ones fill exactly the field; the rest of both words stays.
        Format f;
        // Relies on a new Format having both words zero, so the word then equals the mask exactly.
        c.set(f, 0xffffffffu);
        EXPECT_EQ(c.second ? f.otherInfo2.bits : f.otherInfo.bits, c.mask) << c.name;
        EXPECT_EQ(c.second ? f.otherInfo.bits : f.otherInfo2.bits, 0u) << c.name;
        // Reads back the largest value the field holds, 7 for the three bits of mode. Adding 1
        // gives 8, whose low three bits are zero, so storing it must leave the field at 0 and
        // spill nothing into its neighbour.
        const unsigned widest = c.get(f);

        // The reverse check: with every bit set, writing 0 may clear the field's own bits and no
        // others.
        Format g;
        g.otherInfo.bits = g.otherInfo2.bits = 0xffffffffu;
        c.set(g, 0);
        EXPECT_EQ(c.second ? g.otherInfo2.bits : g.otherInfo.bits, ~c.mask) << c.name;
        EXPECT_EQ(c.get(g), 0u) << c.name;
        // A value wider than the field keeps only its low bits.
        c.set(g, widest + 1);
        EXPECT_EQ(c.get(g), 0u) << c.name;
        EXPECT_EQ(c.second ? g.otherInfo2.bits : g.otherInfo.bits, ~c.mask) << c.name;
    }
}

TEST(Format, ComparesEveryBit) {
    Format a = defaults(), b = defaults();
    EXPECT_EQ(a, b);
    b.otherInfo.setJunk(1);
    EXPECT_NE(a, b);
    b = a;
    // Bit 31 of otherInfo belongs to no field in the table above, yet it still counts in a
    // comparison.
    b.otherInfo.bits |= 1u << 31;
    EXPECT_NE(a, b);
    b = a;
    // The pattern shares a word with the colour, so two formats with the same colour and different
    // patterns are unequal.
    b.bkgColor = combinePattern(a.bkgColor, 1);
    EXPECT_NE(a, b);
}

// Init leaves a white background with hasBkg 0, so storing a colour is not enough: the setter has
// to raise the flag as well.
TEST(Format, BackgroundSetterSwitchesPaintingOn) {
    Format f = defaults();
    f.setBkgColor(0x00ff00);
    EXPECT_EQ(f.bkgColor, 0x00ff00u);
    EXPECT_EQ(f.otherInfo2.hasBkg(), 1u);
}

TEST(Format, LotusFormatBytes) {
    // The top bit of the byte chooses the mode, set for kModeAny and clear for kModeUnprotected.
    // The next three bits choose the kind of format, and the low four matter only for kind 7: 0x72
    // gives 15, while 0x8F and 0x02 both give 2. Rows that expect 0 start from 9, so that the 0
    // must really have been written.
    const struct { unsigned byte; int before; unsigned mode; int display; } cases[] = {
        {0xFF, 31, kModeAny, 31},  // the worksheet default keeps the display format
        {0x7F, 31, kModeUnprotected, 31},
        {0x02, 31, kModeUnprotected, 2},
        {0x8F, 0, kModeAny, 2},   // the decimal places are not used
        {0x10, 0, kModeUnprotected, 11},
        {0x25, 0, kModeUnprotected, 31},
        {0x33, 0, kModeUnprotected, 9},
        {0x40, 0, kModeUnprotected, 3},
        {0x50, 0, kModeUnprotected, 37},
        {0x60, 9, kModeUnprotected, 0},
        {0x70, 0, kModeUnprotected, 37},
        {0x71, 9, kModeUnprotected, 0},
        {0x72, 0, kModeUnprotected, 15},
        {0x73, 0, kModeUnprotected, 16},
        {0x74, 0, kModeUnprotected, 17},
        {0x75, 0, kModeUnprotected, 28},
        {0x76, 0, kModeUnprotected, 38},
        {0xF7, 0, kModeAny, 33},
        {0x78, 0, kModeUnprotected, 22},
        {0x79, 0, kModeUnprotected, 36},
        {0x7A, 0, kModeUnprotected, 24},
        {0x7B, 0, kModeUnprotected, 34},
        {0x7C, 0, kModeUnprotected, 35},
        {0x7D, 9, kModeUnprotected, 0},
        {0x7E, 9, kModeUnprotected, 0},
    };
    for (const auto& c : cases) {
        Format f = defaults();
        f.displayFormat = c.before;
        // Starts from a mode that no row expects, so a setter that left the mode alone would fail.
        f.otherInfo.setMode(kModeNumber);
        // Where char is signed, bytes from 0x80 up arrive as negative values, so the setter has to
        // work on the bits and not on the sign.
        f.setLotusFormat(static_cast<char>(c.byte));
        EXPECT_EQ(f.otherInfo.mode(), c.mode) << std::hex << c.byte;
        EXPECT_EQ(f.displayFormat, c.display) << std::hex << c.byte;
    }
}

TEST(Format, DisplayFormatShortcuts) {
    // The date and time shortcuts keep a format they already accept and otherwise fall back to a
    // default: 24 stays 24 under the date shortcut, but 20 becomes 15. Format 16 is accepted by
    // both. Percent gives 9 from either starting value.
    const struct { int before; void (Format::*op)(); int after; } cases[] = {
        {24, &Format::setToDateFormat, 24}, {20, &Format::setToDateFormat, 15}, {0, &Format::setToDateFormat, 15},
        {16, &Format::setToDateFormat, 16}, {36, &Format::setToDateFormat, 36},
        {16, &Format::setToTimeFormat, 16}, {17, &Format::setToTimeFormat, 17}, {15, &Format::setToTimeFormat, 15},
        {22, &Format::setToTimeFormat, 20}, {0, &Format::setToTimeFormat, 20},
        {0, &Format::setToPercentFormat, 9}, {9, &Format::setToPercentFormat, 9},
        {2, &Format::setToSciFormat, 11}, {3, &Format::setToDollarFormat, 31},
    };
    for (const auto& c : cases) {
        Format f = defaults();
        f.displayFormat = c.before;
        (f.*c.op)();
        EXPECT_EQ(f.displayFormat, c.after) << c.before;
    }
}

// Alignment kAlignWrap is turned into left alignment plus the wrap flag, and the baseline field is
// cleared on the way.
TEST(Format, FixWrap) {
    Format f = defaults();
    f.otherInfo.setAlignment(kAlignWrap);
    f.otherInfo2.setNbaseLine(2);
    f.fixWrap();
    EXPECT_EQ(f.otherInfo.alignment(), unsigned{kAlignLeft});
    EXPECT_EQ(f.otherInfo2.wrap(), 1u);
    EXPECT_EQ(f.otherInfo2.nbaseLine(), 0u);

    // With any other alignment the wrap flag is stale and gets cleared, while the alignment itself
    // stays.
    Format g = defaults();
    g.otherInfo.setAlignment(kAlignCenter);
    g.otherInfo2.setWrap(1);
    g.otherInfo2.setNbaseLine(3);
    g.otherInfo2.setUnderline(1);
    g.fixWrap();
    EXPECT_EQ(g.otherInfo.alignment(), unsigned{kAlignCenter});
    EXPECT_EQ(g.otherInfo2.wrap(), 0u);
    EXPECT_EQ(g.otherInfo2.nbaseLine(), 0u);
    // Underline shares the word with the two cleared fields, so this catches a fix that wipes the
    // whole word.
    EXPECT_EQ(g.otherInfo2.underline(), 1u);
}

// Both flag words get patterns that also fill the junk and reserved bits, so a reader or writer
// that masked unknown bits would fail here.
TEST(FormatRecord, RoundTripsByteForByteWithReservedBits) {
    Format f = defaults();
    f.fontNum = 3;
    f.displayFormat = 31;
    f.textColor = 0x01020304;
    f.altColor = 0xff0000ff;
    f.borderColor = 0x00abcdef;
    f.bkgColor = 0x80808080;
    f.otherInfo.bits = 0xdeadbeef;
    f.otherInfo2.bits = 0x8badf00d;
    // Each field is a type tag, 'i' for signed and 'I' for unsigned, followed by four bytes with
    // the lowest first: 0x01020304 is stored as 4, 3, 2, 1. The tag 'E' closes the record.
    const ByteBuffer expected = {
        'i', 3, 0, 0, 0,          'i', 31, 0, 0, 0,          'I', 0x04, 0x03, 0x02, 0x01,
        'I', 0xff, 0, 0, 0xff,    'I', 0xef, 0xcd, 0xab, 0,  'I', 0x80, 0x80, 0x80, 0x80,
        'I', 0xef, 0xbe, 0xad, 0xde, 'I', 0x0d, 0xf0, 0xad, 0x8b, 'E'};
    const ByteBuffer written = f.writeFormatRecord();
    EXPECT_EQ(written, expected);
    Format back;
    back.readFormatRecord(written);
    EXPECT_EQ(back, f);
    EXPECT_EQ(back.writeFormatRecord(), written);
}

TEST(FormatRecord, DamagedRecordsLeaveTheFormatAsItWas) {
    // Sets values that differ from the defaults, so a failed read that reset the object would show
    // up as well.
    Format f = defaults();
    f.fontNum = 2;
    f.displayFormat = 9;
    f.otherInfo.setJunk(0x155);
    // The second argument is the size of the display format table. With 40, format 39 is accepted
    // and 40 is refused.
    const auto load = [&f](const ByteBuffer& bytes) { f.readFormatRecord(bytes, 40); };
    const auto state = [&f] { return stateOf(f); };

    // Differs from f in the leading fields. A reader that stored fields as it went would leave
    // font 7 in place of 2 when the record breaks off later.
    Format other = defaults();
    other.fontNum = 7;
    other.displayFormat = 15;
    other.textColor = 0x123456;
    const ByteBuffer good = other.writeFormatRecord();
    recordfaults::expectEveryTruncationRejected(good, load, state);

    using recordfaults::expectRejected;
    // Builds a record with a chosen number of unsigned fields. A proper one has six: four colours
    // and two flag words.
    const auto fields = [](int fontNum, int display, int uints) {
        return record([=](TypedArchiver& a) {
            a.encodeInt(fontNum);
            a.encodeInt(display);
            for (int i = 0; i < uints; ++i) a.encodeUInt(0);
        });
    };
    expectRejected(fields(0, 0, 5), load, state, "a flag word missing");
    expectRejected(fields(0, 0, 7), load, state, "a field too many");
    expectRejected(fields(-1, 0, 6), load, state, "negative font");
    expectRejected(fields(0, -1, 6), load, state, "negative display format");
    expectRejected(fields(0, 40, 6), load, state, "display format beyond the table");
    // The value 0 would be valid for a display format and the field count is right, so only the
    // type tag can cause the rejection.
    expectRejected(record([](TypedArchiver& a) {
                       a.encodeInt(0);
                       a.encodeUInt(0);  // wrong type for displayFormat
                       for (int i = 0; i < 6; ++i) a.encodeUInt(0);
                   }),
                   load, state, "wrong type");
    expectRejected(ByteBuffer{'E'}, load, state, "empty stream");

    // A font number beyond the sheet's table is not damage: the lookup maps it.
    f.readFormatRecord(fields(1000, 39, 6), 40);
    EXPECT_EQ(f.fontNum, 1000);
    EXPECT_EQ(f.displayFormat, 39);

    // Damaged bytes may still form a readable record. Whatever the reader accepts must then
    // survive another write and read unchanged.
    recordfaults::expectNoisySurvives(good, [&f](const ByteBuffer& bytes) {
        f.readFormatRecord(bytes);
        Format again;
        again.readFormatRecord(f.writeFormatRecord());
        ASSERT_EQ(again, f);
    }, state);
}

}  // namespace vorn
