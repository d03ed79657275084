// The small workbook files in tests/fixtures/workbook_file: files of this
// program that must keep loading, and the seeds of the file reader's fuzz
// target. VORN_WRITE_FIXTURES=1 writes them again from the workbooks below.
#include "tests/workbook/WorkbookFileSupport.h"
#include "tests/workbook/WorkbookTestSupport.h"

#include "engine/Sheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vorn {

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(VORN_SOURCE_DIR) / "tests/fixtures/workbook_file";

struct Fixture {
    const char* name;
    int sheets;
};
constexpr Fixture kFixtureFiles[] = {{"new.vorn3", 1}, {"sample.vorn3", 3}, {"written.vorn3", 4}};

// The sample workbook with a sheet of cells in each of the forms a cell
// keeps, recorded under a path that stays the same wherever the test runs.
std::unique_ptr<WorkbookMgr> makeWrittenWorkbook() {
    auto book = makeSampleWorkbook("/nowhere/written.vorn3");
    book->addSheet();
    Sheet& sheet = *book->document().sheetAt(3);
    sheet.setName("Forms");
    const char* const entries[] = {"0",     "-0",    "1.5",   "1.50",       "0.1",    "-123456789012",
                                   "1e300", "5e-324", "Text", "Gr\xc3\xbc\xc3\x9f" "e", "", "  7",
                                   "=1/0",  "=\"a\"&\"b\"", "=A1+A3", "3/4/2027", "=A2:A3", "=NA()"};
    int row = 0;
    for (const char* entry : entries) sheet.setCellString(entry, makeAddress(row++, 0), 0, nullptr, nullptr, 0, 0);
    for (int r = 0; r < 40; ++r)
        for (int c = 1; c < 6; ++c) sheet.cells.setCellToNumber(makeAddress(r, c), r * 0.25 - c);
    sheet.cells.setCellToDisplayFormat(makeAddress(2, 1), 4);
    sheet.doRecalc();
    book->selectSheet(1);
    return book;
}

void writeFixtures() {
    std::filesystem::create_directories(kFixtures);
    auto fresh = WorkbookMgr::initNew("new");
    fresh->setPathName((kFixtures / "new.vorn3").string());
    ASSERT_TRUE(fresh->save(false));
    auto sample = makeSampleWorkbook((kFixtures / "sample.vorn3").string());
    ASSERT_TRUE(sample->save(false));
    const ByteBuffer written = makeWrittenWorkbook()->writeWorkbookToMemory();
    std::ofstream((kFixtures / "written.vorn3").string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(written.data()), static_cast<std::streamsize>(written.size()));
}

TEST(WorkbookFixturesTest, StoredWorkbooksKeepLoadingAndSaveBackTheSame) {
    PinnedWorkbookWorld world;
    if (const char* write = std::getenv("VORN_WRITE_FIXTURES"); write && std::string(write) == "1") writeFixtures();
    ScratchFolder folder;
    for (const Fixture& fixture : kFixtureFiles) {
        const std::string stored = (kFixtures / fixture.name).string();
        auto loaded = WorkbookMgr::openWorkbookFile(stored);
        ASSERT_NE(loaded, nullptr) << fixture.name << ": " << (world.alerts.empty() ? "" : world.alerts[0]);
        EXPECT_EQ(loaded->document().count(), fixture.sheets);
        // Saved elsewhere, the file differs from the stored one only in the
        // path it records; saved twice, not at all.
        loaded->setPathName(folder.file(fixture.name));
        ASSERT_TRUE(loaded->save(false));
        const ByteBuffer once = readWholeFile(folder.file(fixture.name));
        auto again = WorkbookMgr::openWorkbookFile(folder.file(fixture.name));
        ASSERT_NE(again, nullptr);
        ASSERT_TRUE(again->save(false));
        EXPECT_EQ(readWholeFile(folder.file(fixture.name)), once) << fixture.name;
    }
    EXPECT_TRUE(world.alerts.empty());
}

// Files saved by earlier versions are read by this one and the other way
// round: a workbook writes the very bytes it always wrote, check included.
TEST(WorkbookFixturesTest, AWorkbookIsWrittenAsTheStoredFileByteForByte) {
    PinnedWorkbookWorld world;
    auto book = makeWrittenWorkbook();
    const ByteBuffer written = book->writeWorkbookToMemory();
    EXPECT_EQ(written, readWholeFile((kFixtures / "written.vorn3").string()));
    // Loaded again, the workbook writes the same bytes too.
    auto loaded = WorkbookMgr::openWorkbookFile((kFixtures / "written.vorn3").string());
    ASSERT_NE(loaded, nullptr);
    loaded->setPathName("/nowhere/written.vorn3");
    EXPECT_EQ(loaded->writeWorkbookToMemory(), written);
    EXPECT_TRUE(world.alerts.empty());
}

}  // namespace

}  // namespace vorn
