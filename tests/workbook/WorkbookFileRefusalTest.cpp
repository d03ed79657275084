// Paths a workbook is not opened from or saved to, and what the user is
// told about them.
#include "tests/workbook/WorkbookFileSupport.h"
#include "tests/workbook/WorkbookTestSupport.h"

#include "platform/foundation/TypedArchiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

using namespace std::string_literals;

// Copies by iterators, so zero bytes inside the text are kept.
ByteBuffer bytesOfText(const std::string& text) { return ByteBuffer(text.begin(), text.end()); }

// The path is built from the scratch folder, so folder must stay declared before it. Tests that
// try several cases clear the alerts before each one, as they count them.
class WorkbookFileRefusalTest : public ::testing::Test {
protected:
    PinnedWorkbookWorld world;
    ScratchFolder folder;
    std::string path = folder.file("Budget.vorn3");
};

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST_F(WorkbookFileRefusalTest, AFileOfAnotherKindIsNotAVornWorkbook) {
    // The s suffix keeps the zero bytes, which a plain literal would cut off. The cases run from
    // no bytes at all to a whole eight-byte record header, type 32 with length 0, so even
    // well-framed bytes are refused when the first record is of the wrong kind.
    const std::string cases[] = {"hello, this is just text\n", "", "ab", "\x1f\0\0"s, "\x20\0\0\0\0\0\0\0"s};
    for (const std::string& text : cases) {
        writeWholeFile(path, bytesOfText(text));
        world.alerts.clear();
        EXPECT_EQ(WorkbookMgr::openWorkbookFile(path), nullptr) << text;
        ASSERT_EQ(world.alerts.size(), 1u) << text;
        EXPECT_EQ(world.alerts[0], "File IO Error:|" + path +
                                       " is not a Vorn workbook: it does not begin with a workbook's head record")
            << text;
    }
}

TEST_F(WorkbookFileRefusalTest, ADamagedSheetIsCalledDamagedOnce) {
    auto book = makeSampleWorkbook(path);
    ASSERT_TRUE(book->save(false));
    std::vector<FileRecord> records = recordsOf(readWholeFile(path));
    const auto fonts = std::find_if(records.begin(), records.end(), [](const FileRecord& r) { return r.type == 20; });
    ASSERT_NE(fonts, records.end());
    // Inserting a vector's own element is allowed, but the iterator is invalid afterwards. Since
    // fileOf also renews the sheet offsets and the check, the doubled table is the only thing
    // wrong with the file and the load gets as far as the sheet.
    records.insert(fonts, *fonts);  // the first sheet's font table twice
    writeWholeFile(path, fileOf(records));
    EXPECT_EQ(WorkbookMgr::openWorkbookFile(path), nullptr);
    ASSERT_EQ(world.alerts.size(), 1u);
    // rfind from position 0 can match only at the start, so this tests the beginning of the
    // message and leaves the detail after it open.
    EXPECT_EQ(world.alerts[0].rfind("File IO Error:|" + path + " is damaged: in the sheet \"Costs\": ", 0), 0u)
        << world.alerts[0];
    // The message is put together from an outer and an inner part; the word must not come from
    // both.
    EXPECT_EQ(occurrences(world.alerts[0], "damaged"), 1u) << world.alerts[0];
}

TEST_F(WorkbookFileRefusalTest, ADamagedCommandButtonRecordFailsTheLoadOnce) {
    auto book = makeSampleWorkbook(path);
    ASSERT_TRUE(book->save(false));
    std::vector<FileRecord> records = recordsOf(readWholeFile(path));
    const auto button = std::find_if(records.begin(), records.end(), [](const FileRecord& r) { return r.type == 5; });
    ASSERT_NE(button, records.end());
    // A whole typed stream, but a command word with no command name after it.
    TypedArchiver body;
    for (float v : {10.0f, 6.0f, 72.0f, 35.0f}) body.encodeFloat(v);
    // The stream ends after this word, so reading the name that should follow has to fail although
    // each value before it decodes.
    body.encodeUInt(0x01000037);
    button->body = body.takeData();
    writeWholeFile(path, fileOf(records));
    EXPECT_EQ(WorkbookMgr::openWorkbookFile(path), nullptr);
    ASSERT_EQ(world.alerts.size(), 1u);
    EXPECT_EQ(world.alerts[0].rfind("File IO Error:|" + path + " is damaged: command button record: ", 0), 0u)
        << world.alerts[0];
}

// A FIFO would block the open for ever; the child is stopped by an alarm
// if it does, and tells by its exit code whether the alert was the one
// expected.
TEST_F(WorkbookFileRefusalTest, APathThatIsNotARegularFileIsNotOpened) {
    const std::string fifo = folder.file("Pipe.vorn3");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string inner = folder.file("Folder.vorn3");
    std::filesystem::create_directory(inner);
    const std::pair<std::string, std::string> cases[] = {{fifo, "it is not a regular file"},
                                                         {inner, "it is a folder"}};
    for (const auto& [target, reason] : cases) {
        // The alerts are filled in the child process and never reach this one, so the child judges
        // them itself and reports through its exit code. _Exit ends it without running
        // destructors, which leaves the scratch folder to the parent.
        EXPECT_EXIT(
            {
                ::alarm(20);
                world.alerts.clear();
                const bool refused = WorkbookMgr::openWorkbookFile(target) == nullptr;
                const bool told = world.alerts == std::vector<std::string>{"Vorn|Cannot open " + target + ": " + reason};
                std::_Exit(refused && told ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << target;
    }
}

TEST_F(WorkbookFileRefusalTest, SavingOntoAFolderIsRefusedAndMovesNothing) {
    // The folder takes the very path the workbook will be saved to, and the file inside shows
    // whether its contents survive.
    std::filesystem::create_directory(path);
    writeWholeFile(path + "/inside.txt", bytesOfText("kept"));
    auto book = makeSampleWorkbook(path);
    // Both ways of saving must refuse before touching the disk, whether or not a backup is asked
    // for.
    for (const bool backup : {true, false}) {
        world.alerts.clear();
        EXPECT_FALSE(book->save(backup)) << backup;
        ASSERT_EQ(world.alerts.size(), 1u) << backup;
        EXPECT_EQ(world.alerts[0], "File IO Error:|cannot save to " + path + ": it is a folder") << backup;
        EXPECT_TRUE(std::filesystem::is_directory(path)) << backup;
        EXPECT_EQ(readWholeFile(path + "/inside.txt"), bytesOfText("kept")) << backup;
        // A single name means that neither a backup nor a half-written file was left beside the
        // folder.
        EXPECT_EQ(folder.names(), std::vector<std::string>{"Budget.vorn3"}) << backup;
    }
}

}  // namespace

}  // namespace vorn
