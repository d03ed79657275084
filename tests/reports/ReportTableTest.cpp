// The workbook's table of report formats: order, room, replacing, copies,
// and the table in the workbook file.
#include "tests/workbook/WorkbookFileSupport.h"
#include "tests/workbook/WorkbookTestSupport.h"

#include "platform/foundation/TypedArchiver.h"
#include "reports/ReportFormat.h"
#include "reports/WorkbookMgrDoesPrint.h"
#include "tests/common/LayerGuard.h"
#include "workbook/RecordOwners.h"
#include "workbook/WorkbookDocument.h"
#include "workbook/WorkbookRecordTypes.h"

#include <gtest/gtest.h>

namespace vorn {

namespace {

// Lists the names by index, in the order the table keeps them.
std::vector<std::string> names(const WorkbookDocument& book) {
    std::vector<std::string> out;
    for (int i = 0; i < numReports(book); ++i) out.push_back(getReportNumber(book, i));
    return out;
}

class ReportTableTest : public ::testing::Test {
protected:
    PinnedWorkbookWorld world;
    std::unique_ptr<WorkbookMgr> mgr = WorkbookMgr::initNew("Book");
    // Refers into the workbook's document, so mgr has to be declared before it.
    WorkbookDocument& book = mgr->document();

    // addReport takes the contents out of the report it is given and leaves it like a new one, so
    // a caller cannot go on using its old values.
    void add(const std::string& name, const std::string& range = "A1:B2") {
        ReportFormat rf;
        rf.setName(name);
        rf.setRange(0, range);
        addReport(*mgr, rf);
        EXPECT_TRUE(rf.getName().empty());  // handed over, set up again
    }
};

}  // namespace

TEST_F(ReportTableTest, NamesSortUpperCaseFirstAndAddingANameAgainReplacesIt) {
    add("b");
    add("A");
    add("a");
    // Added as b, A, a. The order is by character code, where every capital comes before the small
    // letters.
    EXPECT_EQ(names(book), (std::vector<std::string>{"A", "a", "b"}));
    // The name is the key, so the second "a" takes the place of the first and the count stays at
    // three.
    add("a", "C3");
    EXPECT_EQ(numReports(book), 3);
    EXPECT_EQ(findReport(book, "a")->getRange(0), "C3");
    deleteReport(*mgr, "a");
    EXPECT_EQ(names(book), (std::vector<std::string>{"A", "b"}));
    EXPECT_EQ(findReport(book, "a"), nullptr);
}

TEST_F(ReportTableTest, TheSeventeenthReportGrowsTheRoomTo32) {
    // Sixteen reports fill the room exactly; only the next one makes it grow.
    for (int i = 0; i < 16; ++i) add("R" + std::to_string(100 + i));
    EXPECT_EQ(reportRoom(book), 16);
    add("R200");
    EXPECT_EQ(reportRoom(book), 32);
}

TEST_F(ReportTableTest, DuplicatingFindsANewNameAndCopiesTheRanges) {
    add("Q1", "\"Sheet 1\"::A1:D20");
    add("CopyOfQ1");
    // "CopyOfQ1" is already taken, so the prefix is put on once more until the name is free.
    EXPECT_EQ(duplicateReport(*mgr, "Q1"), "CopyOfCopyOfQ1");
    ReportFormat* copy = findReport(book, "CopyOfCopyOfQ1");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getRange(0), "\"Sheet 1\"::A1:D20");
    copy->setRange(0, "B2");
    EXPECT_EQ(findReport(book, "Q1")->getRange(0), "\"Sheet 1\"::A1:D20");
    // With nothing to copy the result is an empty name and no report is added: the count of three
    // is Q1, the earlier CopyOfQ1 and the one copy.
    EXPECT_EQ(duplicateReport(*mgr, "missing"), "");
    EXPECT_EQ(numReports(book), 3);
}

TEST_F(ReportTableTest, UpdatingUnderANewNameResortsAndAddsWhenTheOldIsGone) {
    add("a");
    add("m");
    ReportFormat rf;
    rf.setName("z");
    // "a" is removed, and the report goes in under its new name at its sorted place, behind "m".
    updateReport(*mgr, "a", rf);
    EXPECT_EQ(names(book), (std::vector<std::string>{"m", "z"}));
    // The name is set anew before the report is used a second time.
    rf.setName("c");
    updateReport(*mgr, "gone", rf);
    EXPECT_EQ(names(book), (std::vector<std::string>{"c", "m", "z"}));
}

class ReportFileTest : public ::testing::Test {
    // Declared first, so the reports layer is installed before the world and folder are built and
    // is removed after they are gone.
    LayerGuard<installReports, uninstallReports> reports_;

protected:

    PinnedWorkbookWorld world;
    ScratchFolder folder;
    std::string path = folder.file("Reports.vorn3");

    // Gives the body of the first record of the type, or an empty buffer when the file has none.
    static ByteBuffer bodyIn(const std::vector<FileRecord>& in, BookRecord type) {
        for (const FileRecord& record : in)
            if (record.type == recordType(type)) return record.body;
        return {};
    }
};

TEST_F(ReportFileTest, ReportsRoundTripThroughTheWorkbookFileByteForByte) {
    auto mgr = makeSampleWorkbook(path);
    // Added out of order so that the loaded list also proves the sorting.
    for (const char* name : {"b", "A", "a"}) {
        ReportFormat rf;
        rf.setName(name);
        rf.setRange(0, "\"Costs\"::A1:C9 t=A1");
        ReportTag tag;
        tag.type = kTagText;
        tag.text = "&f";
        rf.addTag(tag);
        addReport(*mgr, rf);
    }
    ASSERT_TRUE(mgr->save(false));
    const ByteBuffer saved = bodyIn(recordsOf(readWholeFile(path)), BookRecord::ReportFormats);
    auto loaded = WorkbookMgr::openWorkbookFile(path);
    // On failure the first alert tells why the file did not open.
    ASSERT_TRUE(loaded) << (world.alerts.empty() ? "" : world.alerts.front());
    EXPECT_EQ(names(loaded->document()), (std::vector<std::string>{"A", "a", "b"}));
    EXPECT_EQ(findReport(loaded->document(), "a")->tagAtIndex(0).text, "&f");
    // Saves the loaded workbook over the same file. Equal bytes mean that loading neither lost nor
    // reordered anything in the reports' record.
    ASSERT_TRUE(loaded->save(false));
    EXPECT_EQ(bodyIn(recordsOf(readWholeFile(path)), BookRecord::ReportFormats), saved);
}

TEST_F(ReportFileTest, ADamagedReportFailsTheLoadWithOneAlert) {
    auto mgr = makeSampleWorkbook(path);
    ASSERT_TRUE(mgr->save(false));
    std::vector<FileRecord> records = recordsOf(readWholeFile(path));
    for (FileRecord& record : records)
        if (record.type == recordType(BookRecord::ReportFormats)) {
            // The entry ends after its count, so reading the first of the seven ranges runs out of
            // bytes.
            TypedArchiver entry;
            entry.encodeString("Bad");
            entry.encodeInt(7);  // seven ranges, none there
            TypedArchiver table;
            table.encodeInt(16);
            table.encodeInt(1);
            table.encodeTaggedPart(0x10, entry.takeData());
            record.body = table.takeData();
        }
    // The file is put together again around the changed body, so the other records are the ones
    // that were saved.
    writeWholeFile(path, fileOf(records));
    EXPECT_FALSE(WorkbookMgr::openWorkbookFile(path));
    // The alerts go to the test world, which lets them be counted: one bad report must not raise a
    // second message further up.
    EXPECT_EQ(world.alerts.size(), 1u);
}

}  // namespace vorn
