#pragma once
// The PostgreSQL adaptor, through libpq: statements go by the extended
// protocol (one statement a call, constants as parameters) in single-row
// mode, so rows come one at a time and the rest can be dropped. Each
// statement runs in a read-only transaction that is rolled back when its
// rows are done, so a stored statement can only read; a value longer than
// kMaxDbValueBytes fails the fetch.

#include "platform/db/Adaptor.h"

struct pg_conn;

namespace vorn {

class PostgresAdaptor : public Adaptor {
public:
    explicit PostgresAdaptor(const Model& model);
    ~PostgresAdaptor() override;
    SqlDialect dialect() const override { return SqlDialect::PostgreSQL; }
    void assertConnectionDictionaryIsValid() override;
    std::unique_ptr<AdaptorContext> createAdaptorContext() override;

private:
    std::shared_ptr<pg_conn> conn_;
};

}  // namespace vorn
