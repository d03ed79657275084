#pragma once
// The SQLite adaptor: the database is the file the connection dictionary's
// "databasePath" names (relative to the model's folder). The file must
// exist: connecting never makes one.

#include "platform/db/Adaptor.h"

struct sqlite3;

namespace vorn {

class SqliteAdaptor : public Adaptor {
public:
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
