// Damaged, truncated and hostile archives: every one fails with one clear
// error and never reads or allocates past what the bytes hold.

#include "DocumentTestSupport.h"
#include "platform/foundation/FileIOError.h"
#include "document/MemoryFileSource.h"
#include "document/VornArchiver.h"
#include "platform/foundation/ArchiveError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace vorn {

namespace {

// Builds a small valid file whose bodies are short, empty and 300 bytes long. Five records are
// written here, but a reader counts six, as opening or closing the archive adds one.
ByteBuffer sampleFile() {
    ScratchFolder folder;
    const std::string path = folder.file("Sample.vorn");
    VornArchiver archive;
    // Throws because the fatal gtest checks can only be used in functions that return void.
    if (!archive.openVornFileForWriting(path, false)) throw std::runtime_error("cannot write the sample");
    archive.writeARecord(bytesOf("workbook"), 2);
    archive.writeARecord({}, 9);
    archive.writeARecord(ByteBuffer(300, 0x5A), 8);
    archive.writeARecord({}, 10);
    archive.writeARecord({}, 32);
    archive.finishWriteAndClose();
    return readWholeFile(path);
}

// The same kind of sample in the in-memory form: four records written, five counted by a reader.
ByteBuffer sampleMemoryArchive() {
    VornArchiver archive;
    archive.openMemoryForWriting();
    archive.writeARecord(bytesOf("workbook"), 2);
    archive.writeARecord({}, 9);
    archive.writeARecord(ByteBuffer(300, 0x5A), 8);
    archive.writeARecord({}, 32);
    archive.finishWriteAndClose();
    return archive.getMemoryData();
}

// Reads every record as a loader would; returns how many were read before
// the end or an error, and whether it ended in an error.
struct ReadOutcome {
    int records = 0;
    bool failed = false;
};

// Only FileIOError counts as a clean failure; any other exception leaves this function and fails
// the test. Opening lies outside the try, so the source must open whatever its bytes are.
ReadOutcome readFileBytes(const ByteBuffer& bytes) {
    VornArchiver reader;
    reader.openSourceForReading(std::make_unique<MemoryFileSource>(bytes));
    ReadOutcome out;
    try {
        while (!reader.atEnd()) {
            std::uint32_t type = 0;
            const auto body = reader.readARecord(type);
            if (body && body->size() > bytes.size()) ADD_FAILURE() << "a body larger than the file";
            // Reached only once the read has returned, so the count covers complete records and
            // not the one that failed.
            ++out.records;
        }
    } catch (const FileIOError&) {
        out.failed = true;
    }
    return out;
}

// Here opening lies inside the try, since the in-memory form may be refused at that point already,
// and the error expected is ArchiveError.
ReadOutcome readMemoryBytes(const ByteBuffer& bytes) {
    ReadOutcome out;
    try {
        VornArchiver reader;
        reader.openMemoryForReading(bytes);
        while (!reader.atEnd()) {
            std::uint32_t type = 0;
            reader.readARecord(type);
            ++out.records;
        }
    } catch (const ArchiveError&) {
        out.failed = true;
    }
    return out;
}

// Overwrites four bytes in place in the host's byte order; the caller must see to it that offset +
// 4 lies within the buffer.
void putHostWord(ByteBuffer& bytes, std::size_t offset, std::uint32_t word) {
    std::memcpy(bytes.data() + offset, &word, 4);
}

TEST(ArchiveReadFaults, EveryTruncationFailsCleanlyAfterTheWholeRecordsBeforeIt) {
    const ByteBuffer whole = sampleFile();
    ASSERT_EQ(readFileBytes(whole).records, 6);
    ASSERT_FALSE(readFileBytes(whole).failed);
    // Record boundaries of the sample: a cut exactly there is a shorter
    // archive, anywhere else a damaged one.
    std::vector<std::size_t> boundaries;
    // A record is an eight-byte head, with the body's length at byte 4, followed by the body. The
    // record with 300 bytes therefore moves the position on by 308, and an empty one by 8.
    for (std::size_t at = 0; at < whole.size(); at += 8 + hostWord(whole, at + 4)) boundaries.push_back(at);
    // Tries every length from 0 up to one byte short of the whole. Length 0 is a boundary as well:
    // an empty file has simply ended, without an error.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const ReadOutcome out = readFileBytes(ByteBuffer(whole.begin(), whole.begin() + size));
        const bool atBoundary = std::find(boundaries.begin(), boundaries.end(), size) != boundaries.end();
        EXPECT_EQ(out.failed, !atBoundary) << "cut at " << size;
        int complete = 0;
        // Adds 1 for each record that lies wholly within the cut. The 300-byte record at position
        // b counts from size b + 308 on, and at b + 307 it does not.
        for (std::size_t b : boundaries) complete += b + 8 + hostWord(whole, b + 4) <= size;
        EXPECT_EQ(out.records, complete) << "cut at " << size;
    }
}

TEST(ArchiveReadFaults, ATruncatedFileOnDiskGivesOneClearError) {
    ScratchFolder folder;
    const ByteBuffer whole = sampleFile();
    const std::string path = folder.file("Cut.vorn");
    // The cut has to fall inside a record; on a boundary the file would only look shorter and no
    // error would come.
    writeWholeFile(path, ByteBuffer(whole.begin(), whole.end() - 20));
    VornArchiver reader;
    ASSERT_TRUE(reader.openVornFileForReading(path));
    std::uint32_t type = 0;
    try {
        // Ten reads are more than the sample's six records, so the loop is bound to reach the cut.
        for (int i = 0; i < 10; ++i) reader.readARecord(type);
        FAIL() << "the cut went unnoticed";
    } catch (const FileIOError& error) {
        const std::string text = error.what();
        // The message must name the file as well as call it damaged, so that a user can tell which
        // one is meant.
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_NE(text.find("damaged"), std::string::npos) << text;
    }
}

TEST(ArchiveReadFaults, LengthsAreCheckedBeforeAnythingIsAllocated) {
    ByteBuffer bytes = sampleFile();
    // The largest word, a word that is negative if read as a signed int, and the file's own size.
    // The last looks modest but is still too long, because the eight bytes of the head leave only
    // size - 8 for a body.
    for (std::uint32_t hostile : {0xFFFFFFFFu, 0x80000000u, static_cast<std::uint32_t>(bytes.size())}) {
        // Offset 4 is the length word of the first record, so the very first read meets the false
        // length.
        putHostWord(bytes, 4, hostile);
        VornArchiver reader;
        reader.openSourceForReading(std::make_unique<MemoryFileSource>(bytes));
        std::uint32_t type = 0;
        try {
            reader.readARecord(type);
            ADD_FAILURE() << "length " << hostile << " was accepted";
        } catch (const FileIOError& error) {
            EXPECT_NE(std::string(error.what()).find("claims " + std::to_string(hostile)), std::string::npos)
                << error.what();
        }
    }
}

TEST(ArchiveReadFaults, PositionsOutsideTheFileFailOnTheNextRead) {
    const ByteBuffer bytes = sampleFile();
    // The end of the file, a place three bytes before it where no eight-byte head fits, and the
    // largest offset, where adding a length would wrap round to a small number. Moving there must
    // not throw; the error belongs to the read that follows.
    for (std::uint64_t offset : {std::uint64_t(bytes.size()), std::uint64_t(bytes.size() - 3), ~std::uint64_t(0)}) {
        VornArchiver reader;
        reader.openSourceForReading(std::make_unique<MemoryFileSource>(bytes));
        reader.moveToOffset(offset);
        std::uint32_t type = 0;
        EXPECT_THROW(reader.readARecord(type), FileIOError) << "offset " << offset;
    }
}

TEST(ArchiveReadFaults, RandomAndMutatedBytesNeverGetPastTheChecks) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    const ByteBuffer file = sampleFile();
    const ByteBuffer memory = sampleMemoryArchive();
    // Makes sure the untouched sample is read in full; otherwise the altered copies below would
    // test little beyond the opening.
    ASSERT_EQ(readMemoryBytes(memory).records, 5);
    for (int round = 0; round < 3000; ++round) {
        ByteBuffer noise(random() % 96);
        for (auto& b : noise) b = static_cast<std::uint8_t>(random());
        // The outcomes are ignored, since random bytes may happen to form a valid archive. What
        // matters is that each read ends, and that no exception other than the expected kind gets
        // out.
        readFileBytes(noise);
        readMemoryBytes(noise);

        for (const ByteBuffer* sample : {&file, &memory}) {
            ByteBuffer mutated = *sample;
            // Overwrites one to four bytes at random places. A place may come up twice or get its
            // old value again, so a copy can stay unchanged.
            for (int flips = 1 + random() % 4; flips > 0; --flips)
                mutated[random() % mutated.size()] = static_cast<std::uint8_t>(random());
            // About half the copies are also cut, to a length between 0 and one byte short of the
            // sample.
            if (random() % 2) mutated.resize(random() % mutated.size());
            // The address tells which form the sample has, as the two are read by different
            // functions.
            if (sample == &file)
                readFileBytes(mutated);
            else
                readMemoryBytes(mutated);
        }
    }
}

}  // namespace

}  // namespace vorn
