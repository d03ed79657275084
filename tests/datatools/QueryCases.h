/*
 * Lists queries as plain data beside the cells, label range and alerts they must leave, so that
 * one loop can run the whole set. The data flows one way: a test takes the vector from
 * sharedQueryCases(), stores each QueryCase as a query, runs it and compares the sheet with the
 * expectations in the same row. The expected cells depend on the fixture's item and dept rows, so
 * a change to those rows has to be carried into the table.
 */
#pragma once
// The queries every adaptor answers alike over the shop database, with the
// cells, label and alerts each leaves. Run against the SQLite fixture and
// against the PostgreSQL test cluster.

#include <string>
#include <vector>

namespace vorn {

// Filled by position in the table below, so the rows there fix the field order and a new field
// belongs at the end with a default. A row that sets postgresSql must also spell out entity, as
// the two cases with their own PostgreSQL text do.
struct QueryCase {
    const char* what;
    int type;  // 1 qualifier fetch, 2 raw SQL
    std::string range;
    std::string sql;  // or the qualifier
    std::vector<std::string> attributes;
    // True puts the titles in the first row of the range, which leaves one row less for data:
    // A1:C3 holds titles and two items, A1:B1 titles alone.
    bool includeColumns;
    std::string label;
    // The cells of the destination's rectangle (rows of "A B C" texts, see
    // describeCell), the label's range ("" none) and the alerts.
    std::vector<std::string> cells;
    // Covers the rows written, not the whole destination: three matches in A1:B4 give A1:B3, and a
    // fetch that fails on its second row gives A1:B1.
    std::string labelRange;
    // Each text is a title, a bar and the message. QueryRunTest compares it as a prefix but wants
    // the same number of alerts, so an entry may end at [SQLError] where the database's own
    // wording follows.
    std::vector<std::string> alerts;
    std::string entity = "Item";
    // Where the SQL differs, the PostgreSQL text.
    std::string postgresSql = {};
};

// The d: prefix marks a date cell and the digits are its seconds. The simple query's date case
// repeats the Bolt and Nut numbers as literals, so a changed date has to be changed in both
// places.
inline const char* const kBoltDate = "d:725846400";
inline const char* const kNutDate = "d:731248200";
inline const char* const kHoseDate = "d:725756400";

// Some cases prove something by what does not happen. In the one that stops once the range is
// full, the third row's expression raises an error in either database, so an empty alert list for
// A1:B2 shows that row 3 is not evaluated.
inline std::vector<QueryCase> sharedQueryCases() {
    return {
        {"a raw query of five columns into three", 2, "A1:C3", "SELECT id, name, code, price, note FROM item ORDER BY id",
         {}, true, "Items", {"s:id s:name s:code", "n:1 s:Bolt s:00123", "n:2 s:Nut s:00456"}, "A1:C3", {}},
        {"a simple query of five attributes into three columns", 1, "A1:C3", "",
         {"id", "name", "code", "price", "note"}, true, "Items",
         {"s:id s:name s:code", "n:1 s:Bolt s:00123", "n:2 s:Nut s:00456"}, "A1:C3", {}},
        {"a statement without a result set clears the range and labels its first cell", 2, "A1:B2",
         "-- nothing to run", {}, true, "Upd", {"- -", "- -"}, "A1:A1", {}},
        {"an update is refused: the range cleared, no label", 2, "A1:B2", "UPDATE item SET price = 0 WHERE id = 1", {},
         true, "Upd", {"- -", "- -"}, "", {"Query error|Problem occurred during SQL execution:\n[SQLError]"}},
        {"a delete inside a select is refused", 2, "A1:A1",
         "WITH gone AS (DELETE FROM item RETURNING id) SELECT id FROM gone", {}, false, "", {"-"}, "",
         {"Query error|Problem occurred during SQL execution:\n[SQLError]"}},
        {"a value longer than a cell takes fails the fetch", 2, "A1:B2",
         "SELECT id, CASE WHEN id = 2 THEN printf('%.*c', 1000001, 'x') ELSE 'short' END FROM item ORDER BY id", {},
         false, "Long", {"n:1 s:short", "- -"}, "A1:B1",
         {"Query error|Problem occurred during row fetch:\n[SQLError][a value of 1000001 bytes is longer than the "
          "1000000 bytes a cell can hold]"},
         "Item",
         "SELECT id, CASE WHEN id = 2 THEN repeat('x', 1000001) ELSE 'short' END FROM item ORDER BY id"},
        {"dates arrive as seconds with a date format", 2, "A1:A3",
         "SELECT added FROM item WHERE id IN (1, 2, 4) ORDER BY id", {}, false, "", {kBoltDate, kNutDate, kHoseDate},
         "", {}},
        {"a simple query's dates", 1, "A1:B2", "", {"name", "added"}, false, "", {"s:Bolt d:725846400", "s:Nut d:731248200"},
         "", {}},
        {"binary data and NULL write nothing", 2, "A1:C2", "SELECT photo, name, note FROM item WHERE id IN (1, 4) ORDER BY id",
         {}, false, "", {"- s:Bolt s:plain", "- s:Hose -"}, "", {}},
        {"columns of one name are taken by position", 2, "A1:B2",
         "SELECT a.id, b.id FROM item a JOIN dept b ON a.dept_id = b.id ORDER BY a.id DESC", {}, true, "",
         {"s:id s:id", "n:4 n:2"}, "", {}},
        {"booleans arrive as 1 and 0", 2, "A1:A2", "SELECT in_stock FROM item ORDER BY id", {}, false, "", {"n:1", "n:0"},
         "", {}},
        {"more rows than fit: as many as fit", 2, "A1:A2", "SELECT id FROM item ORDER BY id", {}, false, "Few",
         {"n:1", "n:2"}, "A1:A2", {}},
        {"a qualifier on a number", 1, "A1:B4", "price > 10", {"name", "price"}, false, "Dear",
         {"s:Rake n:12.5", "s:Hose n:20", "s:Spade n:15", "- -"}, "A1:B3", {}},
        {"a constant holding a quote and a semicolon matches literally", 1, "A1:A2",
         "note = \"a'; DROP TABLE item; --\"", {"name"}, false, "", {"s:Spade", "-"}, "", {}},
        {"a key path through a relationship", 1, "A1:B5", "dept.name = 'Garden' or deptId = nil", {"name", "deptName"},
         false, "", {"s:Rake s:Garden", "s:Hose s:Garden", "s:Spade -", "- -", "- -"}, "", {}},
        {"a to-many key path takes the first related object", 1, "A1:B2", "", {"name", "firstItem=items.name"}, false,
         "", {"s:Tools s:Bolt", "s:Garden s:Rake"}, "", {}, "Dept"},
        {"a fetch of nothing writes nothing and sets no label", 1, "A1:A2", "name = 'Anvil'", {"name"}, true, "None",
         {"-", "-"}, "", {}},
        {"titles only into a one-row range", 1, "A1:B1", "", {"name", "code"}, true, "", {"s:name s:code"}, "", {}},
        {"like patterns", 1, "A1:A3", "name like 'S*' or name caseInsensitiveLike 'h?SE'", {"name"}, false, "",
         {"s:Hose", "s:Spade", "-"}, "", {}},
        {"the fetch stops once the range is full", 2, "A1:B2",
         "SELECT id, CASE WHEN id > 2 THEN json('x') END FROM item ORDER BY id", {}, false, "", {"n:1 -", "n:2 -"}, "", {},
         "Item", "SELECT id, CASE WHEN id > 2 THEN 1 / (id - id) END FROM generate_series(1, 5) AS id"},
        {"two statements are refused", 2, "A1:A1", "SELECT 1; SELECT 2", {}, false, "", {"-"}, "",
         {"Query error|Problem occurred during SQL execution:\n[SQLError]"}},
        {"a placeholder in a qualifier", 1, "A1:A1", "name = %@", {"name"}, false, "", {"-"}, "",
         {"Alert|Exception raised during execution of query [Q]:\n[QualifierError]"}},
        {"an unknown key in a qualifier", 1, "A1:A1", "colour = 'red'", {"name"}, false, "", {"-"}, "",
         {"Alert|Exception raised during execution of query [Q]:\n[QualifierError][unknown key \"colour\" for entity Item]"}},
        {"unbalanced parentheses in a qualifier", 1, "A1:A1", "(name = 'Bolt'", {"name"}, false, "", {"-"}, "",
         {"Alert|Exception raised during execution of query [Q]:\n[QualifierError]"}},
        {"a label destination that names no label: nothing cleared or written", 2, "Nowhere", "SELECT 1", {}, false, "",
         {"n:99"}, "",
         {"Query error|Bad range specified"}},
    };
}

}  // namespace vorn
