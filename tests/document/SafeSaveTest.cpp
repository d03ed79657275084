#include "DocumentTestSupport.h"
#include "document/DocumentSettings.h"
#include "document/DocumentSettingsSnapshot.h"
#include "document/FileIOError.h"
#include "document/SafeSaveFile.h"
#include "document/VornArchiver.h"
#include "tests/common/SettingsGlobalsGuard.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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
        fault(Kind::Finish);
        inner_->finish();
    }

private:
    void fault(Kind kind) {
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
    ByteBuffer index = bytesOf("sheet index");
    index.insert(index.end(), 8, 0);
    archive.writeIndexRecord(index, 1);
    archive.writeARecord(bytesOf("workbook"), 2);
    archive.writeIndexedRecord({}, 9);
    archive.writeARecord(ByteBuffer(5000, 1), 8);
    archive.writeARecord({}, 10);
    archive.writeARecord({}, 32);
}

class SafeSave : public ::testing::Test {
protected:
    void SetUp() override { writeWholeFile(path, oldBytes); }

    ScratchFolder folder;
    std::string path = folder.file("Book.vorn");
    ByteBuffer oldBytes = bytesOf("the old document, whole");
};

TEST_F(SafeSave, AFailureAnywhereLeavesTheOldFileWholeAndNoTemporaryFile) {
    struct Case {
        const char* what;
        FaultySink::Kind kind;
        int failAt;
    };
    const Case cases[] = {
        {"the head record", FaultySink::Kind::Write, 0},
        {"a later record", FaultySink::Kind::Write, 4},
        {"reading back an index record", FaultySink::Kind::Read, 0},
        {"patching an index record", FaultySink::Kind::Write, 6},
        {"the final sync and rename", FaultySink::Kind::Finish, 0},
    };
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
        EXPECT_EQ(folder.names(), std::vector<std::string>{"Book.vorn"});
    }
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
    EXPECT_EQ(readWholeFile(path + "~"), oldBytes);
    EXPECT_LT(readWholeFile(path).size(), 100u) << "the second save holds the head record only";
}

TEST_F(SafeSave, ALinkToTheDocumentStaysALink) {
    const std::string link = folder.file("Link.vorn");
    std::filesystem::create_symlink(path, link);
    VornArchiver archive;
    ASSERT_TRUE(archive.openVornFileForWriting(link, false));
    archive.finishWriteAndClose();
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(hostWord(readWholeFile(path), 0), 31u);
}

TEST_F(SafeSave, AFolderThatCannotBeWrittenAnswersNoAndKeepsTheOldFile) {
    ::chmod(folder.path().c_str(), 0500);
    if (::access(folder.path().c_str(), W_OK) == 0) GTEST_SKIP() << "this user may write anywhere";
    VornArchiver archive;
    EXPECT_FALSE(archive.openVornFileForWriting(path, false));
    EXPECT_EQ(readWholeFile(path), oldBytes);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"Book.vorn"});
}

}  // namespace

}  // namespace vorn
