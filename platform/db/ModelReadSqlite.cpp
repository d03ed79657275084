// A SQLite database file read as its own model: one entity per table or
// view, named as it is, with one attribute per column (its declared type as
// the external type, a value class from the column's type), the table's
// primary key, and a to-one relationship for each single-column foreign
// key to another table's primary key. The connection dictionary names the
// file itself.
#include "platform/db/Model.h"

#include "platform/db/DbError.h"
#include "platform/db/DbValue.h"
#include "platform/db/SqliteAdaptor.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

namespace vorn {

namespace {

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The value class a column's declared type suggests, by SQLite's rules of
// type affinity (dates and booleans by their names).
std::string valueClassOf(const std::string& declared) {
    // For a type neither of the two name tests takes, the order matters: INT is looked for before
    // CHAR, so "BIGINT" gives NSNumber, "VARCHAR(20)" NSString, and "DECIMAL(10,2)" falls through
    // to the last NSNumber. A column declared without a type gives NSString.
    const std::string type = upper(declared);
    if (isDateTypeName(declared)) return "NSCalendarDate";
    if (isBooleanTypeName(declared)) return "NSNumber";
    if (type.find("INT") != std::string::npos) return "NSNumber";
    if (type.find("CHAR") != std::string::npos || type.find("CLOB") != std::string::npos ||
        type.find("TEXT") != std::string::npos)
        return "NSString";
    if (type.find("BLOB") != std::string::npos || type.empty()) return type.empty() ? "NSString" : "NSData";
    return "NSNumber";
}

// Owns one prepared statement, hence no copying: two owners would finalize the same handle twice.
// If preparing fails, the constructor throws and the destructor does not run, but
// sqlite3_prepare_v2 has then left stmt null, so nothing leaks.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const std::string& sql, const std::string& bound = {}) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw DbError(kModelError, std::string("cannot read the database's tables: ") + sqlite3_errmsg(db));
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text. An empty bound leaves the
        // parameter unset, which SQLite reads as NULL.
        if (!bound.empty()) sqlite3_bind_text(stmt, 1, bound.c_str(), -1, SQLITE_TRANSIENT);
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool step(sqlite3* db) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw DbError(kModelError, std::string("cannot read the database's tables: ") + sqlite3_errmsg(db));
    }
    std::string text(int i) const {
        // SQLite's pointer is good only until the next step, so the text is copied out. SQL NULL
        // becomes an empty string, which the foreign-key code below relies on.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        return p ? p : "";
    }
    int number(int i) const { return sqlite3_column_int(stmt, i); }
};

}  // namespace

bool isSqliteDatabaseFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream in(path, std::ios::binary);
    char head[16] = {};
    in.read(head, sizeof head);
    // The signature is 15 characters and a zero byte; the explicit length keeps that zero in the
    // comparison.
    return in.gcount() == 16 && std::string(head, 16) == std::string("SQLite format 3\0", 16);
}

struct SqliteModelReader {
    static void read(Model& m, const std::string& path) {
        const std::shared_ptr<sqlite3> db = openSqliteForReading(path);
        sqlite3_busy_timeout(db.get(), SqliteAdaptor::kBusyTimeoutMs);
        m.adaptorName_ = "SQLite";
        m.connection_["databasePath"] = std::filesystem::path(path).filename().string();
        std::vector<std::string> tables;
        {
            // The backslash makes the underscore literal, so a table called sqlitedata stays while
            // sqlite_sequence is left out. The block finalizes this statement before the queries
            // for each table begin.
            Statement list(db.get(),
                           "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' "
                           "ESCAPE '\\' ORDER BY name");
            while (list.step(db.get())) tables.push_back(list.text(0));
        }
        std::map<std::string, std::vector<std::pair<std::string, std::string>>> foreignKeys;  // table: (from, to table)
        for (const std::string& table : tables) {
            ModelEntity e;
            e.name = e.externalName = table;
            std::vector<std::pair<int, std::string>> keys;
            Statement columns(db.get(), "SELECT name, type, pk FROM pragma_table_info(?1)", table);
            while (columns.step(db.get())) {
                ModelAttribute a;
                a.name = a.columnName = columns.text(0);
                if (a.name.empty() || e.attributeNamed(a.name)) continue;
                a.externalType = columns.text(1);
                a.valueClassName = valueClassOf(a.externalType);
                // pk is 0 outside the primary key, otherwise the column's place in it from 1.
                // Sorting restores key order: columns a, b with PRIMARY KEY (b, a) give (2, a),
                // (1, b), then b, a.
                if (columns.number(2) > 0) keys.emplace_back(columns.number(2), a.name);
                e.attributes.push_back(std::move(a));
            }
            std::sort(keys.begin(), keys.end());
            for (const auto& key : keys) e.primaryKeyAttributes.push_back(key.second);
            Statement references(db.get(), "SELECT id, \"table\", \"from\", \"to\" FROM pragma_foreign_key_list(?1)",
                                 table);
            // A foreign key has one row per column under a shared id, so a count of 1 marks a
            // single-column key. The rows are collected first because the count is final only
            // after the last one.
            std::map<int, int> parts;
            std::vector<std::tuple<int, std::string, std::string, std::string>> found;
            while (references.step(db.get())) {
                ++parts[references.number(0)];
                found.emplace_back(references.number(0), references.text(1), references.text(2), references.text(3));
            }
            for (const auto& [id, to, from, toColumn] : found) {
                if (parts[id] != 1) continue;
                ModelRelationship r;
                r.name = to;
                // With keys from billing and shipping both to address, the first one read becomes
                // address and the other, say, shipping_address. If that name is taken too, the key
                // is dropped.
                if (e.attributeNamed(r.name) || e.relationshipNamed(r.name)) r.name = from + "_" + to;
                if (e.attributeNamed(r.name) || e.relationshipNamed(r.name)) continue;
                r.destination = to;
                r.joins.push_back({from, toColumn});
                e.relationships.push_back(std::move(r));
            }
            if (!e.attributes.empty()) m.entities_.push_back(std::move(e));
        }
        // A reference to a table left out, or to a column not its key
        // named, goes.
        for (ModelEntity& e : m.entities_) {
            // This waits until all entities exist, since a table may refer to one later in name
            // order. entities_ does not grow here, so the pointer from entityNamed stays valid.
            std::vector<ModelRelationship> kept;
            for (ModelRelationship& r : e.relationships) {
                const ModelEntity* to = m.entityNamed(r.destination);
                if (!to) continue;
                // A key declared without a target column means the destination's primary key,
                // filled in here when that is one column. With a composite key the name stays
                // empty, matches no attribute, and the relationship is dropped.
                if (r.joins[0].destinationAttribute.empty() && to->primaryKeyAttributes.size() == 1)
                    r.joins[0].destinationAttribute = to->primaryKeyAttributes[0];
                const ModelAttribute* source = e.attributeNamed(r.joins[0].sourceAttribute);
                const ModelAttribute* target = to->attributeNamed(r.joins[0].destinationAttribute);
                if (source && target) kept.push_back(std::move(r));
            }
            e.relationships = std::move(kept);
        }
    }
};

void readSqliteModel(Model& model, const std::string& path) { SqliteModelReader::read(model, path); }

}  // namespace vorn
