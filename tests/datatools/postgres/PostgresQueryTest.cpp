// The shared queries against a PostgreSQL test cluster started by
// with-postgres.sh, through a model of the single-file form.
#include "tests/datatools/QueryCases.h"
#include "tests/datatools/QueryTestSupport.h"

#include "engine/ACell.h"
#include "engine/Sheet.h"
#include "platform/db/Adaptor.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListWriter.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace vorn {

namespace {

// An unset variable reads as an empty text, since building a std::string from a null pointer is
// undefined. SetUp relies on this to notice that there is no cluster.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Reads the whole file in one go; a file that cannot be opened gives an empty text and no error.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test works on a database of its own, filled from the script, so a test may change rows
// without disturbing the others.
class PostgresQueryTest : public QueryTest {
protected:
    void SetUp() override {
        // The skip returns from SetUp at once, so nothing below tries to connect, and the test's
        // body does not run.
        if (env("VORN_PG_HOST").empty()) GTEST_SKIP() << "no PostgreSQL test cluster (run through with-postgres.sh)";
        // The counter is static because each test gets a new fixture object; a plain member would
        // start again at 1 and ask for a name already taken.
        database = "shop_" + std::to_string(++counter);
        // This runs while connected to the postgres database, as the new one does not exist yet.
        // It needs a call of its own too: CREATE DATABASE cannot run inside a transaction block,
        // and several statements sent together form one.
        exec("postgres", "CREATE DATABASE " + database);
        exec(database, readText(fixturePath("shop-postgres.sql")));
    }

    void exec(const std::string& db, const std::string& sql) {
        const char* keys[] = {"host", "port", "dbname", "user", nullptr};
        const std::string host = env("VORN_PG_HOST"), port = env("VORN_PG_PORT"), user = env("VORN_PG_USER");
        // The two arrays run in parallel and both end in null. The pointers stay good because the
        // strings above live until the function returns.
        const char* values[] = {host.c_str(), port.c_str(), db.c_str(), user.c_str(), nullptr};
        PGconn* conn = PQconnectdbParams(keys, values, 0);
        ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
        // One call takes a whole script of statements and reports the result of the last one, or
        // of the first that failed.
        PGresult* r = PQexec(conn, sql.c_str());
        EXPECT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK)
            << PQresultErrorMessage(r);
        PQclear(r);
        PQfinish(conn);
    }

    // The shop model in the single-file form, naming the cluster.
    std::string makeModel(const std::string& name = "Shop", const std::string& subfolder = "pg") {
        // The database name is read at the time of the call, so a test can point a model elsewhere
        // by changing the member first.
        PropertyListValue::Dictionary connection{{"hostName", env("VORN_PG_HOST")},
                                                 {"port", env("VORN_PG_PORT")},
                                                 {"databaseName", database},
                                                 {"userName", env("VORN_PG_USER")}};
        PropertyListValue::Array entities{parsePropertyList(readText(fixturePath("Shop.eomodeld/Item.plist"))),
                                          parsePropertyList(readText(fixturePath("Shop.eomodeld/Dept.plist")))};
        PropertyListValue::Dictionary model{{"adaptorName", "PostgreSQL"},
                                            {"connectionDictionary", PropertyListValue(connection)},
                                            {"entities", PropertyListValue(entities)}};
        std::filesystem::create_directories(folder.path() / subfolder);
        const std::string path = (folder.path() / subfolder / (name + ".eomodel")).string();
        // The temporary stream closes at the end of this statement, so the model is fully written
        // before its path is handed out.
        std::ofstream(path) << printPropertyList(PropertyListValue(model));
        return path;
    }

    std::string database;
    static inline int counter = 0;
};

TEST_F(PostgresQueryTest, SharedCasesAgainstTheCluster) {
    const std::string model = makeModel();
    for (const QueryCase& c : sharedQueryCases()) {
        alerts.clear();
        // The cases share one workbook, so a label left by an earlier case must go before this one
        // looks at its own.
        if (!c.label.empty()) book->deleteLabel(c.label);
        // The 99 in A1 tells a query that writes nothing, which leaves n:99, from one that empties
        // the cell, which gives "-".
        sheet().cells.newCell(makeAddress(0, 0))->setNumber(99);
        addQuery("Q", c.type, model, c.range, c.postgresSql.empty() ? c.sql : c.postgresSql, c.attributes,
                 c.includeColumns, c.label, c.entity);
        book->query("Q");
        const auto rows = static_cast<std::uint32_t>(c.cells.size());
        // The width is taken from the spaces in the first expected row: "s:Bolt n:3" has one,
        // hence two columns. So a case needs at least one row, and the texts in its first row must
        // hold no spaces of their own.
        const auto cols = static_cast<std::uint32_t>(std::count(c.cells[0].begin(), c.cells[0].end(), ' ') + 1);
        EXPECT_EQ(block(0, 0, rows - 1, cols - 1), c.cells) << c.what;
        // A fatal check, because the loop below indexes the expected alerts by the number of
        // actual ones.
        ASSERT_EQ(alerts.size(), c.alerts.size()) << c.what << (alerts.empty() ? "" : ": " + alerts.front());
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test. A case gives the beginning of each alert and leaves the server's own
        // wording open.
        for (std::size_t i = 0; i < alerts.size(); ++i)
            EXPECT_EQ(alerts[i].rfind(c.alerts[i], 0), 0u) << c.what << ": " << alerts[i];
        EXPECT_EQ(c.label.empty() ? "" : labelRange(c.label), c.labelRange) << c.what;
        // Empties A1 to U21 for the next case, so a case's result has to fit within that block.
        sheet().clearRange(makeAddress(0, 0), makeAddress(20, 20), 0);
    }
}

TEST_F(PostgresQueryTest, AStoredStatementCannotWrite) {
    const std::string model = makeModel();
    const std::string refused = "Query error|Problem occurred during SQL execution:\n[SQLError]";
    // Each statement runs alone in a read-only transaction that is rolled
    // back: what one changes of the session does not reach the next.
    const std::vector<std::pair<std::string, bool>> statements = {
        {"DELETE FROM item", true},
        {"SET default_transaction_read_only = off", false},
        {"DELETE FROM item", true},
        {"SELECT set_config('default_transaction_read_only', 'off', false)", false},
        {"TRUNCATE item", true},
        {"CREATE TABLE t (x int)", true},
        {"COMMIT", false},
        {"DROP TABLE item", true},
    };
    for (const auto& [sql, fails] : statements) {
        alerts.clear();
        addQuery("Q", 2, model, "A1:A1", sql);
        book->query("Q");
        ASSERT_EQ(alerts.size(), fails ? 1u : 0u) << sql << (alerts.empty() ? "" : ": " + alerts.front());
        if (fails) {
            EXPECT_EQ(alerts[0].rfind(refused, 0), 0u) << sql << ": " << alerts[0];
        }
    }
    alerts.clear();
    addQuery("Count", 2, model, "A1:A1", "SELECT count(*) FROM item");
    book->query("Count");
    // Five rows are still there, so none of the deletes, the truncate or the drop took effect.
    EXPECT_EQ(describeCell(sheet(), 0, 0), "n:5");
    EXPECT_TRUE(alerts.empty());
}

TEST_F(PostgresQueryTest, AWrongServerIsToldAndWritesNothing) {
    // The member is changed only while the model file is written, and then put back to this test's
    // real database.
    const std::string saved = database;
    database = "no_such_database";
    const std::string model = makeModel("Elsewhere");
    database = saved;
    std::vector<std::string> asked;
    // The panel always answers with a wrong password and notes each question. Exactly one entry is
    // expected below, so a refused login must not lead to a second question.
    setLoginPanel([&asked](const std::string& adaptor, const std::string& db, const std::string& user) {
        asked.push_back(adaptor + " " + db + " " + user);
        return std::optional<LoginCredentials>(LoginCredentials{user, "not it"});
    });
    addQuery("Q", 2, model, "A1:A1", "SELECT 1");
    book->query("Q");
    // The panel holds a reference to the local list, so it has to be removed before the test
    // returns.
    setLoginPanel({});
    // The expected user is vorn, so VORN_PG_USER must hold that name when the tests run.
    EXPECT_EQ(asked, std::vector<std::string>{"PostgreSQL no_such_database vorn"});
    EXPECT_EQ(alerts, std::vector<std::string>{"Query error|Could not connect to database"});
    EXPECT_EQ(describeCell(sheet(), 0, 0), "-");
}

// Both model files are called Shop.eomodel and differ only in their folder. If connections were
// kept by base name alone, the second query would read the first database.
TEST_F(PostgresQueryTest, TwoModelsOfOneBaseNameReachTheirOwnDatabases) {
    const std::string first = makeModel("Shop", "one");
    const std::string firstDatabase = database;
    // A second SetUp call makes and fills another database and moves the member on to it; the
    // first database stays as it was.
    SetUp();
    const std::string second = makeModel("Shop", "two");
    // Only the second database is changed, so Bolt can come only from the first and Other only
    // from the second.
    exec(database, "UPDATE item SET name = 'Other' WHERE id = 1");
    ASSERT_NE(firstDatabase, database);
    addQuery("A", 2, first, "A1:A1", "SELECT name FROM item WHERE id = 1");
    addQuery("B", 2, second, "B1:B1", "SELECT name FROM item WHERE id = 1");
    book->query("A");
    book->query("B");
    EXPECT_EQ(block(0, 0, 0, 1), std::vector<std::string>{"s:Bolt s:Other"});
}

}  // namespace

}  // namespace vorn
