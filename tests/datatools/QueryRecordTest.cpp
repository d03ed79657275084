// The query record and the workbook's query table in the workbook file.
#include "tests/datatools/QueryTestSupport.h"
#include "tests/workbook/WorkbookFileSupport.h"

#include "datatools/WorkbookQuerys.h"
#include "engine/Sheet.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "workbook/WorkbookRecordTypes.h"

namespace vorn {

namespace {

class QueryRecordTest : public QueryTest {
protected:
    // Returns a query that is not yet in the workbook's table. theSheet is set before setRange
    // because a range such as B2:A1 names no sheet of its own and takes the fixture's.
    AQuery made(const std::string& name, const std::string& range) {
        AQuery q;
        q.init();
        q.theSheet = &sheet();
        q.setName(name);
        q.setRange(range);
        return q;
    }
};

// Builds the bytes of an old record by hand: the version, eleven integers, then seven strings. The
// order is the format, so nothing here may be rearranged. The integers hold the type first and the
// two rows third and fourth; there is no column or sheet among them, which is what the version 1
// test relies on.
ByteBuffer versionOneRecord(std::uint32_t ulRow, std::uint32_t lrRow, const std::string& range) {
    TypedArchiver out;
    out.encodeInt(1);
    for (std::int32_t v : {2, 0, static_cast<std::int32_t>(ulRow), static_cast<std::int32_t>(lrRow), 1, 0, 0, 0, 0,
                           -1, 0})
        out.encodeInt(v);
    for (const char* s : {range.c_str(), "Out", "Old", "/m/Shop.eomodeld", "", "", "SELECT 1"}) out.encodeString(s);
    return out.takeData();
}

// Corners may be given in either order: B2:A1 is stored as upper left (0, 0) and lower right (1,
// 1), row before column and counted from zero, and prints as A1:B2 with the sheet's name in front.
TEST_F(QueryRecordTest, ANewQueryAndItsRange) {
    AQuery q = made("Q", "B2:A1");
    EXPECT_EQ(q.type, 1);
    EXPECT_EQ(q.style, -1);
    EXPECT_EQ(q.sh, sheet().sheetKey);
    EXPECT_EQ(q.ul, makeAddress(0, 0));
    EXPECT_EQ(q.lr, makeAddress(1, 1));
    EXPECT_EQ(q.getRange(), "\"Sheet 1\"!A1:B2");
    // Text that is no cell range is kept as a label name, and the corners of the earlier range
    // must go with it.
    q.setRange("Totals");
    EXPECT_TRUE(q.ul.isNone());
    EXPECT_TRUE(q.lr.isNone());
    EXPECT_EQ(q.getRange(), "Totals");
}

TEST_F(QueryRecordTest, AnExplicitDestinationKeepsItsColumnsAndSheet) {
    book->addSheet();
    AQuery q = made("Q", "C3:E9");
    q.type = 2;
    q.setSQL("SELECT 'it''s'");
    q.setLabel("Out");
    q.includeColumns = 1;
    AQuery back;
    back.init();
    back.readQueryRecord(q.writeQueryRecord());
    EXPECT_EQ(back.ul, q.ul);
    EXPECT_EQ(back.lr, q.lr);
    EXPECT_EQ(back.sh, q.sh);
    // Zero is the key of no sheet, so the equality above would also hold if both sides had lost
    // theirs.
    EXPECT_NE(back.sh, 0);
    EXPECT_EQ(back.sql, q.sql);
    EXPECT_EQ(back.label, "Out");
    EXPECT_EQ(back.includeColumns, 1);
    // Comparing the bytes of a second write also covers the fields that no expectation above
    // names.
    EXPECT_EQ(back.writeQueryRecord(), q.writeQueryRecord());
}

TEST_F(QueryRecordTest, AVersionOneRecordIsReadAsItWasWritten) {
    AQuery q;
    q.init();
    q.readQueryRecord(versionOneRecord(2, 8, ""));
    // Rows only: the columns are those of no cell, and no sheet.
    EXPECT_EQ(q.ul.rowWord(), 2u);
    EXPECT_EQ(q.ul.colWord(), 0xBFF00000u);
    EXPECT_EQ(q.lr.rowWord(), 8u);
    EXPECT_EQ(q.sh, 0);
    EXPECT_EQ(q.name, "Old");
    EXPECT_EQ(q.type, 2);
    AQuery label;
    label.init();
    // With a range text in the record the text wins: rows 0 and 0 do not turn into a cell address.
    label.readQueryRecord(versionOneRecord(0, 0, "Totals"));
    EXPECT_TRUE(label.ul.isNone());
    EXPECT_EQ(label.getRange(), "Totals");

    // Run, it has no sheet: a bad range, nothing written.
    addQuery("Probe", 2, "", "A1", "");
    *findQuery(book->document(), "Probe") = q;
    // The assignment above brought the record's name, Old, into the entry. The table still finds
    // it under Probe, and its own name is set back to match before the run.
    findQuery(book->document(), "Probe")->name = "Probe";
    book->query("Probe");
    EXPECT_EQ(alerts, std::vector<std::string>{"Query error|Bad range specified"});
}

// An unknown version is passed over without an error, while a current record that is short or too
// long must throw ArchiveError.
TEST_F(QueryRecordTest, OtherVersionsLeaveANewQueryAndDamageRaises) {
    TypedArchiver seven;
    seven.encodeInt(7);
    // Were this read as the first field of a record, the type would become 99 instead of staying
    // 1.
    seven.encodeInt(99);
    AQuery q;
    q.init();
    q.readQueryRecord(seven.takeData());
    EXPECT_EQ(q.type, 1);
    EXPECT_TRUE(q.name.empty());

    const ByteBuffer good = made("Q", "A1:B2").writeQueryRecord();
    const struct {
        const char* what;
        ByteBuffer bytes;
    } damaged[] = {
        {"cut short", ByteBuffer(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"a string longer than its bytes", [] {
             ByteBuffer b = versionOneRecord(0, 0, "");
             // The last string written is SELECT 1, so taking three bytes off the end removes the
             // end mark and cuts into that string.
             b.resize(b.size() - 3);
             return b;
         }()},
        {"a field after the last", [&] {
             TypedArchiver more;
             more.encodeInt(5);
             ByteBuffer b = good;
             b.pop_back();  // the end mark
             const ByteBuffer extra = more.takeData();
             b.insert(b.end(), extra.begin(), extra.end());
             return b;
         }()},
    };
    for (const auto& d : damaged) {
        AQuery r;
        r.init();
        EXPECT_THROW(r.readQueryRecord(d.bytes), ArchiveError) << d.what;
    }
}

// Stores one query with a cell range and one with a label name, so both kinds of destination pass
// through the file.
TEST_F(QueryRecordTest, TheQueryTableRoundTripsThroughTheWorkbookFile) {
    const std::string path = folder.file("Queries.vorn3");
    book->addSheet();
    AQuery a = made("Alpha", "B2:D4");
    a.type = 2;
    a.setSQL("SELECT 1");
    a.setModelPath("/models/Shop.eomodeld");
    // Qualified because the fixture has an addQuery of its own, taking the query's parts, which
    // would hide this one.
    vorn::addQuery(book->document(), &a);
    AQuery b = made("Beta", "Totals");
    b.setQualifier("name = 'x'");
    b.setAttributes("{EntityKey = Item; }");
    vorn::addQuery(book->document(), &b);
    ASSERT_TRUE(book->saveAs(path, false));
    // Kept now because the save at the end writes over the same path. The two must match byte for
    // byte, so loading may not reorder or drop anything.
    const ByteBuffer first = readWholeFile(path);

    auto loaded = WorkbookMgr::openWorkbookFile(path);
    ASSERT_TRUE(loaded) << (alerts.empty() ? "" : alerts.front());
    ASSERT_EQ(numQueries(loaded->document()), 2);
    const AQuery* alpha = findQuery(loaded->document(), "Alpha");
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->ul, a.ul);
    EXPECT_EQ(alpha->lr, a.lr);
    EXPECT_EQ(alpha->sh, a.sh);
    EXPECT_EQ(alpha->sql, "SELECT 1");
    EXPECT_EQ(findQuery(loaded->document(), "Beta")->range, "Totals");
    EXPECT_EQ(nameOfQuery(loaded->document(), findQueryNum(loaded->document(), "Beta")), "Beta");
    ASSERT_TRUE(loaded->save(false));
    EXPECT_EQ(readWholeFile(path), first);
}

TEST_F(QueryRecordTest, ADamagedQueryTableStopsTheLoadWithOneAlert) {
    const std::string path = folder.file("Bad.vorn3");
    AQuery a = made("Alpha", "B2:D4");
    vorn::addQuery(book->document(), &a);
    ASSERT_TRUE(book->saveAs(path, false));
    // The damage goes into an otherwise good file: the body of the Queries record is swapped and
    // the other records are written back as they were.
    const std::vector<FileRecord> saved = recordsOf(readWholeFile(path));
    ByteBuffer shortEntry = a.writeQueryRecord();
    shortEntry.resize(shortEntry.size() - 4);
    const struct {
        const char* what;
        std::uint32_t count;
        ByteBuffer entry;
    } cases[] = {
        {"an entry cut short", 1, shortEntry},
        {"a count past the bytes", 1000, a.writeQueryRecord()},
    };
    for (const auto& c : cases) {
        std::vector<FileRecord> records = saved;
        for (FileRecord& record : records) {
            if (record.type != recordType(BookRecord::Queries)) continue;
            TypedArchiver out;
            // A table body is the number of entries followed by each entry as a tagged part. The
            // second case announces 1000 entries and supplies one, so the reader runs out of
            // bytes.
            out.encodeUInt(c.count);
            out.encodeTaggedPart(0x0F, c.entry);
            record.body = out.takeData();
        }
        writeWholeFile(path, fileOf(records));
        alerts.clear();
        EXPECT_EQ(WorkbookMgr::openWorkbookFile(path), nullptr) << c.what;
        EXPECT_EQ(alerts.size(), 1u) << c.what;
    }
}

// The mark is cleared before a step that must set it, or must leave it alone, so that an earlier
// change cannot answer for a later one.
TEST_F(QueryRecordTest, TheTableMarksTheWorkbookChanged) {
    book->document().setChanged(false);
    AQuery a = made("Alpha", "A1");
    vorn::addQuery(book->document(), &a);
    EXPECT_TRUE(book->document().hasChanged());
    book->document().setChanged(false);
    updateQuery(book->document(), "Alpha", findQuery(book->document(), "Alpha"));
    EXPECT_TRUE(book->document().hasChanged());
    AQuery renamed = made("Gamma", "A1");
    // Updating with a query of another name renames the entry: Alpha is gone afterwards and Gamma
    // stands in its place.
    updateQuery(book->document(), "Alpha", &renamed);
    EXPECT_EQ(findQuery(book->document(), "Alpha"), nullptr);
    EXPECT_NE(findQuery(book->document(), "Gamma"), nullptr);
    book->document().setChanged(false);
    deleteQuery(book->document(), "Nobody");
    EXPECT_FALSE(book->document().hasChanged());
    deleteQuery(book->document(), "Gamma");
    EXPECT_EQ(numQueries(book->document()), 0);
    EXPECT_TRUE(book->document().hasChanged());
}

}  // namespace

}  // namespace vorn
