#pragma once
// Adaptors reach a model's database: SQLite (the default; the connection
// dictionary's "databasePath" names the file, relative to the folder of the
// model) or PostgreSQL ("hostName" a host or a socket folder, "port",
// "databaseName", "userName", "password"). An adaptor makes a context,
// which makes channels; a channel sends one statement at a time and hands
// out its result rows, their values by position.
//
// Credentials come from the model or from the login panel, a hook the
// program installs (the screen masks the password); the adaptor keeps what
// the panel answered in its own copy of the connection dictionary, for
// its life only. Nothing here stores, logs or puts a credential into an
// error.
//
// Adaptor.cpp holds the base and the factory, SqliteAdaptor.cpp and
// PostgresAdaptor.cpp the two adaptors.

#include "platform/db/DbValue.h"
#include "platform/db/Model.h"
#include "platform/db/SqlBuilder.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct ResultAttribute {
    std::string name;
    std::string columnName;
    // The column's declared type, as the database names it; may be empty.
    std::string declaredType;
};

class AdaptorChannel {
public:
    virtual ~AdaptorChannel();
    virtual void openChannel() = 0;
    // One statement of SQL text; a text of several is refused. Raises
    // DbError kSqlError. Ends any fetch in progress first.
    virtual void evaluateExpression(const std::string& sql) = 0;
    virtual void evaluateStatement(const SqlStatement& statement) = 0;
    // True while a statement that gives rows has rows left to hand out.
    virtual bool isFetchInProgress() const = 0;
    virtual std::vector<ResultAttribute> describeResults() = 0;
    // The next row into row (its values by position; the vector and its
    // texts are reused from row to row); false at the end, after which no
    // fetch is in progress. Raises DbError kSqlError.
    virtual bool fetchRow(std::vector<DbValue>& row) = 0;
    // Drops the rows not yet fetched without reading them.
    virtual void cancelFetch() = 0;
};

class AdaptorContext {
public:
    virtual ~AdaptorContext();
    virtual std::unique_ptr<AdaptorChannel> createAdaptorChannel() = 0;
    // The runner begins and commits no transaction; the notices only mark
    // where one would.
    void transactionDidBegin() {}
    void transactionDidCommit() {}
};

struct LoginCredentials {
    std::string userName;
    std::string password;
};

// Asked for a user name and password: the adaptor's name, the database and
// the user name the model gives. Nothing when the user cancels.
using LoginPanel = std::function<std::optional<LoginCredentials>(
    const std::string& adaptorName, const std::string& databaseName, const std::string& userName)>;
void setLoginPanel(LoginPanel panel);

class Adaptor {
public:
    // The adaptor the model names.
    static std::unique_ptr<Adaptor> adaptorWithModel(const Model& model);
    virtual ~Adaptor();

    const std::string& name() const { return name_; }
    virtual SqlDialect dialect() const = 0;
    // Connects (the connection is kept for the contexts); raises DbError
    // kConnectionError when it cannot.
    virtual void assertConnectionDictionaryIsValid() = 0;
    // Runs the login panel and tries again with what it answers; false when
    // there is no panel, the user cancels or the connection still fails.
    bool runLoginPanelAndValidateConnectionDictionary();
    virtual std::unique_ptr<AdaptorContext> createAdaptorContext() = 0;

protected:
    Adaptor(std::string name, const Model& model);
    // Whether the adaptor takes a user name and password at all.
    virtual bool takesCredentials() const { return true; }

    std::string name_;
    ConnectionDictionary connection_;
    std::string modelFolder_;
};

}  // namespace vorn
