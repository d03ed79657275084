/*
 * Pins the byte format TypedArchiver writes and the checks TypedUnarchiver applies when reading it
 * back. A value is a type code followed by its little-endian payload, data carries a four-byte
 * length before its bytes, and 'E' closes the stream. Strings and tagged parts have no code of
 * their own: they are runs of 'I' and '@' values. The tests build streams through a callback
 * helper, then compare them literally, read them back, or damage them and expect ArchiveError.
 * Readers that own their bytes, view them, or check them in order are held to the same results.
 */
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"
#include "tests/common/ByteList.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace vorn {

namespace {

// Uses a new archiver for each call, so calls can be nested to build a part inside a part. The
// result includes the end marker that takeData adds, so a callback that writes nothing still
// yields one byte, 'E'.
ByteBuffer encoded(const std::function<void(TypedArchiver&)>& write) {
    TypedArchiver archiver;
    write(archiver);
    return archiver.takeData();
}

// A stream with one value of every kind, used for truncation and mutation.
ByteBuffer sampleStream() {
    // The order matters: readRecord further down decodes these same fields in this sequence, so a
    // change here needs the same change there.
    return encoded([](TypedArchiver& a) {
        a.encodeInt(-7);
        a.encodeUInt(0xDEADBEEF);
        a.encodeUShort(513);
        a.encodeChar(-128);
        a.encodeFloat(1.5f);
        a.encodeDouble(-2.25);
        a.encodeData(bytes({1, 2, 3}));
        a.encodeString("héllo");
        a.encodeTaggedPart(6, bytes({'E'}));
    });
}

// Reads a stream item by item whatever it holds, as a reader of unknown
// records would; used to push arbitrary bytes through every decoder.
void decodeEverything(TypedUnarchiver& u) {
    // Strings and tagged parts need no cases, because they arrive as their separate 'I' and '@'
    // values. The loop advances only because a successful decode consumes its value.
    while (!u.atEnd()) {
        switch (u.peekType()) {
        case 'i': u.decodeInt(); break;
        case 'I': u.decodeUInt(); break;
        case 'S': u.decodeUShort(); break;
        case 'c': u.decodeChar(); break;
        case 'f': u.decodeFloat(); break;
        case 'd': u.decodeDouble(); break;
        case '@': u.decodeData(); break;
        // FAIL returns from this void function, which also ends a loop that would otherwise stay
        // on the same code.
        default: FAIL() << "structure check let through code " << int(u.peekType());
        }
    }
}

}  // namespace

// The expected bytes are spelled out so that a matching mistake in writer and reader can't hide. A
// tagged part of kind 6 holding one byte becomes the tag 0x80000006, then the length 1, then data
// with its own length 1, so the length is stored twice. The malformed byte 0xFF becomes the
// three-byte replacement character, so the stored length is 3, not 1.
TEST(TypedArchiver, WritesEachTypeLittleEndianWithItsCode) {
    const struct {
        const char* name;
        std::function<void(TypedArchiver&)> write;
        ByteBuffer expected;
    } cases[] = {
        {"nothing", [](TypedArchiver&) {}, bytes({'E'})},
        {"int", [](TypedArchiver& a) { a.encodeInt(-2); }, bytes({'i', 0xFE, 0xFF, 0xFF, 0xFF, 'E'})},
        {"uint", [](TypedArchiver& a) { a.encodeUInt(0x01020304); }, bytes({'I', 4, 3, 2, 1, 'E'})},
        {"ushort", [](TypedArchiver& a) { a.encodeUShort(0xBEEF); }, bytes({'S', 0xEF, 0xBE, 'E'})},
        {"char", [](TypedArchiver& a) { a.encodeChar(-1); }, bytes({'c', 0xFF, 'E'})},
        {"float", [](TypedArchiver& a) { a.encodeFloat(1.0f); }, bytes({'f', 0, 0, 0x80, 0x3F, 'E'})},
        {"double", [](TypedArchiver& a) { a.encodeDouble(-1.0); }, bytes({'d', 0, 0, 0, 0, 0, 0, 0xF0, 0xBF, 'E'})},
        {"data", [](TypedArchiver& a) { a.encodeData(bytes({9, 8})); }, bytes({'@', 2, 0, 0, 0, 9, 8, 'E'})},
        {"empty data", [](TypedArchiver& a) { a.encodeData(ByteBuffer{}); }, bytes({'@', 0, 0, 0, 0, 'E'})},
        {"ascii string", [](TypedArchiver& a) { a.encodeString("ab"); },
         bytes({'I', 1, 0, 0, 0, '@', 2, 0, 0, 0, 'a', 'b', 'E'})},
        {"utf-8 string", [](TypedArchiver& a) { a.encodeString("\xC3\xA9"); },
         bytes({'I', 4, 0, 0, 0, '@', 2, 0, 0, 0, 0xC3, 0xA9, 'E'})},
        {"malformed utf-8 repaired", [](TypedArchiver& a) { a.encodeString("\xFF"); },
         bytes({'I', 4, 0, 0, 0, '@', 3, 0, 0, 0, 0xEF, 0xBF, 0xBD, 'E'})},
        {"tagged part", [](TypedArchiver& a) { a.encodeTaggedPart(6, bytes({7})); },
         bytes({'I', 6, 0, 0, 0x80, 'I', 1, 0, 0, 0, '@', 1, 0, 0, 0, 7, 'E'})},
    };
    for (const auto& c : cases) EXPECT_EQ(encoded(c.write), c.expected) << c.name;
}

TEST(TypedArchiver, RoundTripsEveryTypeExactly) {
    // An exponent of all ones with a nonzero fraction makes this a NaN. Its top fraction bit is
    // clear, the signalling form, which some floating-point operations change to the quiet one.
    const double nanAddress = std::bit_cast<double>(0x7FF4000000000005ULL);
    const ByteBuffer stream = encoded([&](TypedArchiver& a) {
        a.encodeInt(std::numeric_limits<std::int32_t>::min());
        a.encodeUInt(std::numeric_limits<std::uint32_t>::max());
        a.encodeUShort(0);
        a.encodeChar(127);
        a.encodeFloat(-0.0f);
        // The smallest positive double would turn into zero if subnormal values were flushed on
        // the way.
        a.encodeDouble(std::numeric_limits<double>::denorm_min());
        a.encodeDouble(-std::numeric_limits<double>::infinity());
        a.encodeDoubleBits(0x7FF4000000000005ULL);
        // An 'E' inside data is payload: the reader must step over it by length and not take it
        // for the end marker.
        a.encodeData(bytes({0, 'E', 255}));
        a.encodeString("Zoë 🙂");
    });
    TypedUnarchiver u(stream);
    EXPECT_EQ(u.decodeInt(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(u.decodeUInt(), std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(u.decodeUShort(), 0);
    EXPECT_EQ(u.decodeChar(), 127);
    const float negativeZero = u.decodeFloat();
    // Negative zero compares equal to zero, so the sign bit has to be checked separately.
    EXPECT_TRUE(negativeZero == 0.0f && std::signbit(negativeZero));
    EXPECT_EQ(u.decodeDouble(), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(u.decodeDouble(), -std::numeric_limits<double>::infinity());
    // Compared as integers, because a NaN is unequal even to itself and a comparison of doubles
    // would fail here.
    EXPECT_EQ(u.decodeDoubleBits(), std::bit_cast<std::uint64_t>(nanAddress));
    EXPECT_EQ(u.decodeData(), bytes({0, 'E', 255}));
    EXPECT_EQ(u.decodeString(), "Zoë 🙂");
    EXPECT_TRUE(u.atEnd());
    // Re-encoding what was read gives the same bytes.
    TypedUnarchiver again(stream);
    const ByteBuffer copy = encoded([&](TypedArchiver& a) {
        a.encodeInt(again.decodeInt());
        a.encodeUInt(again.decodeUInt());
        a.encodeUShort(again.decodeUShort());
        a.encodeChar(again.decodeChar());
        a.encodeFloat(again.decodeFloat());
        a.encodeDouble(again.decodeDouble());
        a.encodeDouble(again.decodeDouble());
        a.encodeDoubleBits(again.decodeDoubleBits());
        a.encodeData(again.decodeData());
        a.encodeString(again.decodeString());
    });
    EXPECT_EQ(copy, stream);
}

TEST(TypedArchiver, DataLeavesArchiverAsItWasTakeDataEmptiesIt) {
    TypedArchiver a;
    a.encodeUShort(1);
    // If data left its end marker in the archiver, a later call would return a longer buffer.
    EXPECT_EQ(a.data(), a.data());
    EXPECT_EQ(a.takeData(), bytes({'S', 1, 0, 'E'}));
    // The archiver stays usable after its bytes are taken and then yields an empty stream.
    EXPECT_EQ(a.takeData(), bytes({'E'}));
}

TEST(TypedUnarchiver, EndMarkerEndsTheStreamAndLaterBytesAreIgnored) {
    // The bytes after 'E' would be refused if they were checked: 0xFF is no type code and the last
    // 'i' has no payload.
    TypedUnarchiver u(bytes({'c', 5, 'E', 0xFF, 'i'}));
    EXPECT_FALSE(u.atEnd());
    EXPECT_EQ(u.decodeChar(), 5);
    EXPECT_TRUE(u.atEnd());
    // Peeking at the end gives the marker itself and does not throw, while decoding there throws
    // and leaves the reader at the end.
    EXPECT_EQ(u.peekType(), 'E');
    EXPECT_THROW(u.decodeChar(), ArchiveError);
    EXPECT_TRUE(u.atEnd());
}

TEST(TypedUnarchiver, RejectsDamagedStructureWhenMade) {
    const struct {
        const char* name;
        ByteBuffer stream;
    } cases[] = {
        {"empty buffer", {}},
        {"no end marker", bytes({'c', 1})},
        {"unknown code", bytes({'x', 'E'})},
        {"zero byte", bytes({0, 'E'})},
        {"value cut short", bytes({'i', 1, 2, 3})},
        {"data length cut short", bytes({'@', 1, 0})},
        {"data length past the buffer", bytes({'@', 0xFF, 0xFF, 0xFF, 0xFF, 'E'})},
        {"data swallows the end marker", bytes({'@', 1, 0, 0, 0, 'E'})},
    };
    // Nothing is decoded, so the throw has to come from construction. The length 0xFFFFFFFF also
    // tests the bounds arithmetic: added to the 5 bytes before the payload, it would wrap to 4 in
    // 32 bits.
    for (const auto& c : cases) EXPECT_THROW(TypedUnarchiver{c.stream}, ArchiveError) << c.name;
}

TEST(TypedUnarchiver, ChecksTheTypeOfEveryValue) {
    TypedUnarchiver u(encoded([](TypedArchiver& a) { a.encodeInt(3); }));
    EXPECT_THROW(u.decodeUInt(), ArchiveError);
    EXPECT_THROW(u.decodeDouble(), ArchiveError);
    EXPECT_THROW(u.decodeData(), ArchiveError);
    // A string starts with its encoding number, an 'I' value, so the 'i' here is refused at that
    // first step.
    EXPECT_THROW(u.decodeString(), ArchiveError);
    EXPECT_EQ(u.decodeInt(), 3);  // a refused decode consumes nothing
    try {
        // The only value has been read, so this decode meets the end marker. The message must
        // still name the code that was asked for.
        u.decodeInt();
        FAIL();
    } catch (const ArchiveError& e) {
        EXPECT_NE(std::string(e.what()).find("'i'"), std::string::npos) << e.what();
    }
}

// The longest cut drops just the final marker. What remains ends in the 'E' that belongs to the
// tagged part's data, and that byte must not pass for the end of the stream.
TEST(TypedUnarchiver, EveryTruncationOfAValidStreamIsRefused) {
    const ByteBuffer stream = sampleStream();
    for (std::size_t n = 0; n < stream.size(); ++n) {
        const ByteBuffer cut(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(n));
        // The braces are needed: with parentheses the statement would declare a new variable
        // called cut and not build a reader from the buffer.
        EXPECT_THROW(TypedUnarchiver{cut}, ArchiveError) << "cut at " << n;
    }
}

TEST(TypedUnarchiver, ArbitraryBytesNeverGetPastTheChecks) {
    // The fixed seed gives the same inputs on each run, so a failing round can be repeated.
    std::mt19937 random(12345);
    const ByteBuffer valid = sampleStream();
    std::size_t accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        ByteBuffer input;
        if (round % 2 == 0) {
            // Random bytes drawn mostly from the type codes, so that deep
            // streams occur.
            const char alphabet[] = {'i', 'I', 'S', 'c', 'f', 'd', '@', 'E', 0, 1, 2, 3, 0x7F, static_cast<char>(0xFF)};
            input.resize(random() % 40);
            // The array has no terminating zero, so sizeof is exactly the number of entries to
            // choose from.
            for (auto& b : input) b = static_cast<std::uint8_t>(alphabet[random() % sizeof alphabet]);
        } else {
            input = valid;
            // Overwrites one to three bytes. The new value may equal the old or land in a payload,
            // so some inputs remain readable.
            for (int flips = 1 + random() % 3; flips > 0; --flips)
                input[random() % input.size()] = static_cast<std::uint8_t>(random());
        }
        // Only ArchiveError counts as a proper refusal; an exception of another type escapes and
        // fails the test.
        try {
            TypedUnarchiver u(input);
            decodeEverything(u);
            ++accepted;
        } catch (const ArchiveError&) {
        }
    }
    EXPECT_GT(accepted, 0u);  // the generator does reach the decoders
}

// A reader checked in order that reads a whole record and asks for its end
// must take and refuse exactly what a reader checked when made does, with
// the same values.
TEST(TypedUnarchiver, AReaderCheckedInOrderAcceptsWhatTheWalkAccepts) {
    // The sample stream's fields, in order, then its end.
    const auto readRecord = [](TypedUnarchiver& u) {
        // One decode per statement keeps the reads in stream order, since the operands of a single
        // + chain may be evaluated in any order. Comparing text also lets two NaN values match,
        // which doubles would not.
        std::string seen = std::to_string(u.decodeInt()) + " ";
        seen += std::to_string(u.decodeUInt()) + " ";
        seen += std::to_string(u.decodeUShort()) + " ";
        seen += std::to_string(u.decodeChar()) + " ";
        seen += std::to_string(u.decodeFloat()) + " ";
        seen += std::to_string(u.decodeDouble()) + " ";
        // The comma keeps byte lists distinct: 1 and 23 would otherwise read the same as 12 and 3.
        for (std::uint8_t byte : u.decodeDataView()) seen += std::to_string(byte) + ",";
        seen += u.decodeString();
        seen += std::to_string(u.decodeTaggedPartView(6).size());
        // Asking for the end makes the in-order reader face whatever follows the last field, which
        // the other reader has already checked when made.
        if (!u.atEnd()) throw ArchiveError("fields after the last");
        return seen;
    };
    // Gives no value for a refusal, whether it came from construction or from a decode. The two
    // readers may refuse at different moments, so only the result is compared.
    const auto outcome = [&](const ByteBuffer& input, bool inOrder) -> std::optional<std::string> {
        try {
            TypedUnarchiver u = inOrder ? TypedUnarchiver::viewingInOrder(input) : TypedUnarchiver::viewing(input);
            return readRecord(u);
        } catch (const ArchiveError&) {
            return std::nullopt;
        }
    };
    std::mt19937 random(777);
    const ByteBuffer valid = sampleStream();
    ASSERT_TRUE(outcome(valid, true).has_value());
    std::size_t accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        ByteBuffer input = valid;
        if (round % 3 == 0) {
            // The new size runs from 0 to the full length inclusive, so an undamaged stream can
            // occur too.
            input.resize(random() % (valid.size() + 1));
        } else {
            for (int flips = 1 + random() % 3; flips > 0; --flips)
                input[random() % input.size()] = static_cast<std::uint8_t>(random());
            // Drops up to three bytes after the overwrites, combining both kinds of damage. The
            // sample is far longer than that, so the subtraction can't wrap.
            if (round % 3 == 2) input.resize(input.size() - random() % 4);
        }
        const std::optional<std::string> walked = outcome(input, false);
        // Two refusals compare equal, as do two identical texts; a refusal against a text is a
        // mismatch and stops the test.
        ASSERT_EQ(outcome(input, true), walked) << "round " << round;
        if (walked) ++accepted;
    }
    EXPECT_GT(accepted, 0u);
}

TEST(TypedUnarchiver, TaggedPartsCheckTagAndLength) {
    const ByteBuffer part = bytes({'S', 1, 0, 'E'});
    const ByteBuffer stream = encoded([&](TypedArchiver& a) {
        a.encodeTaggedPart(6, part);
        // Writes only the tag and length, with no data value after them. The reader can therefore
        // take the header alone and decode what follows as ordinary values.
        a.encodeTaggedPartHeader(8, 4);
        a.encodeUInt(17);
    });
    TypedUnarchiver u(stream);
    EXPECT_EQ(u.decodeTaggedPart(6), part);
    const TaggedPartHeader header = u.decodeTaggedPartHeader();
    EXPECT_TRUE(header.isPart());
    EXPECT_EQ(header.kind(), 8u);
    // The high bit marks a part and the remaining bits hold the kind, so kind 8 is stored as
    // 0x80000008.
    EXPECT_EQ(header.tag, 0x80000008u);
    EXPECT_EQ(header.length, 4u);
    EXPECT_EQ(u.decodeUInt(), 17u);

    TypedUnarchiver wrongKind(stream);
    EXPECT_THROW(wrongKind.decodeTaggedPart(7), ArchiveError);

    // The header claims 3 bytes while the data value holds 4, and the two lengths must agree.
    const ByteBuffer badLength = encoded([&](TypedArchiver& a) {
        a.encodeTaggedPartHeader(6, 3);
        a.encodeData(part);
    });
    TypedUnarchiver lying(badLength);
    EXPECT_THROW(lying.decodeTaggedPart(6), ArchiveError);
}

// Nested parts are read through views into the bytes they came in: what a
// view hands out must lie inside those bytes, and a reader over a view must
// refuse damage exactly as one over its own copy does.
TEST(TypedUnarchiver, ViewsReadInPlaceAndCheckAsCopiesDo) {
    const ByteBuffer part = bytes({'i', 9, 0, 0, 0, 'E'});
    const ByteBuffer stream = encoded([&](TypedArchiver& a) {
        a.encodeTaggedPart(6, part);
        a.encodeData(bytes({4, 5}));
        a.encodeString("abc");
    });
    TypedUnarchiver u = TypedUnarchiver::viewing(stream);
    const ByteView nested = u.decodeTaggedPartView(6);
    ASSERT_EQ(nested.size(), part.size());
    // Both ends are checked against the stream's own buffer, which a view into a copy would fail.
    // The stream must outlive the views taken from it.
    EXPECT_GE(nested.data(), stream.data());
    EXPECT_LE(nested.data() + nested.size(), stream.data() + stream.size());
    EXPECT_EQ(TypedUnarchiver::viewing(nested).decodeInt(), 9);
    const ByteView data = u.decodeDataView();
    EXPECT_EQ(ByteBuffer(data.begin(), data.end()), bytes({4, 5}));
    EXPECT_EQ(u.decodeString(), "abc");
    EXPECT_TRUE(u.atEnd());

    for (std::size_t n = 0; n < stream.size(); ++n) {
        const ByteView cut(stream.data(), n);
        EXPECT_THROW(TypedUnarchiver::viewing(cut), ArchiveError) << "cut at " << n;
    }
    TypedUnarchiver wrongKind = TypedUnarchiver::viewing(stream);
    EXPECT_THROW(wrongKind.decodeTaggedPartView(7), ArchiveError);
    TypedUnarchiver wrongType = TypedUnarchiver::viewing(stream);
    // The stream begins with the part's tag, an 'I' value, so asking for an 'i' is refused.
    EXPECT_THROW(wrongType.decodeInt(), ArchiveError);
}

// A reader that owns its bytes keeps reading its own bytes when copied or
// moved, the original gone.
TEST(TypedUnarchiver, CopiesAndMovesOfAnOwningReaderReadTheirOwnBytes) {
    auto make = [] { return TypedUnarchiver(encoded([](TypedArchiver& a) {
        a.encodeInt(1);
        a.encodeInt(2);
        a.encodeInt(3);
    })); };
    std::optional<TypedUnarchiver> original(make());
    // Moves past the first value, so the readers made from this one must take over its position as
    // well as its bytes.
    original->decodeInt();
    TypedUnarchiver copy(*original);
    // Starts with its own bytes at the first value; the assignment has to replace that position,
    // or it would read 1 next.
    TypedUnarchiver assigned = make();
    assigned = *original;
    // The move comes last, because the copy and the assignment both need the original intact.
    TypedUnarchiver moved(std::move(*original));
    // Destroys the original, so a reader still pointing into its buffer would be reading freed
    // memory.
    original.reset();
    for (TypedUnarchiver* u : {&copy, &assigned, &moved}) {
        EXPECT_EQ(u->decodeInt(), 2);
        EXPECT_EQ(u->decodeInt(), 3);
        EXPECT_TRUE(u->atEnd());
    }
}

// Parts written in place must give the bytes of parts built on their own and
// then copied in, nested ones included: stored files depend on those bytes.
TEST(TypedArchiver, PartsWrittenInPlaceMatchPartsBuiltApart) {
    auto inner = [](TypedArchiver& a) {
        a.encodeInt(-3);
        a.encodeString("x");
    };
    // Builds from the inside out: the value is finished first, then copied into the cell, and the
    // cell into the outer stream.
    const ByteBuffer apart = encoded([&](TypedArchiver& a) {
        a.encodeDouble(1.0);
        const ByteBuffer value = encoded(inner);
        a.encodeTaggedPart(4, encoded([&](TypedArchiver& cell) {
            cell.encodeTaggedPart(6, value);
            cell.encodeTaggedPart(9, encoded([](TypedArchiver&) {}));
        }));
        a.encodeUInt(7);
    });
    const ByteBuffer inPlace = encoded([&](TypedArchiver& a) {
        a.encodeDouble(1.0);
        // Parts close in the reverse of the order they were opened. A part's lengths stand before
        // its contents but are known only once those are written, so closing is what completes
        // them.
        const auto cell = a.openTaggedPart(4);
        const auto value = a.openTaggedPart(6);
        inner(a);
        a.closeTaggedPart(value);
        // A part closed at once still holds its own end marker, matching the empty callback used
        // for kind 9 above.
        a.closeTaggedPart(a.openTaggedPart(9));
        a.closeTaggedPart(cell);
        a.encodeUInt(7);
    });
    EXPECT_EQ(inPlace, apart);

    TypedArchiver never;
    never.encodeInt(1);
    // No part was opened here, so 0 is not a value that openTaggedPart returned, and closing it
    // must throw.
    EXPECT_THROW(never.closeTaggedPart(0), ArchiveError);
}

}  // namespace vorn
