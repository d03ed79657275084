/*
 * Writes archives to a scratch file or to memory and reads them back record by record, comparing
 * records and raw bytes. A writing session opens the target, which puts the head record first,
 * then appends records and ends with finishWriteAndClose; a save that goes wrong must leave the
 * earlier file in place. Index records go out first with an empty tail, and the delegate fills
 * those tails later as the indexed records are written. The last tests turn to the check over a
 * whole file and to byte ranges that a file source lends out.
 */
#include "DocumentTestSupport.h"
#include "document/ArchiveHead.h"
#include "document/MemoryFileSource.h"
#include "document/PosixFileSource.h"
#include "platform/foundation/FileIOError.h"
#include "document/VornArchiver.h"
#include "document/VornArchiverDelegate.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

namespace {

// A record as the tests compare it. A record read back without a body and one written from an
// empty buffer both end up with an empty body here, so the two compare equal.
struct Record {
    std::uint32_t type;
    ByteBuffer body;  // empty: no body
};

// Builds the expected head body with the same encoder call the format uses, so the tests do not
// repeat its bytes. The first test below also spells those bytes out, which pins them
// independently.
ByteBuffer headBody() {
    TypedArchiver head;
    writeBOF(head);
    return head.takeData();
}

// Every record from the current position to the end of the archive.
std::vector<Record> readAll(VornArchiver& archive) {
    std::vector<Record> out;
    while (!archive.atEnd()) {
        std::uint32_t type = 0;
        // The type comes back through the reference even when the record has no body, so it is
        // usable whether or not the optional holds a value.
        std::optional<ByteBuffer> body = archive.readARecord(type);
        if (body) {
            EXPECT_FALSE(body->empty()) << "a body that is there is never empty";
        }
        out.push_back({type, body ? *body : ByteBuffer()});
    }
    return out;
}

// Vector comparison needs this operator, and being in the namespace of Record lets the test macros
// find it.
bool operator==(const Record& a, const Record& b) { return a.type == b.type && a.body == b.body; }

// A sheet index body: some text and the 8-byte tail the delegate fills.
ByteBuffer indexBody(const std::string& name) {
    ByteBuffer body = bytesOf("index of " + name);
    // Eight zero bytes reserve room for the offset, so filling it in later does not change the
    // record's length.
    body.insert(body.end(), 8, 0);
    return body;
}

// Reads the low four of the eight tail bytes in host byte order, matching how TailDelegate stores
// them. The body must hold at least eight bytes, and an offset of 4 GiB or more would come back
// truncated.
std::uint64_t tailOf(const ByteBuffer& body) {
    std::uint32_t low = 0;
    std::memcpy(&low, body.data() + body.size() - 8, 4);
    return low;
}

// Enters the low 32 bits of the offset into the tail, as the workbook does.
class TailDelegate : public VornArchiverDelegate {
public:
    // The record is a by-value copy, so it can be kept as it arrived before the tail is
    // overwritten. The low word goes at size - 8 and a zero word at size - 4. The length stays the
    // same, which the archiver insists on.
    ByteBuffer updateIndexRecord(ByteBuffer record, std::uint64_t offset) override {
        seen.push_back(record);
        const auto low = static_cast<std::uint32_t>(offset);
        std::memcpy(record.data() + record.size() - 8, &low, 4);
        std::memset(record.data() + record.size() - 4, 0, 4);
        return record;
    }
    std::vector<ByteBuffer> seen;
};

// Gives each test a scratch folder of its own. The folder is declared before the path because
// members are initialised in that order and the path is built from it.
class VornArchiverFile : public ::testing::Test {
protected:
    ScratchFolder folder;
    std::string path = folder.file("Book.vorn");
};

TEST_F(VornArchiverFile, NewFileStartsWithTheHeadRecordAndIsPrivate) {
    VornArchiver archive;
    ASSERT_TRUE(archive.openVornFileForWriting(path, false));
    // Mode 0 stands for writing to a file; the memory test below expects 1.
    EXPECT_EQ(archive.mode(), 0);
    archive.finishWriteAndClose();

    const ByteBuffer bytes = readWholeFile(path);
    const ByteBuffer head = headBody();
    // A record in a file is two 32-bit words in host order, the type and the body length, followed
    // by the body.
    ASSERT_EQ(bytes.size(), 8 + head.size());
    EXPECT_EQ(hostWord(bytes, 0), 31u);
    EXPECT_EQ(hostWord(bytes, 4), head.size());
    EXPECT_EQ(ByteBuffer(bytes.begin() + 8, bytes.end()), head);
    // The header words follow the host's byte order, so the literal bytes hold on little-endian
    // machines alone. There type 31 is 1F 00 00 00 and length 8 is 08 00 00 00, which with the
    // eight body bytes makes 16.
    if (std::endian::native == std::endian::little) {
        const ByteBuffer exact = {0x1F, 0, 0, 0, 8, 0, 0, 0, 'I', 0, 0, 0, 0x80, 'c', 1, 'E'};
        EXPECT_EQ(bytes, exact);
    }

    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type and keeps the permission bits along with set-id and sticky
    // bits. What is left must be read and write for the owner and nothing else.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    // Nothing else may remain in the folder once the save is finished, such as a partly written
    // file.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"Book.vorn"});
}

TEST_F(VornArchiverFile, RecordsReadBackWithTheirTypesAndEmptyOnesHaveNoBody) {
    // Bodies and empty records alternate, so a reader that mistakes a zero length would lose its
    // place at once. The 70000-byte body is longer than a 16-bit length could express.
    const std::vector<Record> written = {
        {2, bytesOf("workbook")}, {9, {}}, {8, ByteBuffer(70000, 0xAB)}, {10, {}}, {32, {}}};
    {
        VornArchiver archive;
        ASSERT_TRUE(archive.openVornFileForWriting(path, false));
        for (const Record& r : written) archive.writeARecord(r.body, r.type);
        archive.finishWriteAndClose();
    }
    const ByteBuffer bytes = readWholeFile(path);
    // A record without a body is its 8-byte header alone: the end record is
    // the last 8 bytes of the file.
    EXPECT_EQ(hostWord(bytes, bytes.size() - 8), 32u);
    // The last word is the length of the end record, and zero means that nothing follows the
    // header.
    EXPECT_EQ(hostWord(bytes, bytes.size() - 4), 0u);

    VornArchiver reader;
    ASSERT_TRUE(reader.openVornFileForReading(path));
    std::uint32_t type = 0;
    // Opening for reading does not consume the head record, so it has to be read before the
    // records the test wrote.
    ASSERT_EQ(reader.readARecord(type), headBody());
    EXPECT_EQ(type, 31u);
    for (const Record& r : written) {
        const auto body = reader.readARecord(type);
        EXPECT_EQ(type, r.type);
        if (r.body.empty()) {
            EXPECT_FALSE(body.has_value()) << "type " << r.type;
        } else {
            EXPECT_EQ(body, r.body);
        }
    }
    EXPECT_TRUE(reader.atEnd());
    // Reading past the end of a file throws instead of returning an empty optional, which would
    // look just like a record without a body. In memory the same mistake gives an ArchiveError.
    EXPECT_THROW(reader.readARecord(type), FileIOError);
}

// Writes the same archive twice, with and without a delegate, so that a byte comparison shows
// exactly what the patching touched.
TEST_F(VornArchiverFile, IndexedWritesPatchTheIndexRecordsInOrderAndMoveNothing) {
    TailDelegate delegate;
    const auto write = [&](VornArchiverDelegate* d, const std::string& to) {
        VornArchiver archive;
        archive.setDelegate(d);
        ASSERT_TRUE(archive.openVornFileForWriting(to, false));
        // In a file, writeIndexRecord also remembers where the record went. These markers are used
        // up later in the order they were made.
        for (const char* name : {"one", "two", "three"}) archive.writeIndexRecord(indexBody(name), 1);
        EXPECT_EQ(archive.markerCount(), 3u);
        archive.writeARecord(bytesOf("workbook"), 2);
        for (const char* name : {"one", "two", "three"}) {
            // Takes the next unused marker and hands its index record to the delegate with the
            // offset where this record starts. The first pass therefore fills in "one", the second
            // "two" and the third "three".
            archive.writeIndexedRecord({}, 9);
            archive.writeARecord(bytesOf(std::string("sheet ") + name), 8);
            archive.writeARecord({}, 10);
        }
        // The current marker has moved from 0 to 3, equal to the marker count, so no index record
        // is left unfilled.
        EXPECT_EQ(archive.currentMarker(), 3u);
        archive.writeARecord({}, 32);
        archive.finishWriteAndClose();
    };
    write(&delegate, path);
    const std::string unpatched = folder.file("Unpatched.vorn");
    // Without a delegate the same calls succeed and the tails keep their zeros.
    write(nullptr, unpatched);

    // The delegate saw each index body as written, first to first.
    ASSERT_EQ(delegate.seen.size(), 3u);
    EXPECT_EQ(delegate.seen[0], indexBody("one"));
    EXPECT_EQ(delegate.seen[2], indexBody("three"));

    // Only the three 8-byte tails differ from a file written without patching.
    const ByteBuffer patched = readWholeFile(path);
    const ByteBuffer plain = readWholeFile(unpatched);
    ASSERT_EQ(patched.size(), plain.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < patched.size(); ++i) differing += patched[i] != plain[i];
    EXPECT_GT(differing, 0u);
    // This is an upper bound, because offset bytes that happen to be zero equal the unpatched
    // ones. Three tails of eight bytes allow at most 24 differences.
    EXPECT_LE(differing, 3u * 8u);

    VornArchiver reader;
    ASSERT_TRUE(reader.openVornFileForReading(path));
    std::uint32_t type = 0;
    // Skips the head record so that the next three reads are the index records.
    reader.readARecord(type);
    std::vector<std::uint64_t> offsets;
    for (int i = 0; i < 3; ++i) {
        const auto body = reader.readARecord(type);
        ASSERT_EQ(type, 1u);
        offsets.push_back(tailOf(*body));
    }
    const char* names[] = {"one", "two", "three"};
    for (int i = 0; i < 3; ++i) {
        // Offsets count from the start of the file and point at a record header, so reading can go
        // on from there in sequence: the empty type 9 record first, then the sheet's own body.
        reader.moveToOffset(offsets[i]);
        EXPECT_FALSE(reader.readARecord(type).has_value());
        EXPECT_EQ(type, 9u) << "index " << i << " points at its sheet start";
        EXPECT_EQ(reader.readARecord(type), bytesOf(std::string("sheet ") + names[i]));
        EXPECT_EQ(type, 8u);
    }
}

TEST_F(VornArchiverFile, IndexGrowsPastTwoHundredFiftySixSheets) {
    constexpr int sheets = 300;
    TailDelegate delegate;
    {
        VornArchiver archive;
        archive.setDelegate(&delegate);
        ASSERT_TRUE(archive.openVornFileForWriting(path, false));
        for (int i = 0; i < sheets; ++i) archive.writeIndexRecord(indexBody(std::to_string(i)), 1);
        for (int i = 0; i < sheets; ++i) {
            archive.writeIndexedRecord({}, 9);
            archive.writeARecord(bytesOf(std::to_string(i)), 8);
        }
        archive.finishWriteAndClose();
    }
    VornArchiver reader;
    ASSERT_TRUE(reader.openVornFileForReading(path));
    std::uint32_t type = 0;
    reader.readARecord(type);
    std::vector<std::uint64_t> offsets;
    for (int i = 0; i < sheets; ++i) offsets.push_back(tailOf(*reader.readARecord(type)));
    // Samples both ends and the two indexes on either side of 256. A marker table that lost or
    // shifted entries while growing would send one of these offsets to the wrong sheet.
    for (int i : {0, 255, 256, sheets - 1}) {
        reader.moveToOffset(offsets[i]);
        reader.readARecord(type);
        EXPECT_EQ(type, 9u);
        EXPECT_EQ(reader.readARecord(type), bytesOf(std::to_string(i)));
    }
}

// Faults of the writer's own use: each leaves the save unfinishable and the
// old file as it was.
TEST_F(VornArchiverFile, IndexMisuseAbandonsTheSave) {
    class WrongLength : public VornArchiverDelegate {
        ByteBuffer updateIndexRecord(ByteBuffer record, std::uint64_t) override {
            // One byte longer than the record it replaces, so writing it in place would run into
            // the record that follows.
            record.push_back(0);
            return record;
        }
    } wrongLength;
    struct Case {
        const char* what;
        VornArchiverDelegate* delegate;
        int indexRecords;
    };
    for (const Case& c : {Case{"more indexed writes than index records", nullptr, 0},
                          Case{"a replacement of another length", &wrongLength, 1}}) {
        SCOPED_TRACE(c.what);
        // An earlier document at the same path shows whether an abandoned save touched it.
        writeWholeFile(path, bytesOf("old document"));
        {
            VornArchiver archive;
            archive.setDelegate(c.delegate);
            ASSERT_TRUE(archive.openVornFileForWriting(path, false));
            for (int i = 0; i < c.indexRecords; ++i) archive.writeIndexRecord(indexBody("x"), 1);
            // With no index records the first case has no marker to take, and in the second the
            // delegate's answer has the wrong length. Both surface at this call.
            EXPECT_THROW(archive.writeIndexedRecord({}, 9), FileIOError);
            // The failure sticks: a plain record that would otherwise be valid is now refused, and
            // so is finishing. A caller that swallows the first exception still cannot complete a
            // damaged save.
            EXPECT_THROW(archive.writeARecord({}, 32), FileIOError);
            EXPECT_THROW(archive.finishWriteAndClose(), FileIOError);
        }
        // Checked after the block, when the archiver has been destroyed, so its clean-up is
        // covered too.
        EXPECT_EQ(readWholeFile(path), bytesOf("old document"));
        EXPECT_EQ(folder.names(), std::vector<std::string>{"Book.vorn"});
    }
}

// In memory the archive is one growing stream, so index records are appended like others and their
// zero tails stay as they are.
TEST(VornArchiverMemory, RoundTripsAndIndexRecordsAreOnlyAppended) {
    const std::vector<Record> written = {{1, indexBody("a")}, {2, bytesOf("workbook")}, {9, {}},
                                         {8, ByteBuffer(3000, 7)}, {10, {}}, {32, {}}};
    VornArchiver archive;
    archive.openMemoryForWriting();
    EXPECT_EQ(archive.mode(), 1);
    archive.writeIndexRecord(written[0].body, written[0].type);
    archive.writeARecord(written[1].body, written[1].type);
    // No marker was kept for the index record, yet this does not throw as it would in a file; the
    // record is simply appended.
    archive.writeIndexedRecord(written[2].body, written[2].type);
    for (std::size_t i = 3; i < written.size(); ++i) archive.writeARecord(written[i].body, written[i].type);
    EXPECT_TRUE(archive.markers().empty());
    archive.finishWriteAndClose();
    const ByteBuffer data = archive.getMemoryData();

    // The stream itself: the head record, then a record of length 0 is just
    // its two "I" values, with no data object after them.
    TypedUnarchiver raw(data);
    EXPECT_EQ(raw.decodeUInt(), 31u);
    EXPECT_EQ(raw.decodeUInt(), headBody().size());
    EXPECT_EQ(raw.decodeData(), headBody());
    for (int skip = 0; skip < 2; ++skip) {  // the index record and the workbook
        raw.decodeUInt();
        raw.decodeUInt();
        raw.decodeData();
    }
    EXPECT_EQ(raw.decodeUInt(), 9u);
    EXPECT_EQ(raw.decodeUInt(), 0u);
    // The next item is already the type value of record 8. A data object written for the empty
    // body would show up here under another tag.
    EXPECT_EQ(raw.peekType(), 'I');

    VornArchiver reader;
    reader.openMemoryForReading(data);
    std::vector<Record> expected = {{31, headBody()}};
    expected.insert(expected.end(), written.begin(), written.end());
    EXPECT_EQ(readAll(reader), expected);
    std::uint32_t type = 0;
    EXPECT_THROW(reader.readARecord(type), ArchiveError);
}

TEST(VornArchiverMemory, ARecordWhoseDataDisagreesWithItsLengthIsRefused) {
    TypedArchiver stream;
    stream.encodeUInt(8);
    // Announces five bytes while the data object that follows carries three, so the two lengths
    // contradict each other and the reader has to refuse the record.
    stream.encodeUInt(5);
    stream.encodeData(bytesOf("abc"));
    VornArchiver reader;
    reader.openMemoryForReading(stream.takeData());
    std::uint32_t type = 0;
    EXPECT_THROW(reader.readARecord(type), ArchiveError);
}

TEST(VornArchiverOpen, FilesThatCannotBeOpenedAnswerNo) {
    ScratchFolder folder;
    VornArchiver reader;
    EXPECT_FALSE(reader.openVornFileForReading(folder.file("missing.vorn")));
    // A folder exists at this path but cannot be read as an archive, so the answer is false, as
    // for a missing file.
    EXPECT_FALSE(reader.openVornFileForReading(folder.path().string()));
    VornArchiver writer;
    EXPECT_FALSE(writer.openVornFileForWriting(folder.file("no/such/folder/Book.vorn"), false));
    // After a failed open there is nothing to write to, and the write throws instead of losing the
    // record silently.
    EXPECT_THROW(writer.writeARecord({}, 32), FileIOError);
}

// A file of several megabytes is checked in spans side by side: a byte
// changed anywhere, in the first span, inside one or at the last byte
// checked, is noticed, and the spans' checks combine to the file's.
TEST_F(VornArchiverFile, ALargeFileIsCheckedWholeInSpansSideBySide) {
    VornArchiver writer;
    ASSERT_TRUE(writer.openVornFileForWriting(path, false));
    // 9 << 19 is 4718592 bytes, or 4.5 MiB, so three such bodies make a file of more than 13 MiB.
    ByteBuffer body(9u << 19);
    // The product is formed first and bits 24 to 31 of it are kept: index 1 gives 0x9E3779B1 and
    // so the byte 0x9E. Neighbouring stretches differ, so spans combined in the wrong order would
    // not pass unnoticed.
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
    for (int i = 0; i < 3; ++i) writer.writeARecord(body, 40 + static_cast<std::uint32_t>(i));
    // Written last, because the check covers the bytes that come before its own record.
    writer.writeCheckRecord();
    writer.finishWriteAndClose();

    VornArchiver reader;
    ASSERT_TRUE(reader.openVornFileForReading(path));
    EXPECT_EQ(reader.checkFile(), VornArchiver::FileCheck::Matches);
    const ByteBuffer file = readWholeFile(path);
    // Leaves out the header and body of the check record at the end, which gives the number of
    // bytes the check covers.
    const std::size_t checked = file.size() - VornArchiver::header_length - VornArchiver::check_body_length;
    // Byte 3 lies in the head record's type word and 5 << 20 falls inside the second body. The
    // other two are just past the middle and the last byte covered.
    for (const std::size_t at : {std::size_t(3), std::size_t(5u << 20), checked / 2 + 1, checked - 1}) {
        ByteBuffer changed = file;
        // Flipping one bit guarantees that the byte really changes, whatever its value was.
        changed[at] ^= 0x10;
        VornArchiver damaged;
        damaged.openSourceForReading(std::make_unique<MemoryFileSource>(std::move(changed)));
        EXPECT_EQ(damaged.checkFile(), VornArchiver::FileCheck::DoesNotMatch) << "byte " << at;
    }
}

// Bytes lent by a file stay as they were while they are held, however far
// the reads after them move on; let go, their room serves again.
TEST_F(VornArchiverFile, BytesLentByAFileStayPutWhileHeld) {
    ByteBuffer bytes(11u << 20);
    // 251 is prime, so the pattern does not line up with blocks sized in powers of two. Data taken
    // 4096 bytes too far on would be off by 80, since 4096 % 251 is 80.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i % 251);
    writeWholeFile(path, bytes);
    const auto same = [&](const LentBytes& lent, std::size_t at) {
        return std::equal(lent.bytes.begin(), lent.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    };
    auto source = PosixFileSource::open(path);
    ASSERT_TRUE(source);
    // The loans of the first round end when held goes out of scope, so the second round runs with
    // their room free to be used again.
    for (int round = 0; round < 2; ++round) {
        std::vector<std::pair<LentBytes, std::size_t>> held;
        for (std::size_t at = 100; at + 70000 < bytes.size(); at += 1500000) {
            held.emplace_back(source->lend(at, 70000), at);
            std::uint8_t read[16];
            // Reads near the end of the file while the loan is held, which draws the source away
            // from the lent range. For the loan at 1500100 the 16 bytes end 1500 before the end of
            // the file.
            source->read(bytes.size() - 16 - at / 1000, read, sizeof read);
            EXPECT_TRUE(std::equal(read, read + 16, bytes.end() - 16 - static_cast<std::ptrdiff_t>(at / 1000)));
        }
        // A run as large as the window is lent in a block of its own.
        held.emplace_back(source->lend(3, 5u << 20), 3);
        // Compared after all the loans and reads are done, so a block reused while still held
        // would show the wrong bytes.
        for (const auto& [lent, at] : held) EXPECT_TRUE(same(lent, at)) << "round " << round << ", offset " << at;
    }
    // Ten bytes remain from this offset and eleven are asked for; a shorter loan is not given.
    EXPECT_THROW(source->lend(bytes.size() - 10, 11), FileIOError);
}

}  // namespace

}  // namespace vorn
