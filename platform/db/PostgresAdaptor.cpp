/*
 * Connects to a PostgreSQL server on first use and runs statements on it, turning each result row
 * into DbValues. The adaptor opens one connection and shares it with its contexts, which hand it
 * on to their channels. A channel's run ends any earlier fetch, begins a transaction, sends the
 * statement and reads the first result, which gives the column description; fetchRow then hands
 * out that row and asks libpq for the next. The end of the rows, a failure and a cancel all pass
 * through endStatement, which drains the connection and rolls back. Because the connection is
 * shared, one channel's fetch must be finished or cancelled before another channel runs a
 * statement.
 */
#include "platform/db/PostgresAdaptor.h"

#include "platform/db/DbError.h"

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>

namespace vorn {

namespace {

// Type numbers of the server's catalogue.
constexpr Oid kBoolOid = 16;
constexpr Oid kByteaOid = 17;
constexpr Oid kInt8Oid = 20;
constexpr Oid kInt2Oid = 21;
constexpr Oid kInt4Oid = 23;
constexpr Oid kOidOid = 26;
constexpr Oid kFloat4Oid = 700;
constexpr Oid kFloat8Oid = 701;
constexpr Oid kNumericOid = 1700;
constexpr Oid kDateOid = 1082;
constexpr Oid kTimestampOid = 1114;
constexpr Oid kTimestampTzOid = 1184;

// An empty name means a type not listed here. valueAt gives such columns as text, except kOidOid,
// which it reads as a number.
std::string typeNameOf(Oid type) {
    switch (type) {
    case kBoolOid: return "boolean";
    case kByteaOid: return "bytea";
    case kDateOid: return "date";
    case kTimestampOid: return "timestamp";
    case kTimestampTzOid: return "timestamp with time zone";
    case kInt2Oid:
    case kInt4Oid:
    case kInt8Oid: return "integer";
    case kFloat4Oid:
    case kFloat8Oid:
    case kNumericOid: return "double precision";
    default: return {};
    }
}

// The explicit size keeps zero bytes inside the data. The buffer belongs to libpq and must go back
// through PQfreemem; a null from libpq becomes an empty value.
std::string unescapeBytea(const char* text) {
    std::size_t size = 0;
    unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
    if (!bytes) return {};
    std::string out(reinterpret_cast<const char*>(bytes), size);
    PQfreemem(bytes);
    return out;
}

class PostgresChannel : public AdaptorChannel {
public:
    explicit PostgresChannel(std::shared_ptr<pg_conn> conn) : conn_(std::move(conn)) {}
    ~PostgresChannel() override { cancelFetch(); }

    void openChannel() override {}

    void evaluateExpression(const std::string& sql) override { run(sql, {}); }
    void evaluateStatement(const SqlStatement& statement) override { run(statement.text, statement.parameters); }

    bool isFetchInProgress() const override { return inProgress_; }

    std::vector<ResultAttribute> describeResults() override { return attributes_; }

    bool fetchRow(std::vector<DbValue>& row) override {
        if (!inProgress_) return false;
        // pending_ already holds a row on the first call, because run read it. For two rows, the
        // first call uses that one, the second gets row 2, and the third gets the empty
        // PGRES_TUPLES_OK that closes a single-row result, ends the transaction and returns false.
        if (!pending_) {
            pending_ = PQgetResult(conn_.get());
            if (!pending_) {
                endStatement();
                inProgress_ = false;
                return false;
            }
            const ExecStatusType status = PQresultStatus(pending_);
            if (status == PGRES_TUPLES_OK) {
                // The end of the rows.
                clearPending();
                endStatement();
                inProgress_ = false;
                return false;
            }
            // A query can still fail after some rows have been delivered; the error then arrives
            // in place of the next row.
            if (status != PGRES_SINGLE_TUPLE) failWithResult();
        }
        const int n = PQnfields(pending_);
        row.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) row[static_cast<std::size_t>(i)] = valueAt(i);
        clearPending();
        return true;
    }

    // Asks the server to stop so that little is left to drain; if the request fails, draining
    // merely takes longer. With nothing running it does no more than tidy up, so run and the
    // destructor call it unconditionally.
    void cancelFetch() override {
        clearPending();
        if (inProgress_) {
            if (PGcancel* cancel = PQgetCancel(conn_.get())) {
                char buf[256];
                PQcancel(cancel, buf, sizeof buf);
                PQfreeCancel(cancel);
            }
        }
        endStatement();
        inProgress_ = false;
    }

private:
    std::shared_ptr<pg_conn> conn_;
    PGresult* pending_ = nullptr;
    bool inProgress_ = false;
    std::vector<ResultAttribute> attributes_;
    std::vector<Oid> types_;

    void clearPending() {
        if (pending_) PQclear(pending_);
        pending_ = nullptr;
    }
    // libpq takes no new PQsendQueryParams until PQgetResult has returned null for the previous
    // statement.
    void drain() {
        while (PGresult* r = PQgetResult(conn_.get())) PQclear(r);
    }
    // Every statement runs in a read-only transaction of its own, rolled
    // back when its results are done: nothing it did stays.
    void beginStatement() {
        PGresult* r = PQexec(conn_.get(), "BEGIN TRANSACTION READ ONLY");
        const bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
        if (r) PQclear(r);
        if (!ok) failWithResult();
    }
    void endStatement() {
        drain();
        // Checked after draining, because the status reads as active while a statement still has
        // results. A failed statement leaves the transaction open in an error state, so it needs
        // the ROLLBACK as well.
        if (PQtransactionStatus(conn_.get()) != PQTRANS_IDLE)
            if (PGresult* r = PQexec(conn_.get(), "ROLLBACK")) PQclear(r);
    }

    [[noreturn]] void failWithResult() {
        // The message is copied before anything else: clearPending frees the result it lives in,
        // and the ROLLBACK in endStatement replaces the connection's own message.
        std::string reason = pending_ ? PQresultErrorMessage(pending_) : PQerrorMessage(conn_.get());
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
        clearPending();
        endStatement();
        inProgress_ = false;
        throw DbError(kSqlError, reason);
    }

    void run(const std::string& sql, const std::vector<DbValue>& parameters) {
        cancelFetch();
        attributes_.clear();
        types_.clear();
        // texts owns the bytes that values points into. It gets its full size up front, since
        // growing it later would move the strings and leave those pointers dangling.
        std::vector<std::string> texts(parameters.size());
        std::vector<const char*> values(parameters.size());
        // Type 0 lets the server infer the parameter's type from the statement; format 0 is text
        // and 1 is binary.
        std::vector<Oid> types(parameters.size(), 0);
        std::vector<int> lengths(parameters.size(), 0);
        std::vector<int> formats(parameters.size(), 0);
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const DbValue& v = parameters[i];
            if (v.kind == DbValue::Kind::Number || v.kind == DbValue::Kind::Date) {
                char buf[40];
                // 17 significant digits are enough to bring back the same double: 0.1 goes as
                // 0.10000000000000001.
                std::snprintf(buf, sizeof buf, "%.17g", v.number);
                texts[i] = buf;
                types[i] = kFloat8Oid;
            } else {
                texts[i] = v.text;
                // Raw bytes go in binary format, where the length counts rather than a closing
                // zero, so data holding zero bytes arrives whole.
                if (v.kind == DbValue::Kind::Data) {
                    types[i] = kByteaOid;
                    formats[i] = 1;
                }
            }
            values[i] = v.isNull() ? nullptr : texts[i].c_str();
            lengths[i] = static_cast<int>(texts[i].size());
        }
        const int n = static_cast<int>(parameters.size());
        beginStatement();
        if (!PQsendQueryParams(conn_.get(), sql.c_str(), n, types.data(), values.data(), lengths.data(),
                               formats.data(), 0))
            failWithResult();
        // This must come straight after the send and before the first PQgetResult, or libpq
        // gathers the whole result in memory.
        PQsetSingleRowMode(conn_.get());
        // Reading the first result here makes an error in the statement surface from the evaluate
        // call, and gives describeResults its columns before any fetch.
        pending_ = PQgetResult(conn_.get());
        if (!pending_) return;
        const ExecStatusType status = PQresultStatus(pending_);
        if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
            describe(pending_);
            // This stays true even for an empty result, so the caller still sees a fetch; its
            // first fetchRow finds nothing more and clears the flag.
            inProgress_ = true;
            if (status == PGRES_TUPLES_OK) {
                // No rows at all: the description stands, the rows are done.
                clearPending();
                endStatement();
            }
            return;
        }
        if (status == PGRES_COMMAND_OK || status == PGRES_EMPTY_QUERY) {
            clearPending();
            endStatement();
            return;
        }
        failWithResult();
    }

    // Fills types_ and attributes_ in step, one entry per column; valueAt looks up types_ by the
    // same index.
    void describe(const PGresult* result) {
        const int n = PQnfields(result);
        for (int i = 0; i < n; ++i) {
            ResultAttribute a;
            a.name = a.columnName = PQfname(result, i);
            types_.push_back(PQftype(result, i));
            a.declaredType = typeNameOf(types_.back());
            attributes_.push_back(std::move(a));
        }
    }

    DbValue valueAt(int i) {
        if (PQgetisnull(pending_, 0, i)) return DbValue::null();
        const auto bytes = static_cast<std::size_t>(PQgetlength(pending_, 0, i));
        // The size is that of the text the server sent, before bytea is unescaped. bytes is read
        // beforehand because cancelFetch frees pending_.
        if (bytes > kMaxDbValueBytes) {
            cancelFetch();
            throw DbError(kSqlError, valueTooLongReason(bytes));
        }
        const char* text = PQgetvalue(pending_, 0, i);
        switch (types_[static_cast<std::size_t>(i)]) {
        case kBoolOid: return DbValue::ofNumber(text[0] == 't' ? 1 : 0);
        case kInt2Oid:
        case kInt4Oid:
        case kInt8Oid:
        case kOidOid:
        case kFloat4Oid:
        case kFloat8Oid:
        // All number types become a double, exact for whole numbers up to 2^53.
        case kNumericOid: return DbValue::ofNumber(std::strtod(text, nullptr));
        case kDateOid:
        case kTimestampOid:
        case kTimestampTzOid:
            // A date the parser gives no value for is kept as its text rather than lost.
            if (std::optional<double> s = secondsSince2001FromIso8601(text)) return DbValue::ofDate(*s);
            return DbValue::ofText(text);
        case kByteaOid: return DbValue::ofData(unescapeBytea(text));
        default: return DbValue::ofText(std::string_view(text, static_cast<std::size_t>(PQgetlength(pending_, 0, i))));
        }
    }
};

class PostgresContext : public AdaptorContext {
public:
    explicit PostgresContext(std::shared_ptr<pg_conn> conn) : conn_(std::move(conn)) {}
    std::unique_ptr<AdaptorChannel> createAdaptorChannel() override {
        return std::make_unique<PostgresChannel>(conn_);
    }

private:
    std::shared_ptr<pg_conn> conn_;
};

}  // namespace

PostgresAdaptor::PostgresAdaptor(const Model& model) : Adaptor("PostgreSQL", model) {}
PostgresAdaptor::~PostgresAdaptor() = default;

void PostgresAdaptor::assertConnectionDictionaryIsValid() {
    if (conn_) return;
    static const std::pair<const char*, const char*> keys[] = {
        {"hostName", "host"}, {"port", "port"}, {"databaseName", "dbname"}, {"userName", "user"},
        {"password", "password"}};
    std::vector<const char*> names, values;
    for (const auto& [ours, theirs] : keys) {
        auto it = connection_.find(ours);
        // A missing or empty entry is not passed at all, so libpq's own default for it applies.
        if (it == connection_.end() || it->second.empty()) continue;
        names.push_back(theirs);
        values.push_back(it->second.c_str());
    }
    // Dates and times as ISO 8601 in UTC, whatever the server's settings;
    // transactions read-only unless a statement asks otherwise (each runs
    // in a read-only one of its own besides); never a password prompt of
    // libpq's own.
    names.push_back("options");
    values.push_back("-c DateStyle=ISO -c TimeZone=UTC -c default_transaction_read_only=on");
    names.push_back("connect_timeout");
    values.push_back("10");
    names.push_back("application_name");
    values.push_back("Vorn");
    names.push_back(nullptr);
    values.push_back(nullptr);
    // The two arrays run in parallel up to their closing nulls. values points into the strings of
    // connection_, which must not change before this call; the final 0 keeps a database name from
    // being expanded as a connection string.
    PGconn* conn = PQconnectdbParams(names.data(), values.data(), 0);
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        const bool needsPassword = conn && PQconnectionNeedsPassword(conn);
        // libpq returns an object even for a failed connection, and it must be freed. conn_ stays
        // null, so a later call tries again.
        if (conn) PQfinish(conn);
        // libpq's own message may name the user; it is not passed on.
        throw DbError(kConnectionError, needsPassword ? "the server asks for a password"
                                                      : "the database server cannot be reached");
    }
    conn_ = std::shared_ptr<pg_conn>(conn, [](PGconn* c) { PQfinish(c); });
    // The password is not kept past the connection.
    connection_.erase("password");
}

std::unique_ptr<AdaptorContext> PostgresAdaptor::createAdaptorContext() {
    assertConnectionDictionaryIsValid();
    return std::make_unique<PostgresContext>(conn_);
}

}  // namespace vorn
