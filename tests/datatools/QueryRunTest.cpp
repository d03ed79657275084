// Queries run against the SQLite fixture through the workbook's query
// command: cells, titles, labels and alerts.
#include "tests/datatools/QueryCases.h"
#include "tests/datatools/QueryTestSupport.h"

#include "datatools/QueryRunner.h"
#include "datatools/WorkbookQuerys.h"
#include "engine/ACell.h"
#include "engine/Sheet.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace vorn {

namespace {

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Opens a connection of its own, apart from the query code, which refuses to write. A failed
// ASSERT_EQ returns from this helper alone; the calling test goes on.
void execSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

void expectCase(QueryTest& test, const QueryCase& c, const std::vector<std::string>& cells,
                const std::vector<std::string>& alerts, const std::string& label) {
    EXPECT_EQ(cells, c.cells) << c.what;
    // Must stop here on a difference, since the loop below indexes both lists with one counter.
    // The label is then not compared either.
    ASSERT_EQ(alerts.size(), c.alerts.size()) << c.what << (alerts.empty() ? "" : ": " + alerts.front());
    for (std::size_t i = 0; i < alerts.size(); ++i)
        EXPECT_TRUE(startsWith(alerts[i], c.alerts[i])) << c.what << ": " << alerts[i];
    EXPECT_EQ(label, c.labelRange) << c.what;
    (void)test;
}

class QueryRunTest : public QueryTest {};

// The cases share one workbook, so each turn removes what the last one left: alerts first, then
// the label, and the cells at the end.
TEST_F(QueryRunTest, SharedCasesAgainstTheFixture) {
    const std::string model = makeShop();
    for (const QueryCase& c : sharedQueryCases()) {
        alerts.clear();
        // Two cases use the label Upd. The first leaves it at A1:A1 and the second expects none,
        // so without this the second would find the first one's label.
        if (!c.label.empty()) book->deleteLabel(c.label);
        // Old contents that the command clears.
        sheet().cells.newCell(makeAddress(0, 0))->setNumber(99);
        addQuery("Q", c.type, model, c.range, c.sql, c.attributes, c.includeColumns, c.label, c.entity);
        book->query("Q");
        const std::uint32_t rows = static_cast<std::uint32_t>(c.cells.size());
        // Columns are counted from the blanks in the first expected row: "s:id s:name s:code" has
        // two, so three columns. A cell text with a blank inside would be counted as two cells.
        const std::uint32_t cols = static_cast<std::uint32_t>(std::count(c.cells[0].begin(), c.cells[0].end(), ' ') + 1);
        // The block is read from A1 whatever the case's range says. For the destination Nowhere
        // that shows the 99 set above still standing.
        expectCase(*this, c, block(0, 0, rows - 1, cols - 1), alerts, c.label.empty() ? "" : labelRange(c.label));
        // Clears A1:U21, more than the largest range in the cases, so that a stray cell cannot
        // pass into the next one.
        sheet().clearRange(makeAddress(0, 0), makeAddress(20, 20), 0);
    }
}

TEST_F(QueryRunTest, TheFixtureIsUntouchedByAConstantThatLooksLikeSQL) {
    const std::string model = makeShop();
    addQuery("Q", 1, model, "A1:A1", "note = \"a'; DROP TABLE item; --\"", {"name"});
    book->query("Q");
    // A count through the same model shows all five items still there after the constant was used.
    addQuery("Count", 2, model, "B1:B1", "SELECT count(*) FROM item");
    book->query("Count");
    EXPECT_EQ(block(0, 0, 0, 1), std::vector<std::string>{"s:Spade n:5"});
    EXPECT_TRUE(alerts.empty());
}

TEST_F(QueryRunTest, TextThatIsNotUtf8IsReplaced) {
    const std::string model = makeShop();
    addQuery("Q", 2, model, "A1:A1", "SELECT label FROM odd");
    book->query("Q");
    // The replacement character is the three bytes EF BF BD. The literal is split before B because
    // B is a hex digit and would otherwise be taken into the escape.
    EXPECT_EQ(describeCell(sheet(), 0, 0), "s:A\xEF\xBF\xBD" "B");
}

// The query name and the database's message both reach the alert text, so %s and %d in them must
// not be taken as format directives.
TEST_F(QueryRunTest, APercentSignInAMessageIsShownAsItStands) {
    const std::string model = makeShop();
    addQuery("100%s", 2, model, "A1:A1", "SELECT * FROM \"no%sTable\"");
    book->query("100%s");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Query error|Problem occurred during SQL execution:\n[SQLError][no such table: no%sTable]");
    addQuery("50%d", 9, model, "A1:A1", "");
    book->query("50%d");
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1], "Warning|Old-style query '50%d' not currently supported");
}

// The type is 9, neither fetch nor raw SQL. The statement would run well as type 2, so the empty
// cell shows that the text alone does not start a query.
TEST_F(QueryRunTest, TheQueryTypeDecidesAndOldTypesWriteNothing) {
    const std::string model = makeShop();
    addQuery("Old", 9, model, "A1:A1", "SELECT 1");
    book->query("Old");
    EXPECT_EQ(alerts, std::vector<std::string>{"Warning|Old-style query 'Old' not currently supported"});
    EXPECT_EQ(describeCell(sheet(), 0, 0), "-");
}

TEST_F(QueryRunTest, RunWithoutTheCommandASimpleQueryWritesOverOldCells) {
    const std::string model = makeShop();
    sheet().cells.newCell(makeAddress(0, 1))->setNumber(99);
    sheet().cells.newCell(makeAddress(1, 1))->setNumber(98);
    addQuery("Q", 1, model, "A1:B2", "id < 3", {"name", "photo"});
    // Called directly, this skips the clearing that book->query() does first, so a value that
    // writes nothing leaves the old number in view.
    performQuery(sheet().cells, "Q");
    // Bolt's photo is binary, Nut has none: both cells keep what they held.
    EXPECT_EQ(block(0, 0, 1, 1), (std::vector<std::string>{"s:Bolt n:99", "s:Nut n:98"}));
}

TEST_F(QueryRunTest, AModelThatCannotBeLoadedIsTold) {
    addQuery("Q", 2, folder.file("Missing.eomodeld"), "A1:A1", "SELECT 1");
    book->query("Q");
    EXPECT_EQ(alerts, std::vector<std::string>{"Query error|Could not load model file\n" + folder.file("Missing.eomodeld")});
}

// Only the second database has its first item renamed. Were connections or models kept by base
// name alone, B and D would read Bolt from the first shop instead of Other.
TEST_F(QueryRunTest, TwoModelsOfOneBaseNameReachTheirOwnDatabases) {
    const std::string first = makeShop("first");
    const std::string second = makeShop("second");
    // The second database differs from the first.
    execSql(std::filesystem::path(second).parent_path() / "shop.db", "UPDATE item SET name = 'Other' WHERE id = 1");
    addQuery("A", 2, first, "A1:A1", "SELECT name FROM item WHERE id = 1");
    addQuery("B", 2, second, "B1:B1", "SELECT name FROM item WHERE id = 1");
    addQuery("C", 1, first, "C1:C1", "id = 1", {"name"});
    addQuery("D", 1, second, "D1:D1", "id = 1", {"name"});
    // The runs alternate between the models, raw queries first and then fetches, so each switch
    // has to find the right database again.
    for (const char* name : {"A", "B", "C", "D"}) book->query(name);
    EXPECT_EQ(block(0, 0, 0, 3), std::vector<std::string>{"s:Bolt s:Other s:Bolt s:Other"});
    EXPECT_TRUE(alerts.empty()) << alerts.front();
}

// Each statement must end in exactly one SQL alert, and afterwards neither new file may exist and
// the database must have the same bytes.
TEST_F(QueryRunTest, AStoredStatementCannotWriteAnyFile) {
    const std::string model = makeShop();
    const std::filesystem::path database = folder.path() / "shop" / "shop.db";
    const ByteBuffer before = readWholeFile(database.string());
    const std::string copy = folder.file("copy.db");
    const std::string attached = folder.file("attached.db");
    const char* const refused = "Query error|Problem occurred during SQL execution:\n[SQLError]";
    for (const std::string& sql : std::vector<std::string>{std::string("DELETE FROM item"), "VACUUM INTO '" + copy + "'", "VACUUM", "ATTACH '" + attached + "' AS x",
          std::string("PRAGMA query_only = OFF"), std::string("PRAGMA journal_mode = WAL"),
          std::string("INSERT INTO item (id) VALUES (9)"), std::string("DROP TABLE item"),
          std::string("CREATE TABLE t (x)"), std::string("BEGIN IMMEDIATE")}) {
        alerts.clear();
        addQuery("Q", 2, model, "A1:A1", sql);
        book->query("Q");
        ASSERT_EQ(alerts.size(), 1u) << sql;
        EXPECT_TRUE(startsWith(alerts[0], refused)) << sql << ": " << alerts[0];
    }
    // What was refused left the connection as it was: it still reads, and
    // still refuses.
    alerts.clear();
    addQuery("Count", 2, model, "A1:A1", "SELECT count(*) FROM item");
    book->query("Count");
    EXPECT_EQ(describeCell(sheet(), 0, 0), "n:5");
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_FALSE(std::filesystem::exists(attached));
    // Compares the whole file because a change of journal mode alters the header, which a count of
    // rows would not show.
    EXPECT_EQ(readWholeFile(database.string()), before);
}

TEST_F(QueryRunTest, ALockedDatabaseIsWaitedForAWhile) {
    const std::string model = makeShop();
    const std::filesystem::path database = folder.path() / "shop" / "shop.db";
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &writer), SQLITE_OK);
    // An exclusive transaction keeps other connections from reading as well as writing, so the
    // query below meets a locked database at its first read.
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Another program lets go soon after the query starts: the query waits
    // and reads.
    std::thread release([writer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
    });
    addQuery("Q", 2, model, "A1:A1", "SELECT count(*) FROM item");
    book->query("Q");
    // Joined before the main thread uses the writer again. A std::thread destroyed while still
    // joinable would also end the program.
    release.join();
    EXPECT_EQ(describeCell(sheet(), 0, 0), "n:5");
    EXPECT_TRUE(alerts.empty()) << alerts.front();

    // Held past the wait: the query fails with its alert.
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Aims at B1 because A1 still holds the 5 from the first run; an empty B1 then shows that the
    // failed query wrote nothing.
    addQuery("Q", 2, model, "B1:B1", "SELECT count(*) FROM item");
    book->query("Q");
    sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    EXPECT_EQ(alerts, std::vector<std::string>{"Query error|Problem occurred during SQL execution:\n[SQLError][database is locked]"});
    EXPECT_EQ(describeCell(sheet(), 0, 1), "-");
}

// The limit is inclusive: 1000000 bytes arrive whole here, and the shared cases show 1000001
// failing.
TEST_F(QueryRunTest, AValueIsCappedAtWhatACellHolds) {
    const std::string model = makeShop();
    // What a cell can hold arrives whole.
    addQuery("Q", 2, model, "A1:A1", "SELECT printf('%.*c', 1000000, 'x')");
    book->query("Q");
    ACell* cell = sheet().cells.findCell(makeAddress(0, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(std::string(cell->getValueString()).size(), 1000000u);
    EXPECT_TRUE(alerts.empty());
    // A gigabyte is never built.
    for (const char* sql : {"SELECT randomblob(1000000000)", "SELECT zeroblob(1000000000)",
                            "SELECT hex(zeroblob(600000000))", "SELECT randomblob(2000000)"}) {
        alerts.clear();
        addQuery("Q", 2, model, "A1:A1", sql);
        book->query("Q");
        ASSERT_EQ(alerts.size(), 1u) << sql;
        // The prefix stops at "during" because a value that is too large may be refused while the
        // statement is executed or while a row is fetched, and the two messages differ from there
        // on.
        EXPECT_TRUE(startsWith(alerts[0], "Query error|Problem occurred during")) << sql << ": " << alerts[0];
    }
}

TEST_F(QueryRunTest, UndoQueryPutsTheRangeBack) {
    const std::string model = makeShop();
    sheet().cells.newCell(makeAddress(0, 0))->setString("before");
    sheet().cells.newCell(makeAddress(1, 1))->setNumber(7);
    addQuery("Q", 2, model, "A1:B2", "SELECT id, name FROM item ORDER BY id");
    book->query("Q");
    EXPECT_EQ(block(0, 0, 1, 1), (std::vector<std::string>{"n:1 s:Bolt", "n:2 s:Nut"}));
    // Checked with ASSERT because undoing some other step would make the comparisons below
    // meaningless.
    ASSERT_EQ(book->undoMgr().undoName().value_or(""), "Undo Query");
    book->undoMgr().undo();
    // Undo restores the empty cells too: B1 and A2 held nothing before the run and must be empty
    // again, not keep Bolt and 2.
    EXPECT_EQ(block(0, 0, 1, 1), (std::vector<std::string>{"s:before -", "- n:7"}));
    book->undoMgr().redo();
    EXPECT_EQ(block(0, 0, 1, 1), (std::vector<std::string>{"n:1 s:Bolt", "n:2 s:Nut"}));
}

}  // namespace

}  // namespace vorn
