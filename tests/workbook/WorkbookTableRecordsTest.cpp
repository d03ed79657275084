// The workbook's tables of report formats, extracts, scenarios and queries:
// framed and checked here, their entries kept as bytes or handed to the
// owner that registered for them.
#include "tests/workbook/WorkbookFileSupport.h"
#include "tests/workbook/WorkbookTestSupport.h"

#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"
#include "workbook/RecordOwners.h"
#include "workbook/WorkbookRecordTypes.h"

#include <gtest/gtest.h>

#include <functional>

namespace vorn {

namespace {

// The body of one entry: the name, then its length in bytes, so "Big" is encoded as the string
// followed by 3. The owner test decodes only the string and ignores the number.
ByteBuffer entry(const std::string& name) {
    TypedArchiver out;
    out.encodeString(name);
    out.encodeInt(static_cast<std::int32_t>(name.size()));
    return out.takeData();
}

// The count is written as given and not taken from names, so a test can state 3 and supply two
// parts. Each part carries kind as its tag, which lets a test also file entries under the wrong
// table.
ByteBuffer table(std::uint32_t count, std::uint32_t kind, const std::vector<std::string>& names) {
    TypedArchiver out;
    out.encodeUInt(count);
    for (const std::string& name : names) out.encodeTaggedPart(kind, entry(name));
    return out.takeData();
}

// Report formats open with two signed numbers, the room and then the count, where the other tables
// have one unsigned count. Being signed, they can hold the -5 and -1 that the damaged cases need.
ByteBuffer reportTable(std::int32_t room, std::int32_t count, const std::vector<std::string>& names) {
    TypedArchiver out;
    out.encodeInt(room);
    out.encodeInt(count);
    for (const std::string& name : names) out.encodeTaggedPart(0x10, entry(name));
    return out.takeData();
}

// Registered for the test's lifetime only.
class OwnerFor {
public:
    OwnerFor(BookRecord type, TableEntryOwner owner) : type_(recordType(type)) {
        registerTableEntryOwner(type_, std::move(owner));
    }
    // An empty owner replaces the registered one. The test's lambdas refer to its local variables,
    // so they must not stay registered once those are gone.
    ~OwnerFor() { registerTableEntryOwner(type_, {}); }

private:
    std::uint32_t type_;
};

class WorkbookTableRecordsTest : public ::testing::Test {
protected:
    // Members are built in this order: the clock is pinned and the alerts are caught before SetUp
    // makes a workbook, and folder must exist before path asks it for a name.
    PinnedWorkbookWorld world;
    ScratchFolder folder;
    std::string path = folder.file("Tables.vorn3");
    std::vector<FileRecord> records;

    // Saves a sample workbook and splits the file into records, so that a test can swap one body
    // and leave the rest of the file valid.
    void SetUp() override {
        auto book = makeSampleWorkbook(path);
        ASSERT_TRUE(book->save(false));
        records = recordsOf(readWholeFile(path));
    }
    // Gives a reference into records, so assigning to the result edits what loadAndSave will
    // write. A missing record throws, because there would be nothing to refer to.
    ByteBuffer& bodyOf(BookRecord type) {
        for (FileRecord& record : records)
            if (record.type == recordType(type)) return record.body;
        throw std::runtime_error("no such record");
    }
    // The file with the records as edited, loaded and saved again: the
    // bodies of the saved file.
    std::vector<FileRecord> loadAndSave() {
        writeWholeFile(path, fileOf(records));
        auto loaded = WorkbookMgr::openWorkbookFile(path);
        // A refused file gives an empty list, which the callers assert against before they compare
        // bodies.
        if (!loaded) return {};
        EXPECT_TRUE(loaded->save(false));
        return recordsOf(readWholeFile(path));
    }
    // A missing record gives an empty body here instead of throwing, so a table lost on saving
    // shows up as a failed comparison with the expected bytes.
    static ByteBuffer bodyIn(const std::vector<FileRecord>& in, BookRecord type) {
        for (const FileRecord& record : in)
            if (record.type == recordType(type)) return record.body;
        return {};
    }
};

TEST_F(WorkbookTableRecordsTest, TablesWithoutOwnersSurviveLoadAndSaveByteForByte) {
    bodyOf(BookRecord::Extracts) = table(2, 0x0E, {"Big", "Small"});
    bodyOf(BookRecord::Scenarios) = table(1, 0x0D, {"Worst case"});
    // "Customers" is there twice on purpose: a duplicate name must be kept, not merged.
    bodyOf(BookRecord::Queries) = table(3, 0x0F, {"Customers", "Orders", "Customers"});
    bodyOf(BookRecord::ReportFormats) = reportTable(16, 2, {"Monthly", "Yearly"});
    const std::vector<FileRecord> before = records;
    const std::vector<FileRecord> saved = loadAndSave();
    ASSERT_FALSE(saved.empty()) << world.alerts.front();
    for (BookRecord type : {BookRecord::Extracts, BookRecord::Scenarios, BookRecord::Queries,
                            BookRecord::ReportFormats})
        EXPECT_EQ(bodyIn(saved, type), bodyIn(before, type)) << recordType(type);
}

// Three entries against a stated room of 1 are not damage: the file loads, and the room is saved
// as 3 to match the count.
TEST_F(WorkbookTableRecordsTest, MoreReportFormatsThanRoomGrowTheRoom) {
    bodyOf(BookRecord::ReportFormats) = reportTable(1, 3, {"A", "B", "C"});
    const std::vector<FileRecord> saved = loadAndSave();
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(bodyIn(saved, BookRecord::ReportFormats), reportTable(3, 3, {"A", "B", "C"}));
}

TEST_F(WorkbookTableRecordsTest, AnOwnerReadsAndWritesTheEntries) {
    std::vector<std::string> read;
    OwnerFor owner(BookRecord::Scenarios,
                   {[&read](WorkbookDocument&, const ByteBuffer& body) {
                        TypedUnarchiver in(body);
                        read.push_back(in.decodeString());
                    },
                    [&read](const WorkbookDocument&) {
                        std::vector<ByteBuffer> out;
                        // Handing the entries back in reverse makes the owner's output differ from
                        // the bytes that were read, so a table merely kept as bytes would fail the
                        // check below.
                        for (auto it = read.rbegin(); it != read.rend(); ++it) out.push_back(entry(*it));
                        return out;
                    }});
    bodyOf(BookRecord::Scenarios) = table(2, 0x0D, {"Best", "Worst"});
    bodyOf(BookRecord::Queries) = table(1, 0x0F, {"Kept"});
    const std::vector<FileRecord> saved = loadAndSave();
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(read, (std::vector<std::string>{"Best", "Worst"}));
    // The owner's order is what is written; the table without an owner
    // stays as it was.
    EXPECT_EQ(bodyIn(saved, BookRecord::Scenarios), table(2, 0x0D, {"Worst", "Best"}));
    EXPECT_EQ(bodyIn(saved, BookRecord::Queries), table(1, 0x0F, {"Kept"}));
}

TEST_F(WorkbookTableRecordsTest, DamagedTablesRefuseTheFile) {
    struct Case {
        const char* what;
        BookRecord type;
        std::function<ByteBuffer()> body;
    };
    const Case cases[] = {
        {"a count above the entries", BookRecord::Extracts, [] { return table(3, 0x0E, {"A", "B"}); }},
        {"entries beyond the count", BookRecord::Scenarios, [] { return table(1, 0x0D, {"A", "B"}); }},
        {"a part of another kind", BookRecord::Queries, [] { return table(1, 0x0E, {"A"}); }},
        {"a count of 2^32-1", BookRecord::Queries, [] { return table(0xFFFFFFFF, 0x0F, {"A"}); }},
        {"a negative report count", BookRecord::ReportFormats, [] { return reportTable(16, -1, {}); }},
        {"a negative report room", BookRecord::ReportFormats, [] { return reportTable(-5, 0, {}); }},
        {"report entries beyond the count", BookRecord::ReportFormats, [] { return reportTable(16, 0, {"A"}); }},
    };
    // Each case starts again from this copy, so only one table is damaged at a time and a refusal
    // can be put down to it.
    const std::vector<FileRecord> sound = records;
    for (const Case& c : cases) {
        records = sound;
        bodyOf(c.type) = c.body();
        world.alerts.clear();
        writeWholeFile(path, fileOf(records));
        EXPECT_EQ(WorkbookMgr::openWorkbookFile(path), nullptr) << c.what;
        // This has to be an ASSERT, since the next line indexes the first alert.
        ASSERT_EQ(world.alerts.size(), 1u) << c.what;
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the wording of the detail open.
        EXPECT_EQ(world.alerts[0].rfind("File IO Error:|" + path + " is damaged: ", 0), 0u) << world.alerts[0];
    }
}

}  // namespace

}  // namespace vorn
