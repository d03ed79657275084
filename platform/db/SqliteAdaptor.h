#pragma once
// The SQLite adaptor: the database is the file the connection dictionary's
// "databasePath" names (relative to the model's folder). The file must
// exist: connecting never makes one.
//
// Nothing run through it writes: the file is opened read-only, the
// connection only queries, and a statement that would change any file
// (DELETE, VACUUM INTO, ATTACH, a PRAGMA) is refused before it runs, so a
// statement stored in a workbook from elsewhere can only read. A database
// another program holds locked is waited for kBusyTimeoutMs before the
// statement fails. No value longer than kMaxDbValueBytes is handed out.

#include "platform/db/Adaptor.h"

#include <memory>
#include <string>

struct sqlite3;

namespace vorn {

// The file opened for reading only; raises DbError kConnectionError when it
// cannot be opened.
std::shared_ptr<sqlite3> openSqliteForReading(const std::string& file);

class SqliteAdaptor : public Adaptor {
public:
    static constexpr int kBusyTimeoutMs = 3000;

    explicit SqliteAdaptor(const Model& model);
    ~SqliteAdaptor() override;
    SqlDialect dialect() const override { return SqlDialect::SQLite; }
    void assertConnectionDictionaryIsValid() override;
    std::unique_ptr<AdaptorContext> createAdaptorContext() override;
    // The file the model names.
    std::string databaseFile() const;

protected:
    bool takesCredentials() const override { return false; }

private:
    std::shared_ptr<sqlite3> db_;
};

}  // namespace vorn
