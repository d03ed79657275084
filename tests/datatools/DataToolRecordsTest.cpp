// The records of extracts and scenarios, alone and in the workbook file.
#include "tests/datatools/DataToolsFixture.h"
#include "tests/workbook/WorkbookFileSupport.h"

#include "datatools/AScenario.h"
#include "datatools/VExtract.h"
#include "datatools/WorkbookMgrDoesExtracts.h"
#include "datatools/WorkbookMgrWorkbookScenarios.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "workbook/WorkbookRecordTypes.h"

namespace vorn {

namespace {

// Checks the definitions of extracts and scenarios as text, as single records and as tables inside
// a saved workbook. The file tests save what fill() defines, take the file apart with recordsOf,
// and either compare bodies with a second save or swap one body and build a new file with fileOf.
// A damaged record has to throw when read alone, and has to make the whole workbook fail to open
// when it sits in a file.
class DataToolRecordsTest : public DataToolsFixture {
protected:
    // Declared before path, because members are initialised in declaration order and path calls
    // folder.file.
    ScratchFolder folder;
    std::string path = folder.file("Tools.vorn3");

    // An extract of every range form, and scenarios with a never-set and
    // an empty input 2, on a sheet "Data" beside "Sheet 1".
    void fill() {
        // addSheetNamed shows the first sheet again before it returns, so the puts without a sheet
        // below go to "Sheet 1" and only those given data go to "Data".
        Sheet& data = addSheetNamed("Data");
        put(data, "A1", "Name");
        put(data, "B1", "Dept");
        put(data, "A2", "Ann");
        put(data, "B2", "Ops");
        put(data, "A3", "Bob");
        put(data, "B3", "Sales");
        put("E1", "Dept");
        put("E2", "Sales");
        // Only the data range names its sheet; the criteria and the destination take the sheet
        // shown, so this extract carries two different sheet keys.
        addExtractNamed(*book, "byAddress", "\"Data\"!A1:B3", "E1:E2", "G1:H4", 1);
        // No label "people" is defined in the book; the text is kept as a label all the same. The
        // type 0 given here is reported as 1 after loading.
        addExtractNamed(*book, "byLabel", "people", "E1:E2", "", 0);
        AScenario s;
        // The sheet is set first because an address without a sheet name, such as D4:G10, belongs
        // to theSheet.
        s.theSheet = &sheet();
        s.setName("one");
        s.setInput1("\"Data\"!B2");
        s.setInput2("");
        s.setTable("D4:G10");
        addScenario(*book, s);
        // setInput2 is left out on purpose: a range never set has no label at all, while
        // setInput2("") above stores an empty one, and the records must keep the two apart.
        AScenario never;
        never.theSheet = &sheet();
        never.setName("never");
        never.setInput1("B1");
        never.setTable("table");
        addScenario(*book, never);
    }
    // Returns a copy of the first body of that type. A missing record marks the test as failed but
    // still returns an empty buffer, since a fatal assertion can't be used in a function that
    // returns a value.
    static ByteBuffer bodyOf(const std::vector<FileRecord>& records, BookRecord type) {
        for (const FileRecord& record : records)
            if (record.type == recordType(type)) return record.body;
        ADD_FAILURE() << "no record " << recordType(type);
        return {};
    }
};

TEST_F(DataToolRecordsTest, TextFormsNameTheSheetAndReadBackTheSame) {
    Sheet& data = addSheetNamed("Data");
    // Indexes start at 0, so 1 is the added sheet. It has to be current before the extract is
    // added, since the addresses below name no sheet.
    book->selectSheet(1);
    ASSERT_EQ(book->theSheet(), &data);
    addExtractNamed(*book, "x", "A1:C10", "A1", "nowhere", 1);
    VExtract& x = *findExtract(*book, "x");
    EXPECT_EQ(x.getData(), "\"Data\"!A1:C10");
    // A single cell is held as a range with equal corners and prints both, A1:A1. "nowhere" is no
    // address, so it stays a label and gets no sheet name in front.
    EXPECT_EQ(x.getCrit(), "\"Data\"!A1:A1");
    EXPECT_EQ(x.getDest(), "nowhere");
    // A copy, since setData overwrites x.data; printing and reading back must give the same
    // corners and the same key.
    const DefinedRange before = x.data;
    x.setData(x.getData());
    EXPECT_EQ(x.data.ul, before.ul);
    EXPECT_EQ(x.data.lr, before.lr);
    EXPECT_EQ(x.data.sh, data.sheetKey);
    // A key that names no sheet shows the address alone.
    x.data.sh = 0;
    EXPECT_EQ(x.getData(), "A1:C10");
    EXPECT_EQ(VExtract().getData(), "");

    AScenario s;
    s.theSheet = &data;
    s.setInput1("B2");
    s.setInput2("");
    s.setTable("D4:G10");
    // An input prints as one cell, without the second corner that the extract's criteria show.
    EXPECT_EQ(s.getInput1(), "\"Data\"!B2");
    EXPECT_EQ(s.getInput2(), "");
    EXPECT_EQ(s.getTable(), "\"Data\"!D4:G10");
    CellAddress ul, lr;
    // Starts at a value that isn't 0, so the 0 expected below must have been written by a call.
    std::uint16_t key = 7;
    // An empty label is still a label, and one that can't be found, so the lookup fails. A range
    // never set succeeds instead, with no corners and key 0.
    EXPECT_FALSE(s.getInput2(&data.cells, ul, lr, key));
    AScenario never;
    EXPECT_TRUE(never.getInput2(&data.cells, ul, lr, key));
    EXPECT_TRUE(ul.isNone());
    EXPECT_EQ(key, 0);

    // The 5 shows that a failed lookup leaves the caller's type alone.
    int type = 5;
    std::optional<std::string> d, c, t;
    EXPECT_FALSE(findExtractNamed(*book, "none", d, c, t, type));
    EXPECT_EQ(type, 5);
    // The name is already taken, so the table stays at one entry instead of growing to two.
    addExtractNamed(*book, "x", "A1:C10", "A1", "nowhere", 0);
    EXPECT_EQ(numberOfExtracts(*book), 1);
    ASSERT_TRUE(findExtractNamed(*book, "x", d, c, t, type));
    EXPECT_EQ(type, 1);
    EXPECT_EQ(d, "\"Data\"!A1:C10");
    // The first name finds the entry and the second replaces it: "x" is gone and "y" stands at
    // index 0.
    updateExtractNamed(*book, "x", "y", "A1:C10", "A1", "G1", 1);
    EXPECT_EQ(findExtract(*book, "x"), nullptr);
    ASSERT_NE(getExtractNumber(*book, 0), nullptr);
    EXPECT_EQ(*getExtractNumber(*book, 0), "y");
    deleteExtract(*book, "y");
    EXPECT_EQ(numberOfExtracts(*book), 0);
}

TEST_F(DataToolRecordsTest, RecordsRoundTripByteForByteWithTheirSheetKeys) {
    fill();
    for (const char* name : {"byAddress", "byLabel"}) {
        SCOPED_TRACE(name);
        const VExtract& x = *findExtract(*book, name);
        VExtract read;
        read.readExtractRecord(x.writeExtractRecord());
        // Comparing the rewritten bytes covers the whole record; the field checks after it catch a
        // field that writing and reading both leave out.
        EXPECT_EQ(read.writeExtractRecord(), x.writeExtractRecord());
        EXPECT_EQ(read.name, x.name);
        EXPECT_EQ(read.data.sh, x.data.sh);
        EXPECT_EQ(read.dest.label, x.dest.label);
        EXPECT_EQ(read.type, x.type);
    }
    // Guards the key comparison above, which would also hold if both keys were 0.
    EXPECT_NE(findExtract(*book, "byAddress")->data.sh, 0);
    for (const char* name : {"one", "never"}) {
        SCOPED_TRACE(name);
        const AScenario& s = *findScenario(*book, name);
        AScenario read;
        read.readScenarioRecord(s.writeScenarioRecord());
        EXPECT_EQ(read.writeScenarioRecord(), s.writeScenarioRecord());
        EXPECT_EQ(read.input1.sh, s.input1.sh);
        EXPECT_EQ(read.input2.label, s.input2.label);
        EXPECT_EQ(read.table.label, s.table.label);
    }
    // An empty label stays a label; a never-set range reads back as none.
    AScenario read;
    read.readScenarioRecord(findScenario(*book, "one")->writeScenarioRecord());
    EXPECT_EQ(read.input2.label, std::optional<std::string>(""));
    // The same object is read into again, so the empty label left by "one" has to be replaced by
    // no label.
    read.readScenarioRecord(findScenario(*book, "never")->writeScenarioRecord());
    EXPECT_EQ(read.input2.label, std::nullopt);
}

TEST_F(DataToolRecordsTest, AnExtractRecordEndingAfterItsTypeReadsSheetKeysAsNone) {
    TypedArchiver out;
    out.encodeString("old");
    // Three ranges, each from row 0, column 0 to row 3, column 1, which is A1:B4. The record then
    // stops after the type, where the sheet keys would follow.
    for (int i = 0; i < 3; ++i) {
        out.encodeDoubleBits(makeAddress(0, 0).bits);
        out.encodeDoubleBits(makeAddress(3, 1).bits);
    }
    out.encodeInt(0);
    VExtract x;
    x.readExtractRecord(out.takeData());
    EXPECT_EQ(x.name, "old");
    // The keys are unsigned, so their sum is 0 only if each of them is 0.
    EXPECT_EQ(x.data.sh + x.crit.sh + x.dest.sh, 0);
    // The stored type is 0, and runType turns it into 1.
    EXPECT_EQ(x.runType(), 1);
    EXPECT_EQ(x.dest.lr, makeAddress(3, 1));
    // Such an extract names no sheet and is refused when run.
    EXPECT_EQ(x.getDest(), "A1:B4");
}

TEST_F(DataToolRecordsTest, DamagedRecordsAreRefusedAndLeaveTheDefinitionAsItWas) {
    // Writes the valid start of an extract, a name and three ranges A1:C3, and lets finish add the
    // end, so that these cases differ only in what follows the ranges.
    const auto extractRecord = [](auto&& finish) {
        TypedArchiver out;
        out.encodeString("x");
        for (int i = 0; i < 3; ++i) {
            out.encodeDoubleBits(makeAddress(0, 0).bits);
            out.encodeDoubleBits(makeAddress(2, 2).bits);
        }
        finish(out);
        return out.takeData();
    };
    const std::vector<std::pair<const char*, ByteBuffer>> cases = {
        {"no type", extractRecord([](TypedArchiver&) {})},
        {"a type of the wrong letter", extractRecord([](TypedArchiver& out) { out.encodeDouble(1); })},
        {"only some sheet keys", extractRecord([](TypedArchiver& out) {
             // One key where three belong. The keys come all together or, as in the test above,
             // not at all.
             out.encodeInt(1);
             out.encodeUShort(3);
         })},
        {"fields past the sheet keys", extractRecord([](TypedArchiver& out) {
             out.encodeInt(1);
             for (int i = 0; i < 4; ++i) out.encodeUShort(3);
         })},
        {"a label of no encoding that has bytes", [] {
             TypedArchiver out;
             out.encodeString("x");
             // Two corners of -1.0 announce a label instead of an address. The encoding 0 stands
             // for no label, so the two bytes after it contradict it.
             out.encodeDouble(-1.0);
             out.encodeDouble(-1.0);
             out.encodeUInt(0);
             const std::uint8_t bytes[] = {'a', 'b'};
             out.encodeData(bytes, 2);
             return out.takeData();
         }()},
        {"corners out of order", [] {
             TypedArchiver out;
             out.encodeString("x");
             // The first corner is F6 and the second A1, so the upper left lies below and to the
             // right of the lower right.
             out.encodeDoubleBits(makeAddress(5, 5).bits);
             out.encodeDoubleBits(makeAddress(0, 0).bits);
             return out.takeData();
         }()},
        {"not a typed stream", ByteBuffer{0x01, 0x02, 0x03}},
    };
    for (const auto& [what, record] : cases) {
        SCOPED_TRACE(what);
        VExtract x;
        // All streams but the last begin with a readable name "x". The name staying "kept" shows
        // that the reader stores nothing until the rest has been accepted.
        x.setName("kept");
        EXPECT_THROW(x.readExtractRecord(record), ArchiveError);
        EXPECT_EQ(x.name, "kept");
        AScenario s;
        s.setName("kept");
        EXPECT_THROW(s.readScenarioRecord(record), ArchiveError);
        EXPECT_EQ(s.name, "kept");
    }
}

TEST_F(DataToolRecordsTest, TheTablesAreSavedAndOpenedWithTheWorkbookAndRunAfterwards) {
    fill();
    ASSERT_TRUE(book->saveAs(path, false));
    const std::vector<FileRecord> saved = recordsOf(readWholeFile(path));
    auto opened = WorkbookMgr::openWorkbookFile(path);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(world.alerts.empty());
    EXPECT_EQ(numberOfExtracts(*opened), 2);
    EXPECT_EQ(numScenarios(*opened), 2);
    std::optional<std::string> d, c, t;
    int type = 0;
    ASSERT_TRUE(findExtractNamed(*opened, "byAddress", d, c, t, type));
    EXPECT_EQ(d, "\"Data\"!A1:B3");
    // The destination was entered without a sheet, and comes back with the sheet that was shown at
    // that time.
    EXPECT_EQ(t, "\"Sheet 1\"!G1:H4");
    ASSERT_TRUE(findExtractNamed(*opened, "byLabel", d, c, t, type));
    EXPECT_EQ(d, "people");
    EXPECT_EQ(t, "");
    EXPECT_EQ(type, 1);
    EXPECT_EQ(findScenario(*opened, "one")->getInput1(), "\"Data\"!B2");
    const std::string again = folder.file("Again.vorn3");
    ASSERT_TRUE(opened->saveAs(again, false));
    const std::vector<FileRecord> resaved = recordsOf(readWholeFile(again));
    // Equal bodies after opening and saving again show that loading neither lost nor changed
    // anything in the two tables.
    EXPECT_EQ(bodyOf(resaved, BookRecord::Extracts), bodyOf(saved, BookRecord::Extracts));
    EXPECT_EQ(bodyOf(resaved, BookRecord::Scenarios), bodyOf(saved, BookRecord::Scenarios));

    // The address-form extract still knows its sheets and runs.
    doExtract(*opened, "byAddress");
    // Of the records on "Data" only Bob's has the Dept "Sales" that E2 asks for, so his name lands
    // in G1 of "Sheet 1".
    Sheet& shown = *opened->theSheet();
    EXPECT_EQ(shown.name ? *shown.name : "", "Sheet 1");
    // The local variable shown hides the fixture's function of that name, hence the qualified
    // call.
    EXPECT_EQ(DataToolsFixture::shown(shown, "G1"), "Bob");
    EXPECT_TRUE(alerts.alerts.empty());
}

TEST_F(DataToolRecordsTest, ADamagedTableFailsTheLoadWithOneAlert) {
    fill();
    ASSERT_TRUE(book->saveAs(path, false));
    const std::vector<FileRecord> records = recordsOf(readWholeFile(path));
    // Works on a copy of the records, so each case starts from the same good file and differs from
    // it in one body.
    const auto damage = [&](BookRecord type, auto&& change) {
        std::vector<FileRecord> doctored = records;
        for (FileRecord& record : doctored)
            if (record.type == recordType(type)) record.body = change(record.body);
        return fileOf(doctored);
    };
    // A table body is a count followed by tagged entries; the extract cases use kind 0x0E, the
    // scenario's own is 0x0D.
    const auto entry = [](std::uint32_t kind, const ByteBuffer& body, std::uint32_t count) {
        TypedArchiver out;
        out.encodeUInt(count);
        out.encodeTaggedPart(kind, body);
        return out.takeData();
    };
    const ByteBuffer shortEntry = [] {
        TypedArchiver out;
        out.encodeString("x");
        return out.takeData();
    }();
    const std::vector<std::pair<const char*, ByteBuffer>> cases = {
        {"an extract count past the bytes", damage(BookRecord::Extracts, [](const ByteBuffer&) {
             TypedArchiver out;
             // Promises 1000 entries and ends there, so the count can't be believed without
             // looking at the bytes left.
             out.encodeUInt(1000);
             return out.takeData();
         })},
        {"a scenario entry with the extract tag",
         damage(BookRecord::Scenarios, [&](const ByteBuffer&) { return entry(0x0E, shortEntry, 1); })},
        {"an extract entry that ends after its name",
         damage(BookRecord::Extracts, [&](const ByteBuffer&) { return entry(0x0E, shortEntry, 1); })},
        {"a scenario entry that ends after its name",
         damage(BookRecord::Scenarios, [&](const ByteBuffer&) { return entry(0x0D, shortEntry, 1); })},
    };
    for (const auto& [what, file] : cases) {
        SCOPED_TRACE(what);
        // Cleared for each case, so that the count below means one alert per failed load.
        world.alerts.clear();
        const std::string bad = folder.file("Bad.vorn3");
        writeWholeFile(bad, file);
        EXPECT_EQ(WorkbookMgr::openWorkbookFile(bad), nullptr);
        EXPECT_EQ(world.alerts.size(), 1u);
    }
}

TEST_F(DataToolRecordsTest, RangesGrowAndMoveOnlyWhereTheyMatch) {
    VExtract x;
    x.theSheet = &sheet();
    x.setData("A1:C5");
    x.setCrit("A1:C5");
    x.setDest("E1:G5");
    // The criteria have the same corners as the data but now another sheet's key, so growing has
    // to compare the key too.
    x.crit.sh = 99;
    // Both corners and the key match the data only, whose last row goes from 5 to 6.
    x.growRange(at("A1"), at("C5"), sheet().sheetKey);
    EXPECT_EQ(x.data.lr, at("C6"));
    EXPECT_EQ(x.crit.lr, at("C5"));  // another sheet
    EXPECT_EQ(x.dest.lr, at("G5"));  // other corners
    // Moves ranges inside E1:Z100 by 2 rows and 1 column: E1:G5 becomes F3:H7. The data starts in
    // column A, outside that block, and stays.
    x.offsetInRangeBy(at("E1"), at("Z100"), sheet().sheetKey, 2, 1);
    EXPECT_EQ(x.getDest(), "\"Sheet 1\"!F3:H7");
    EXPECT_EQ(x.data.ul, at("A1"));

    AScenario s;
    s.theSheet = &sheet();
    s.setInput1("B1");
    s.setTable("D1:F4");
    s.setInput2("label");
    // A1:A4 shares rows 1 to 4 with the table D1:F4 but no column, and the table still gains row
    // 5. Input 1 covers only row 1 and stays.
    s.growRange(at("A1"), at("A4"));
    EXPECT_EQ(s.getTable(), "\"Sheet 1\"!D1:F5");
    EXPECT_EQ(s.getInput1(), "\"Sheet 1\"!B1");
    // No rows and 2 columns: B1 becomes D1. The label in input 2 has no corners to move.
    s.offsetInRangeBy(at("A1"), at("B1"), sheet().sheetKey, 0, 2);
    EXPECT_EQ(s.getInput1(), "\"Sheet 1\"!D1");
    EXPECT_EQ(s.getInput2(), "label");
}

}  // namespace

}  // namespace vorn
