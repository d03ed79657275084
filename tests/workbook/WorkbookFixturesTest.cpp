// The small workbook files in tests/fixtures/workbook_file: files of this
// program that must keep loading, and the seeds of the file reader's fuzz
// target. VORN_WRITE_FIXTURES=1 writes them again from the workbooks below.
#include "tests/workbook/WorkbookFileSupport.h"
#include "tests/workbook/WorkbookTestSupport.h"

#include "engine/Sheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace vorn {

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(VORN_SOURCE_DIR) / "tests/fixtures/workbook_file";

struct Fixture {
    const char* name;
    int sheets;
};
constexpr Fixture kFixtureFiles[] = {{"new.vorn3", 1}, {"sample.vorn3", 3}};

void writeFixtures() {
    std::filesystem::create_directories(kFixtures);
    auto fresh = WorkbookMgr::initNew("new");
    fresh->setPathName((kFixtures / "new.vorn3").string());
    ASSERT_TRUE(fresh->save(false));
    auto sample = makeSampleWorkbook((kFixtures / "sample.vorn3").string());
    ASSERT_TRUE(sample->save(false));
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

}  // namespace

}  // namespace vorn
