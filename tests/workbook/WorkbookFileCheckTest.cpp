// The check record a saved workbook ends with: what it holds, the question
// a file that no longer matches it asks, and files without one.
#include "tests/workbook/WorkbookFileSupport.h"
#include "tests/workbook/WorkbookTestSupport.h"

#include "document/Crc32.h"
#include "engine/Sheet.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace vorn {

namespace {

// Bit by bit, to check the table-driven one against.
std::uint32_t plainCrc32(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

struct Asked {
    std::string message;
    std::string buttons;
};

class WorkbookFileCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Remembers the buttons too, which the shared world does not.
        setWorkbookAlertHandler([this](const std::string& title, const std::string& message,
                                       const std::string& defaultButton, const std::string& alternateButton,
                                       const std::string&) {
            asked.push_back({title + "|" + message, defaultButton + "|" + alternateButton});
            return answer;
        });
    }

    PinnedWorkbookWorld world;
    ScratchFolder folder;
    std::string path = folder.file("Budget.vorn3");
    std::vector<Asked> asked;
    int answer = kWorkbookAlertDefault;

    ByteBuffer savedSample() {
        auto book = makeSampleWorkbook(path);
        EXPECT_TRUE(book->save(false));
        return readWholeFile(path);
    }
};

TEST_F(WorkbookFileCheckTest, ASavedFileEndsWithTheCheckOfEverythingBeforeIt) {
    const ByteBuffer file = savedSample();
    ASSERT_GT(file.size(), 14u);
    const std::size_t at = file.size() - 14;
    std::uint32_t type = 0;
    std::uint32_t length = 0;
    std::memcpy(&type, file.data() + at, 4);
    std::memcpy(&length, file.data() + at + 4, 4);
    EXPECT_EQ(type, kCheckRecord);
    EXPECT_EQ(length, 6u);
    TypedUnarchiver body(file.data() + at + 8, 6);
    EXPECT_EQ(body.decodeUInt(), plainCrc32(file.data(), at));
    EXPECT_TRUE(body.atEnd());
    // The records before it are those of a file without a check.
    const std::vector<FileRecord> records = recordsOf(file);
    EXPECT_EQ(records[records.size() - 2].type, 32u);
    EXPECT_EQ(withoutCheckRecord(file), ByteBuffer(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(at)));

    const std::uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(plainCrc32(digits, sizeof digits), 0xCBF43926u);  // the published check value
}

// The check is made by folding long runs and by tables for the rest, and
// put together from pieces: each way must give the bit-by-bit value.
TEST(WorkbookFileCheck, TheCheckIsTheSameWhateverTheLengthsAndPieces) {
    ByteBuffer bytes(5000);
    std::uint32_t seed = 12345;
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
    for (std::size_t size = 0; size < 600; ++size)
        for (std::size_t offset : {0, 3}) {
            Crc32 whole;
            whole.add(bytes.data() + offset, size);
            ASSERT_EQ(whole.value(), plainCrc32(bytes.data() + offset, size)) << size << " at " << offset;
        }
    for (std::size_t cut : {0, 1, 63, 64, 65, 1000, 4999, 5000}) {
        Crc32 first;
        Crc32 second;
        Crc32 both;
        first.add(bytes.data(), cut);
        second.add(bytes.data() + cut, bytes.size() - cut);
        both.add(bytes.data(), cut);
        both.add(bytes.data() + cut, bytes.size() - cut);
        const std::uint32_t expected = plainCrc32(bytes.data(), bytes.size());
        EXPECT_EQ(both.value(), expected) << cut;
        EXPECT_EQ(Crc32::combine(first.value(), second.value(), bytes.size() - cut), expected) << cut;
    }
}

TEST_F(WorkbookFileCheckTest, AFlippedBitInANumberAsksBeforeTheFileOpens) {
    ByteBuffer file = savedSample();
    // The number 32.5 of the first sheet, as a "d" value: its lowest
    // mantissa bit changes it to another number, which loads as well.
    double value = 32.5;
    std::uint8_t stored[9] = {'d'};
    std::memcpy(stored + 1, &value, 8);
    auto found = std::search(file.begin(), file.end(), std::begin(stored), std::end(stored));
    ASSERT_NE(found, file.end());
    found[1] ^= 0x01;
    writeWholeFile(path, file);

    // Cancel is the default button: Return keeps the file closed, and so
    // does an alert that could not be shown.
    for (const int cancelled : {kWorkbookAlertDefault, kWorkbookAlertNone}) {
        asked.clear();
        answer = cancelled;
        EXPECT_EQ(WorkbookMgr::openWorkbookFile(path), nullptr);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].message, "Vorn|" + path + " is damaged: its check does not match");
        EXPECT_EQ(asked[0].buttons, "Cancel|Open Anyway");
    }

    asked.clear();
    answer = kWorkbookAlertAlternate;  // Open Anyway
    auto opened = WorkbookMgr::openWorkbookFile(path);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(asked.size(), 1u);
    const double loaded = opened->document().sheetAt(0)->cells.getCellNumber(makeAddress(1, 0));
    EXPECT_NE(loaded, 32.5);
    EXPECT_NEAR(loaded, 32.5, 1e-12);
}

TEST_F(WorkbookFileCheckTest, FilesWithoutACheckOrWithAWholeOneOpenWithoutAsking) {
    const ByteBuffer file = savedSample();
    const ByteBuffer cases[] = {file, withoutCheckRecord(file)};
    for (const ByteBuffer& bytes : cases) {
        writeWholeFile(path, bytes);
        EXPECT_NE(WorkbookMgr::openWorkbookFile(path), nullptr);
    }
    EXPECT_TRUE(asked.empty());
}

}  // namespace

}  // namespace vorn
