#include "formula/Input.h"
#include "formula/InputSharing.h"
#include "formula/ProgramValidator.h"
#include "formula/RpnInstruction.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace vorn {

namespace {

// An Input that is freed at the end of the test, so that the sanitizers see
// every leak and double free.
struct HeldInput {
    Input in;
    HeldInput() { in.init(nullptr); }
    ~HeldInput() { in.free(); }
    Input* operator->() { return &in; }
};

ByteBuffer recordOf(const char* text, bool redo = false) {
    HeldInput h;
    h->setString(text);
    EXPECT_EQ(h->parseRpn(nullptr, nullptr), 1) << text;
    h->setNeedsRedo(redo);
    return h->writeInputRecord();
}

// The fields of an Input record, written by hand.
ByteBuffer handRecord(int withText, const std::string& text, int len, const ByteBuffer& program, int redo) {
    TypedArchiver a;
    a.encodeInt(withText);
    if (withText == 1) a.encodeString(text);
    a.encodeInt(len);
    if (len != 0) {
        a.encodeData(program);
        a.encodeInt(redo);
    }
    return a.takeData();
}

ByteBuffer programOf(const Input& in) { return ByteBuffer(in.rpnStack, in.rpnStack + in.formulaLen()); }

}  // namespace

TEST(Input, CompileKeepsTheTextAndOwnsTheProgram) {
    HeldInput h;
    h->setString("=1+2");
    ASSERT_EQ(h->parseRpn(nullptr, nullptr), 1);
    EXPECT_TRUE(h->ownsString());
    EXPECT_TRUE(h->ownsFormula());
    EXPECT_EQ(h->formulaLen(), 16 + 16 + 8 + 16);
    // formulaLen lives in the top 16 bits, the ownership flags below it.
    EXPECT_EQ(h->flags >> 16, 56u);
    EXPECT_EQ(h->flags & 0xFFFFu, Input::kFreeString | Input::kFreeFormula);
    EXPECT_STREQ(h->getString(), "=1+2");

    // A failing compile keeps the text, drops the old program, gives the span.
    h->setString("=1+");
    int start = 0;
    int end = 0;
    CompileError error;
    EXPECT_EQ(h->parseRpn(&start, &end, &error), 0);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 3);
    EXPECT_STREQ(error.message(), "opr must have two params");
    EXPECT_STREQ(h->getString(), "=1+");
    EXPECT_EQ(h->rpnStack, nullptr);
    EXPECT_EQ(h->formulaLen(), 0);

    // No text compiles as the empty text.
    h->free();
    EXPECT_STREQ(h->getString(), "");
    EXPECT_EQ(h->parseRpn(nullptr, nullptr, &error), 0);
    EXPECT_STREQ(error.message(), "Must have a formula");

    // Setting the text from its own text copies before it frees.
    h->setString("=A1");
    h->setString(h->theString + 1);
    EXPECT_STREQ(h->getString(), "A1");
}

TEST(Input, CopyGrabAndBorrow) {
    HeldInput source;
    source->setString("=SUM(A1:B2)");
    ASSERT_EQ(source->parseRpn(nullptr, nullptr), 1);
    source->flags |= Input::kExternalRef;

    // The copy holds the same text and program again.
    HeldInput copy;
    copy->copyFrom(&source.in);
    EXPECT_EQ(copy->theString, source->theString);
    EXPECT_EQ(copy->rpnStack, source->rpnStack);
    EXPECT_TRUE(copy->programShared());
    EXPECT_EQ(copy->flags, source->flags);
    EXPECT_EQ(programOf(copy.in), programOf(source.in));

    // A text the source does not own is not copied; program and flags are.
    char shared[] = "=SUM(A1:B2)";
    HeldInput borrowed;
    borrowed->copyFrom(&source.in);
    Input& b = borrowed.in;
    inputsharing::releaseText(b.theString, b.textTicket);
    b.theString = shared;
    b.flags &= ~Input::kFreeString;
    b.setNeedsRedo(true);
    HeldInput fromBorrowed;
    fromBorrowed->copyFrom(&b);
    EXPECT_EQ(fromBorrowed->theString, nullptr);
    EXPECT_TRUE(fromBorrowed->ownsFormula());
    EXPECT_TRUE(fromBorrowed->needsRedo());
    EXPECT_EQ(programOf(fromBorrowed.in), programOf(source.in));
    copy->copyFrom(&copy.in);  // copying onto itself changes nothing
    EXPECT_STREQ(copy->theString, "=SUM(A1:B2)");

    // After grabFrom the source no longer owns what moved.
    HeldInput taker;
    const char* text = copy->theString;
    taker->grabFrom(&copy.in);
    EXPECT_EQ(taker->theString, text);
    EXPECT_TRUE(taker->ownsString());
    EXPECT_FALSE(copy->ownsString());
    EXPECT_FALSE(copy->ownsFormula());
    copy->free();
    EXPECT_STREQ(taker->theString, "=SUM(A1:B2)");

    // A borrowed program is never freed by the Input.
    const ByteBuffer program = programOf(source.in);
    std::vector<std::uint8_t> block(program);
    HeldInput macro;
    macro->setString("=1");
    macro->setRpn(block.data(), static_cast<int>(block.size()));
    EXPECT_EQ(macro->theString, nullptr);
    EXPECT_FALSE(macro->ownsFormula());
    EXPECT_EQ(macro->formulaLen(), static_cast<int>(block.size()));
    macro->free();
    macro->setRpn(block.data(), 70000);
    EXPECT_EQ(macro->rpnStack, nullptr);
}

TEST(Input, PackedTextMovesOutAndBack) {
    HeldInput h;
    h->setString("=A1*2");
    ASSERT_EQ(h->parseRpn(nullptr, nullptr), 1);
    char block[32] = {};
    EXPECT_EQ(h->moveStringTo(block, 3), 3 + 6);
    EXPECT_STREQ(block + 3, "=A1*2");
    EXPECT_FALSE(h->ownsString());

    // A record of a packed Input stores no text.
    const ByteBuffer record = h->writeInputRecord();
    HeldInput read;
    read->readInputRecord(record);
    EXPECT_EQ(read->theString, nullptr);
    EXPECT_EQ(programOf(read.in), programOf(h.in));

    h->reconnect(block);
    EXPECT_STREQ(h->getString(), "=A1*2");
    h->free();  // must not free the shared block

    HeldInput empty;
    EXPECT_EQ(empty->moveStringTo(block, 5), 5);
    empty->reconnect(block);
    EXPECT_EQ(empty->theString, nullptr);
}

TEST(Input, FixStackEmptiesAProgramOfLengthZero) {
    HeldInput h;
    Cells* store = reinterpret_cast<Cells*>(0x1000);
    h->init(store);
    h->setString("=1");
    h->rpnStack = static_cast<std::uint8_t*>(zoneCalloc(h->myZone(), 16, 1));
    h->flags |= Input::kFreeFormula;
    h->fixStack(1);
    EXPECT_EQ(h->rpnStack, nullptr);
    EXPECT_EQ(h->theString, nullptr);
    EXPECT_EQ(h->flags, 0u);
    EXPECT_EQ(h->myCells, store);
}

TEST(Input, RecordFieldsAndByteIdenticalRoundTrip) {
    HeldInput h;
    h->setString("=IF(A1>0,\"yes\",\"non é\")");
    ASSERT_EQ(h->parseRpn(nullptr, nullptr), 1);
    h->setNeedsRedo(true);
    const ByteBuffer record = h->writeInputRecord();
    EXPECT_EQ(record, handRecord(1, "=IF(A1>0,\"yes\",\"non é\")", h->formulaLen(), programOf(h.in), 1));

    const char* texts[] = {"=1", "=SUM(A1:A100)/COUNT(A1:A100)", "=tab[1,this]&myfn(2)", "=[b]\"s\"!$A$1"};
    for (const char* text : texts) {
        for (bool redo : {false, true}) {
            const ByteBuffer first = recordOf(text, redo);
            HeldInput read;
            read->readInputRecord(first);
            EXPECT_STREQ(read->theString, text);
            EXPECT_EQ(read->needsRedo(), redo);
            EXPECT_TRUE(read->ownsFormula());
            EXPECT_EQ(read->writeInputRecord(), first) << text;
        }
    }

    // A constant's text without a program, and the empty Input.
    HeldInput constant;
    constant->setString("hello");
    const ByteBuffer plain = constant->writeInputRecord();
    EXPECT_EQ(plain, handRecord(1, "hello", 0, {}, 0));
    HeldInput read;
    read->readInputRecord(plain);
    EXPECT_STREQ(read->theString, "hello");
    EXPECT_EQ(read->rpnStack, nullptr);
    EXPECT_FALSE(read->ownsFormula());
    EXPECT_FALSE(read->needsRedo());
    HeldInput empty;
    read->readInputRecord(empty->writeInputRecord());
    EXPECT_EQ(read->theString, nullptr);
    EXPECT_EQ(read->flags, 0u);
}

// The interpreter notes in each address operand whether it found a cell
// there; a stored program must not depend on what was evaluated before.
TEST(Input, StoredProgramsLeaveOutWhatTheLastRunFound) {
    HeldInput h;
    h->setString("=A1+SUM(B2:C3)*B2");
    ASSERT_EQ(h->parseRpn(nullptr, nullptr), 1);
    const ByteBuffer compiled = h->writeInputRecord();
    int addresses = 0;
    for (std::uint32_t found : {0xFFFFFFFFu, 0xFFFFFFFEu}) {
        addresses = 0;
        for (std::size_t pos = 0;;) {
            const std::size_t size = rpnInstructionSize(h->rpnStack, h->formulaLen(), pos);
            std::uint8_t* instruction = h->rpnStack + pos;
            if (size == 0 || readRpnHeader(instruction).opcode == kOpEnd) break;
            if (readRpnHeader(instruction).opcode == kOpAddress) {
                RpnAddressOperand a = readRpnAddress(instruction);
                a.cache = found;
                writeRpnAddress(instruction, a);
                ++addresses;
            }
            pos += size;
        }
        EXPECT_EQ(h->writeInputRecord(), compiled) << std::hex << found;
        // The program in hand keeps what the run wrote.
        EXPECT_EQ(readRpnAddress(h->rpnStack).cache, found);
    }
    EXPECT_EQ(addresses, 2);
}

TEST(Input, DamagedRecordsAreRefusedWhole) {
    const ByteBuffer good = recordOf("=A1+\"text\"");
    HeldInput h;
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        const ByteBuffer truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(h->readInputRecord(truncated), ArchiveError) << cut;
        EXPECT_EQ(h->theString, nullptr);
        EXPECT_EQ(h->rpnStack, nullptr);
    }

    HeldInput source;
    source->setString("=1");
    ASSERT_EQ(source->parseRpn(nullptr, nullptr), 1);
    const ByteBuffer program = programOf(source.in);
    const int len = static_cast<int>(program.size());
    const ByteBuffer damaged[] = {
        handRecord(2, "=1", len, program, 0),            // text flag not 0 or 1
        handRecord(1, "=1", len, program, 2),            // redo flag not 0 or 1
        handRecord(1, "=1", -1, {}, 0),                  // negative length
        handRecord(1, "=1", 65536, program, 0),          // past 16 bits
        handRecord(1, "=1", len + 2, program, 0),        // length and data disagree
        handRecord(1, std::string("=1\0x", 4), len, program, 0),  // zero byte in the text
    };
    for (const ByteBuffer& record : damaged) {
        EXPECT_THROW(h->readInputRecord(record), ArchiveError);
        EXPECT_EQ(h->rpnStack, nullptr);
    }
    TypedArchiver extra;
    extra.encodeInt(0);
    extra.encodeInt(0);
    extra.encodeInt(7);
    EXPECT_THROW(h->readInputRecord(extra.takeData()), ArchiveError);
}

TEST(Input, RefusedProgramFallsBackOnItsText) {
    HeldInput source;
    source->setString("=1");
    ASSERT_EQ(source->parseRpn(nullptr, nullptr), 1);
    ByteBuffer program = programOf(source.in);
    program[0] = 0xCD;  // opcode 461, past every table
    program[1] = 0x01;

    HeldInput h;
    h->readInputRecord(handRecord(1, "=1", static_cast<int>(program.size()), program, 0));
    EXPECT_TRUE(h->programRejected);
    EXPECT_STREQ(h->theString, "=1");
    EXPECT_EQ(h->rpnStack, nullptr);
    EXPECT_EQ(h->formulaLen(), 0);
    ASSERT_EQ(h->parseRpn(nullptr, nullptr), 1);
    EXPECT_FALSE(h->programRejected);
    EXPECT_EQ(programOf(h.in), programOf(source.in));

    // Without a text there is nothing to compile again.
    EXPECT_THROW(h->readInputRecord(handRecord(0, "", static_cast<int>(program.size()), program, 0)), ArchiveError);
    EXPECT_FALSE(h->programRejected);
}

// Random damage to records: each read either refuses the record or leaves a
// program that validates, and never reads outside the bytes.
TEST(Input, RandomlyDamagedRecordsNeverHalfLoad) {
    const ByteBuffer seeds[] = {recordOf("=SUM(A1:B2,\"x\",tab[1][2],myfn(3))"), recordOf("=[w]\"s\"!A1^-2")};
    std::mt19937 random(20240601);
    HeldInput h;
    int loaded = 0;
    for (int round = 0; round < 20000; ++round) {
        ByteBuffer record = seeds[round % 2];
        const int hits = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < hits; ++i) record[random() % record.size()] = static_cast<std::uint8_t>(random());
        if (random() % 8 == 0) record.resize(random() % record.size());
        try {
            h->readInputRecord(record);
        } catch (const ArchiveError&) {
            EXPECT_EQ(h->rpnStack, nullptr);
            continue;
        }
        ++loaded;
        if (h->rpnStack)
            EXPECT_TRUE(validateProgram(h->rpnStack, static_cast<std::size_t>(h->formulaLen())));
        else
            EXPECT_EQ(h->formulaLen(), 0);
    }
    EXPECT_GT(loaded, 0);
}

}  // namespace vorn
