/*
 * Checks that saving over an existing document is all or nothing: until a save is finished the
 * target keeps its old bytes, and a save that fails or is dropped adds nothing to the folder.
 * Tests start from the same small file in a scratch folder, save through a VornArchiver or
 * straight through a SafeSaveFile, then compare file bytes and folder names. Where leftovers
 * matter, that comparison comes after the saving object's block, since its destructor clears the
 * temporary file away. Saves are cut off by a faulty sink, a file size limit, an early drop or the
 * end of a child process.
 */
#include "DocumentTestSupport.h"
#include "document/DocumentSettings.h"
#include "document/DocumentSettingsSnapshot.h"
#include "platform/foundation/FileIOError.h"
#include "platform/foundation/SafeSaveFile.h"
#include "document/PosixFileSource.h"
#include "document/VornArchiver.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/SettingsGlobalsGuard.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

namespace {

// Passes everything to the real file but fails the n-th operation of one
// kind, as a full disk or a failing device would.
class FaultySink : public FileSink {
public:
    enum class Kind { Write, Read, Finish };

    FaultySink(std::unique_ptr<FileSink> inner, Kind kind, int failAt)
        : inner_(std::move(inner)), kind_(kind), failAt_(failAt) {}

    void write(std::uint64_t offset, const std::uint8_t* bytes, std::size_t size) override {
        fault(Kind::Write);
        inner_->write(offset, bytes, size);
    }
    void read(std::uint64_t offset, std::uint8_t* out, std::size_t size) override {
        fault(Kind::Read);
        inner_->read(offset, out, size);
    }
    void finish() override {
        // The fault comes before the inner call, so the real file never gets to replace its
        // target.
        fault(Kind::Finish);
        inner_->finish();
    }

private:
    void fault(Kind kind) {
        // The && leaves the count alone for operations of another kind. With Write and failAt 4,
        // writes 0 to 3 pass, the fifth throws and later ones pass again, so a save that stays
        // refused after the fault is refused by the archive, not by this sink.
        if (kind == kind_ && count_++ == failAt_) throw FileIOError("cannot write: No space left on device");
    }

    std::unique_ptr<FileSink> inner_;
    Kind kind_;
    int failAt_;
    int count_ = 0;
};

// A small workbook-shaped document: head, an index record, records, the
// indexed sheet start, the end.
void writeDocument(VornArchiver& archive) {
    // The index record goes first and the indexed one follows later, which sends the archive back
    // into bytes it has already written. The cases that fail a read or a patch depend on this
    // order.
    ByteBuffer index = bytesOf("sheet index");
    index.insert(index.end(), 8, 0);
    archive.writeIndexRecord(index, 1);
    archive.writeARecord(bytesOf("workbook"), 2);
    archive.writeIndexedRecord({}, 9);
    archive.writeARecord(ByteBuffer(5000, 1), 8);
    archive.writeARecord({}, 10);
    // This last record has no body, so its 8-byte header ends the file; the backup test looks for
    // its type there.
    archive.writeARecord({}, 32);
}

class SafeSave : public ::testing::Test {
protected:
    void SetUp() override { writeWholeFile(path, oldBytes); }

    ScratchFolder folder;
    // Declared after folder because members are initialized in that order and the path is built
    // from it.
    std::string path = folder.file("Book.vorn");
    ByteBuffer oldBytes = bytesOf("the old document, whole");
};

TEST_F(SafeSave, AFailureAnywhereLeavesTheOldFileWholeAndNoTemporaryFile) {
    struct Case {
        const char* what;
        FaultySink::Kind kind;
        int failAt;
    };
    // Positions count from 0 within one kind and follow the writes of writeDocument, so a record
    // added or moved there shifts them.
    const Case cases[] = {
        {"the head record", FaultySink::Kind::Write, 0},
        {"a later record", FaultySink::Kind::Write, 4},
        {"reading back an index record", FaultySink::Kind::Read, 0},
        {"patching an index record", FaultySink::Kind::Write, 6},
        {"the final sync and rename", FaultySink::Kind::Finish, 0},
    };
    // The target is not rewritten between cases; each one relies on the case before having left it
    // whole.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            VornArchiver archive;
            bool failed = false;
            try {
                archive.openSinkForWriting(
                    std::make_unique<FaultySink>(SafeSaveFile::create(path, true), c.kind, c.failAt));
                writeDocument(archive);
                archive.finishWriteAndClose();
            } catch (const FileIOError& error) {
                failed = true;
                EXPECT_NE(std::string(error.what()), "");
            }
            EXPECT_TRUE(failed);
            // Nothing written after a failure can complete the save.
            EXPECT_THROW(archive.writeARecord({}, 32), FileIOError);
            EXPECT_THROW(archive.finishWriteAndClose(), FileIOError);
        }
        EXPECT_EQ(readWholeFile(path), oldBytes);
        // The single name also rules out a backup made by the failed save.
        EXPECT_EQ(folder.names(), std::vector<std::string>{"Book.vorn"});
    }
}

// Writes small pieces of a pattern to file until expected holds at least
// until bytes, as records are written.
void writePieces(SafeSaveFile& file, ByteBuffer& expected, std::size_t until) {
    // The last piece can pass until by up to 305 bytes, so callers take the real end from
    // expected.size().
    for (std::uint32_t i = 0; expected.size() < until; ++i) {
        // Lengths run from 300 to 306 and the value also moves with the offset, so bytes put in
        // the wrong place show up. From an empty start, piece 13 begins at 3936 and holds 13s,
        // while piece 14 begins at 4242, past 4096, and holds 15s.
        const ByteBuffer piece(300 + i % 7, static_cast<std::uint8_t>(i + expected.size() / 4096));
        // expected grows only after the write, because its size is the offset the piece goes to.
        file.write(expected.size(), piece.data(), piece.size());
        expected.insert(expected.end(), piece.begin(), piece.end());
    }
}

ByteBuffer stretch(const ByteBuffer& bytes, std::size_t at, std::size_t size) {
    return ByteBuffer(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
}

TEST_F(SafeSave, WritesPatchesAndReadsBackMeetInTheFileWhereverTheBufferStands) {
    // Many small writes, past the buffer more than once, then patches and
    // reads in what went to the file, in the buffer just handed to the
    // writer thread (the first patch likely meets it on its way), across
    // buffers, and in what is still buffered.
    constexpr std::size_t kBuffer = 4u << 20;
    ByteBuffer expected;
    std::unique_ptr<SafeSaveFile> file = SafeSaveFile::create(path, false);
    writePieces(*file, expected, 9u << 20);
    const std::size_t end = expected.size();
    // Counted in 4 MiB buffers, 9 MiB is two full ones and a part. The patches fall inside the
    // second, over the edge at 8 MiB (3 bytes before it, 5 after), over the edge at 4 MiB, inside
    // the first, and in the unfilled third.
    for (const std::size_t at : {std::size_t{6u << 20}, 2 * kBuffer - 3, kBuffer - 3, std::size_t{10}, end - 50}) {
        const ByteBuffer patch = bytesOf("patched!");
        file->write(at, patch.data(), patch.size());
        std::copy(patch.begin(), patch.end(), expected.begin() + static_cast<std::ptrdiff_t>(at));
        ByteBuffer back(patch.size() + 20);
        // Reads 10 bytes on either side of the patch as well, to catch one that spills over. The
        // offset 10 is the smallest that allows this without going below 0.
        file->read(at - 10, back.data(), back.size());
        EXPECT_EQ(back, stretch(expected, at - 10, back.size())) << at;
    }
    // A read first, across the buffer just handed over and the one being
    // filled.
    writePieces(*file, expected, 13u << 20);
    ByteBuffer across(2u << 20);
    // Reads from about 11 to 13 MiB, over the edge at 12 MiB.
    const std::size_t acrossAt = expected.size() - across.size();
    file->read(acrossAt, across.data(), across.size());
    EXPECT_EQ(across, stretch(expected, acrossAt, across.size()));
    const ByteBuffer tail = bytesOf("tail");
    // Appending after patches and reads shows that none of them moved the place where the file
    // grows.
    file->write(expected.size(), tail.data(), tail.size());
    expected.insert(expected.end(), tail.begin(), tail.end());
    file->finish();
    EXPECT_EQ(readWholeFile(path), expected);
}

TEST_F(SafeSave, AWriteThatFailsOnTheWriterThreadFailsTheSaveAndKeepsTheOldFile) {
    // The first buffer fits under the limit, the second does not: its write
    // fails on the writer thread, after the write that handed it over has
    // returned. The limit is gone before finish, so that only that failure
    // can stop the save.
    {
        std::unique_ptr<SafeSaveFile> file = SafeSaveFile::create(path, true);
        ByteBuffer expected;
        {
            const FileSizeLimit full(6u << 20);
            // This call stands outside the try, so it must not throw itself: 9 MiB fills the
            // second buffer but stops well short of filling a third.
            writePieces(*file, expected, 9u << 20);
        }
        try {
            file->finish();
            ADD_FAILURE() << "a save with a hole was finished";
        } catch (const FileIOError& error) {
            EXPECT_NE(std::string(error.what()).find("cannot write"), std::string::npos) << error.what();
        }
        // Nothing after the failure can finish the file either.
        const ByteBuffer more = bytesOf("more");
        EXPECT_THROW(file->write(expected.size(), more.data(), more.size()), FileIOError);
        EXPECT_THROW(file->finish(), FileIOError);
    }
    EXPECT_EQ(readWholeFile(path), oldBytes);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"Book.vorn"});
}

TEST_F(SafeSave, ASaveAbandonedWithABufferOnItsWayLeavesNothingBehind) {
    {
        std::unique_ptr<SafeSaveFile> file = SafeSaveFile::create(path, false);
        ByteBuffer expected;
        // The extra 100 bytes carry the writing just past the end of the second buffer.
        writePieces(*file, expected, (8u << 20) + 100);
        // Dropped with the second buffer just handed to the writer thread.
    }
    EXPECT_EQ(readWholeFile(path), oldBytes);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"Book.vorn"});
}

TEST_F(SafeSave, ADocumentReadsBackTheSameBytesThroughItsReadWindow) {
    ByteBuffer bytes(9u << 20);
    // The product alone repeats every 256 bytes. The shifted term adds one per 64 KiB, so places 4
    // MiB apart differ by 64 and a window read from the wrong offset cannot match.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + (i >> 16));
    writeWholeFile(path, bytes);
    std::unique_ptr<PosixFileSource> source = PosixFileSource::open(path);
    ASSERT_TRUE(source);
    ASSERT_EQ(source->size(), bytes.size());
    // Forward in small reads over the window's ends, a read as large as the
    // window, then back to the start.
    const std::pair<std::size_t, std::size_t> reads[] = {
        {0, 8}, {8, 5000}, {(4u << 20) - 4, 8}, {(4u << 20) + 4, 100}, {100, 5u << 20}, {bytes.size() - 8, 8}, {3, 3},
    };
    // The third read covers the 4 bytes on each side of 4 MiB and the fourth starts where it
    // ended; the sixth ends exactly at the end of the file.
    for (const auto& [at, count] : reads) {
        ByteBuffer out(count);
        source->read(at, out.data(), out.size());
        EXPECT_EQ(out, ByteBuffer(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(at + count)))
            << at;
    }
    std::uint8_t past[8];
    // Starts inside the file but runs 4 bytes past its end: this must throw, not return a short
    // read.
    EXPECT_THROW(source->read(bytes.size() - 4, past, sizeof past), FileIOError);
}

TEST_F(SafeSave, NothingReplacesTheTargetUntilTheSaveIsFinished) {
    {
        VornArchiver archive;
        ASSERT_TRUE(archive.openVornFileForWriting(path, false));
        writeDocument(archive);
        EXPECT_EQ(readWholeFile(path), oldBytes);
        // Dropped here without finishWriteAndClose: an abandoned save.
    }
    EXPECT_EQ(readWholeFile(path), oldBytes);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"Book.vorn"});
}

TEST_F(SafeSave, AProcessThatDiesMidSaveLeavesTheOldFileWhole) {
    // The block runs in a child process, and _Exit skips destructors, so the archive gets no
    // chance to clean up. Only the target is checked here, since the temporary file stays behind.
    EXPECT_EXIT(
        {
            VornArchiver archive;
            if (archive.openVornFileForWriting(path, true)) writeDocument(archive);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readWholeFile(path), oldBytes);
}

TEST_F(SafeSave, BackupKeepsTheOldFileUnderATilde) {
    writeWholeFile(path + "~", bytesOf("an older backup"));
    // Stands before makeBackup is changed, and its destructor runs even if an ASSERT leaves the
    // test early.
    SettingsGlobalsGuard<DocumentSettingsSnapshot> settings;
    makeBackup = 1;
    {
        VornArchiver archive;
        ASSERT_TRUE(archive.openVornFileForWriting(path));  // the setting decides
        writeDocument(archive);
        archive.finishWriteAndClose();
    }
    makeBackup = 0;
    EXPECT_EQ(readWholeFile(path + "~"), oldBytes);
    const ByteBuffer saved = readWholeFile(path);
    EXPECT_EQ(hostWord(saved, 0), 31u);
    EXPECT_EQ(hostWord(saved, saved.size() - 8), 32u);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"Book.vorn", "Book.vorn~"}));

    // Without the setting the old file is simply replaced.
    {
        VornArchiver archive;
        ASSERT_TRUE(archive.openVornFileForWriting(path));
        archive.finishWriteAndClose();
    }
    // A backup made by the second save would hold the first saved document here instead of the old
    // bytes.
    EXPECT_EQ(readWholeFile(path + "~"), oldBytes);
    EXPECT_LT(readWholeFile(path).size(), 100u) << "the second save holds the head record only";
}

TEST_F(SafeSave, ALinkToTheDocumentStaysALink) {
    const std::string link = folder.file("Link.vorn");
    std::filesystem::create_symlink(path, link);
    VornArchiver archive;
    ASSERT_TRUE(archive.openVornFileForWriting(link, false));
    archive.finishWriteAndClose();
    // A save that renamed over the link itself would turn it into a regular file and leave the old
    // bytes at path.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(hostWord(readWholeFile(path), 0), 31u);
}

TEST_F(SafeSave, AFolderThatCannotBeWrittenAnswersNoAndKeepsTheOldFile) {
    ::chmod(folder.path().c_str(), 0500);
    // Permission bits do not stop a privileged user, for whom the open below would succeed.
    if (::access(folder.path().c_str(), W_OK) == 0) GTEST_SKIP() << "this user may write anywhere";
    VornArchiver archive;
    EXPECT_FALSE(archive.openVornFileForWriting(path, false));
    EXPECT_EQ(readWholeFile(path), oldBytes);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"Book.vorn"});
}

}  // namespace

namespace {

TEST_F(SafeSave, ATargetThatIsNotARegularFileIsRefusedAndNothingIsMoved) {
    const std::string inner = folder.file("Folder.vorn");
    std::filesystem::create_directory(inner);
    writeWholeFile(inner + "/inside", bytesOf("kept"));
    const std::string linkToFolder = folder.file("Link.vorn");
    std::filesystem::create_directory_symlink(inner, linkToFolder);
    const std::string fifo = folder.file("Pipe.vorn");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::string> before = folder.names();
    for (const std::string& target : {inner, linkToFolder, fifo}) {
        for (const bool backup : {true, false}) {
            SCOPED_TRACE(target + (backup ? " with backup" : ""));
            VornArchiver archive;
            // Opening succeeds for these targets; the refusal comes at the finish, before anything
            // is renamed.
            ASSERT_TRUE(archive.openVornFileForWriting(target, backup));
            writeDocument(archive);
            EXPECT_THROW(archive.finishWriteAndClose(), FileIOError);
        }
    }
    EXPECT_EQ(folder.names(), before);
    EXPECT_TRUE(std::filesystem::is_directory(inner));
    EXPECT_EQ(readWholeFile(inner + "/inside"), bytesOf("kept"));
    EXPECT_TRUE(std::filesystem::is_symlink(linkToFolder));
}

TEST_F(SafeSave, AnExistingDocumentKeepsItsPermissionBits) {
    // New files created under one umask would all get the same mode, so three different modes can
    // only come out right if each is carried over from the old file.
    for (const mode_t mode : {0644, 0640, 0604}) {
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        VornArchiver archive;
        ASSERT_TRUE(archive.openVornFileForWriting(path, true));
        writeDocument(archive);
        archive.finishWriteAndClose();
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        // The mask drops the file type, which st_mode also holds.
        EXPECT_EQ(info.st_mode & 07777, mode);
    }
}

// Leaves what a save killed before its end leaves: the temporary file.
void killedSave(const std::string& path) {
    // The child's locks end with it, which is what sets its leftover apart from the file of a
    // running save.
    EXPECT_EXIT(
        {
            VornArchiver archive;
            if (archive.openVornFileForWriting(path, false)) writeDocument(archive);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SafeSave, ASaveRemovesTheLeftoversOfKilledSavesOfTheSameDocumentOnly) {
    killedSave(path);
    ASSERT_EQ(folder.names().size(), 2u) << "the killed save leaves its temporary file";

    // Names that are not this document's temporary files, a folder, and the
    // file of a save still running (it holds its lock) are kept.
    const std::vector<std::string> others = {".Book.vorn.abc12", ".Book.vorn.abc1234", ".Book.vorn.abc-12",
                                             ".Other.vorn.abc123", "Book.vorn.abc123", ".Book.vornXabc123"};
    // Each name misses the temporary pattern in one way: five or seven characters at the end
    // instead of six, a dash among them, another document, no leading dot, or no dot before the
    // ending.
    for (const std::string& name : others) writeWholeFile(folder.file(name), bytesOf("someone's"));
    std::filesystem::create_directory(folder.file(".Book.vorn.Dir123"));
    const std::string running = folder.file(".Book.vorn.Run123");
    writeWholeFile(running, bytesOf("a save in progress"));
    // A flock lock belongs to the open file, not to the process, so it also holds against the
    // archive opening the same file in this process.
    const int held = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    {
        VornArchiver archive;
        ASSERT_TRUE(archive.openVornFileForWriting(path, false));
        writeDocument(archive);
        archive.finishWriteAndClose();
    }
    ::close(held);
    // Nine names are expected; the killed save's temporary file is the one that must be gone.
    std::vector<std::string> expected = others;
    expected.insert(expected.end(), {".Book.vorn.Dir123", ".Book.vorn.Run123", "Book.vorn"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.names(), expected);
}

}  // namespace

}  // namespace vorn
