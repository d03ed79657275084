/*
 * Runs read-only SQL against one SQLite file and hands the rows over one at a time. The adaptor
 * opens and restricts the connection on first need; the contexts and channels made from it share
 * that connection, which closes when its last holder goes. A channel holds at most one statement:
 * run() prepares, checks, binds and takes the first step, fetchRow() steps through the rest, and
 * finish() ends it on exhaustion, cancelling, failure or a new statement.
 */
#include "platform/db/SqliteAdaptor.h"

#include "platform/db/DbError.h"

#include <sqlite3.h>

#include <filesystem>

namespace vorn {

namespace {

// SQLite's own limit on a string, a blob or a row, above the cap on one
// value so that a row of several long values still reads; what one call
// such as randomblob() may build stays well below what would strain the
// program.
constexpr int kSqliteLengthLimit = 32 * 1000 * 1000;

// Only reading is authorised: a statement that would write a database,
// attach a file, change a setting or run a transaction fails to prepare.
int readOnlyAuthorizer(void*, int action, const char*, const char*, const char*, const char*) {
    // An action code not listed here is refused too. SQLITE_DENY makes the prepare call return
    // SQLITE_AUTH, which run() reports through refuseWriting().
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE: return SQLITE_OK;
    default: return SQLITE_DENY;
    }
}

[[noreturn]] void refuseWriting() {
    throw DbError(kSqlError, "the database is open for reading only: the statement would change it");
}

class SqliteChannel : public AdaptorChannel {
public:
    explicit SqliteChannel(std::shared_ptr<sqlite3> db) : db_(std::move(db)) {}
    // The statement must be finalized before db_ lets go of the connection, as sqlite3_close()
    // refuses to close while one is open. Members are destroyed after this body, so the order
    // holds.
    ~SqliteChannel() override { finish(); }

    void openChannel() override {}

    void evaluateExpression(const std::string& sql) override { run(sql, {}); }
    void evaluateStatement(const SqlStatement& statement) override { run(statement.text, statement.parameters); }

    bool isFetchInProgress() const override { return stmt_ != nullptr; }

    // Works from the end of run() until the statement is finished; after that the list is empty.
    // An expression such as count(*) has no declared type, so SQLite returns null and declaredType
    // becomes empty.
    std::vector<ResultAttribute> describeResults() override {
        std::vector<ResultAttribute> out;
        if (!stmt_) return out;
        const int n = sqlite3_column_count(stmt_);
        for (int i = 0; i < n; ++i) {
            const char* name = sqlite3_column_name(stmt_, i);
            const char* type = sqlite3_column_decltype(stmt_, i);
            ResultAttribute a;
            a.name = a.columnName = name ? name : "";
            a.declaredType = type ? type : "";
            out.push_back(std::move(a));
        }
        return out;
    }

    // run() has already stepped to the first row, so the first call hands it out without stepping.
    // With two rows, the second call steps to row two and the third reaches the end, finishes the
    // statement and returns false, as do later calls.
    bool fetchRow(std::vector<DbValue>& row) override {
        if (!stmt_) return false;
        if (done_) {
            finish();
            return false;
        }
        if (!rowReady_) {
            const int rc = sqlite3_step(stmt_);
            if (rc == SQLITE_DONE) {
                finish();
                return false;
            }
            if (rc != SQLITE_ROW) fail();
        }
        rowReady_ = false;
        const int n = sqlite3_column_count(stmt_);
        row.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) readValue(i, row[static_cast<std::size_t>(i)]);
        return true;
    }

    void cancelFetch() override { finish(); }

private:
    std::shared_ptr<sqlite3> db_;
    sqlite3_stmt* stmt_ = nullptr;
    bool rowReady_ = false;
    bool done_ = false;  // stepped to its end: a further step would run it again
    std::vector<bool> dateColumns_;
    std::vector<bool> boolColumns_;

    [[noreturn]] void fail() {
        // Copied before finish(), since finalizing the statement can change the message the
        // connection holds.
        const std::string reason = sqlite3_errmsg(db_.get());
        finish();
        throw DbError(kSqlError, reason);
    }

    // A value of exactly kMaxDbValueBytes passes. A longer one ends the whole fetch, not just this
    // row.
    void checkLength(int i) {
        const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i));
        if (bytes <= kMaxDbValueBytes) return;
        finish();
        throw DbError(kSqlError, valueTooLongReason(bytes));
    }

    void finish() {
        if (stmt_) sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        rowReady_ = false;
        done_ = false;
    }

    void run(const std::string& sql, const std::vector<DbValue>& parameters) {
        // An earlier fetch ends here even if the new statement then fails. The new one stays in a
        // local until it has passed the checks, so a throw before that leaves the channel without
        // a statement.
        finish();
        const char* tail = nullptr;
        sqlite3_stmt* stmt = nullptr;
        const int prepared = sqlite3_prepare_v2(db_.get(), sql.c_str(), static_cast<int>(sql.size()), &stmt, &tail);
        if (prepared == SQLITE_AUTH) refuseWriting();
        if (prepared != SQLITE_OK) throw DbError(kSqlError, sqlite3_errmsg(db_.get()));
        // What follows the first statement must be no statement at all.
        sqlite3_stmt* next = nullptr;
        const char* end = sql.c_str() + sql.size();
        // A trailing comment prepares as no statement and is accepted. In "SELECT 1; SELECT 2" the
        // tail yields a second statement, so both are finalized and neither runs.
        while (tail && tail < end) {
            const char* after = nullptr;
            if (sqlite3_prepare_v2(db_.get(), tail, static_cast<int>(end - tail), &next, &after) != SQLITE_OK ||
                next) {
                if (next) sqlite3_finalize(next);
                sqlite3_finalize(stmt);
                throw DbError(kSqlError, "only one statement can be run at a time");
            }
            if (after == tail) break;
            tail = after;
        }
        if (!stmt) return;  // only comments or blanks
        // A second check beside the authorizer, made before the first step so that nothing has run
        // yet.
        if (!sqlite3_stmt_readonly(stmt)) {
            sqlite3_finalize(stmt);
            refuseWriting();
        }
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const DbValue& v = parameters[i];
            // SQLite numbers parameters from 1. SQLITE_TRANSIENT below makes it copy text and
            // blobs, as the caller's vector may be gone before the last row is fetched.
            const int at = static_cast<int>(i + 1);
            switch (v.kind) {
            case DbValue::Kind::Null: sqlite3_bind_null(stmt, at); break;
            case DbValue::Kind::Number:
            case DbValue::Kind::Date: sqlite3_bind_double(stmt, at, v.number); break;
            case DbValue::Kind::String:
                sqlite3_bind_text(stmt, at, v.text.data(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
                break;
            case DbValue::Kind::Data:
                sqlite3_bind_blob(stmt, at, v.text.data(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
                break;
            }
        }
        stmt_ = stmt;
        const int n = sqlite3_column_count(stmt);
        // Worked out once per statement, so readValue() need not look at type names for each row.
        // An expression such as max(d) has no declared type: both flags stay false and its text is
        // returned unconverted.
        dateColumns_.assign(static_cast<std::size_t>(n), false);
        boolColumns_.assign(static_cast<std::size_t>(n), false);
        for (int i = 0; i < n; ++i) {
            const char* type = sqlite3_column_decltype(stmt, i);
            dateColumns_[static_cast<std::size_t>(i)] = type && isDateTypeName(type);
            boolColumns_[static_cast<std::size_t>(i)] = type && isBooleanTypeName(type);
        }
        // Stepping here raises a run-time error from the evaluate call and not from the first
        // fetch. stmt_ is already set, so fail() can finalize it.
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            rowReady_ = true;
        } else if (rc == SQLITE_DONE) {
            // A statement of no columns has no result set; one with columns
            // keeps its description until its (empty) rows are asked for.
            if (n == 0)
                finish();
            else
                done_ = true;
        } else {
            fail();
        }
    }

    // The type of the stored value decides first, since SQLite lets it differ from row to row
    // within a column. Under Number, Date and Null, out.text keeps what an earlier row left there,
    // so kind must be read first.
    void readValue(int i, DbValue& out) {
        const std::size_t k = static_cast<std::size_t>(i);
        out.number = 0;
        switch (sqlite3_column_type(stmt_, i)) {
        case SQLITE_INTEGER:
            out.kind = DbValue::Kind::Number;
            out.number = static_cast<double>(sqlite3_column_int64(stmt_, i));
            return;
        case SQLITE_FLOAT:
            out.kind = DbValue::Kind::Number;
            out.number = sqlite3_column_double(stmt_, i);
            return;
        case SQLITE_TEXT: {
            checkLength(i);
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
            const std::string_view text(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i)));
            // Text in a date column that doesn't parse falls through and is returned as text.
            if (dateColumns_[k]) {
                if (std::optional<double> s = secondsSince2001FromIso8601(text)) {
                    out.kind = DbValue::Kind::Date;
                    out.number = *s;
                    return;
                }
            }
            if (boolColumns_[k] && (text == "true" || text == "false")) {
                out.kind = DbValue::Kind::Number;
                out.number = text == "true" ? 1 : 0;
                return;
            }
            out.setText(text);
            return;
        }
        case SQLITE_BLOB: {
            checkLength(i);
            const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, i));
            out.kind = DbValue::Kind::Data;
            // SQLite gives a null pointer for an empty blob, which must not reach assign().
            out.text.assign(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i)));
            return;
        }
        default: out.kind = DbValue::Kind::Null; return;
        }
    }
};

class SqliteContext : public AdaptorContext {
public:
    explicit SqliteContext(std::shared_ptr<sqlite3> db) : db_(std::move(db)) {}
    std::unique_ptr<AdaptorChannel> createAdaptorChannel() override { return std::make_unique<SqliteChannel>(db_); }

private:
    std::shared_ptr<sqlite3> db_;
};

}  // namespace

std::shared_ptr<sqlite3> openSqliteForReading(const std::string& file) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and has to be
        // closed; the message is copied first. Closing a null handle does nothing.
        const std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw DbError(kConnectionError, "cannot open " + file + ": " + reason);
    }
    return std::shared_ptr<sqlite3>(db, [](sqlite3* d) { sqlite3_close(d); });
}

SqliteAdaptor::SqliteAdaptor(const Model& model) : Adaptor("SQLite", model) {}
SqliteAdaptor::~SqliteAdaptor() = default;

// A missing or empty entry gives an empty string, which assertConnectionDictionaryIsValid() turns
// into an error. A relative path is joined to the model's folder and tidied as text, without
// looking at the disk: /a/b and ../c.db give /a/c.db.
std::string SqliteAdaptor::databaseFile() const {
    auto it = connection_.find("databasePath");
    const std::filesystem::path file = it == connection_.end() ? std::string() : it->second;
    if (file.empty() || file.is_absolute()) return file.string();
    return (std::filesystem::path(modelFolder_) / file).lexically_normal().string();
}

void SqliteAdaptor::assertConnectionDictionaryIsValid() {
    // An open connection is kept, and the dictionary is not read again.
    if (db_) return;
    const std::string file = databaseFile();
    if (file.empty()) throw DbError(kConnectionError, "the model names no database file");
    db_ = openSqliteForReading(file);
    sqlite3* db = db_.get();
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kSqliteLengthLimit);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_exec(db, "PRAGMA query_only = ON", nullptr, nullptr, nullptr);
    sqlite3_set_authorizer(db, readOnlyAuthorizer, nullptr);
}

std::unique_ptr<AdaptorContext> SqliteAdaptor::createAdaptorContext() {
    assertConnectionDictionaryIsValid();
    return std::make_unique<SqliteContext>(db_);
}

}  // namespace vorn
