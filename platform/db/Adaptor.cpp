/*
 * Chooses the database adaptor for a model and fills in its login through a panel that the
 * application installs. The panel sits in one slot shared by the adaptors, so setLoginPanel has to
 * run before a login can be asked for.
 */
#include "platform/db/Adaptor.h"

#include "platform/db/DbError.h"
#include "platform/db/PostgresAdaptor.h"
#include "platform/db/SqliteAdaptor.h"

namespace vorn {

namespace {
LoginPanel& loginPanelSlot() {
    static LoginPanel panel;
    return panel;
}
}  // namespace

AdaptorChannel::~AdaptorChannel() = default;
AdaptorContext::~AdaptorContext() = default;
Adaptor::~Adaptor() = default;

void setLoginPanel(LoginPanel panel) { loginPanelSlot() = std::move(panel); }

Adaptor::Adaptor(std::string name, const Model& model)
    : name_(std::move(name)), connection_(model.connectionDictionary()), modelFolder_(model.folder()) {}

std::unique_ptr<Adaptor> Adaptor::adaptorWithModel(const Model& model) {
    // Names must match exactly, including case: "sqlite" throws.
    if (model.adaptorName() == "PostgreSQL") return std::make_unique<PostgresAdaptor>(model);
    if (model.adaptorName() == "SQLite") return std::make_unique<SqliteAdaptor>(model);
    throw DbError(kModelError, "unknown adaptor \"" + model.adaptorName() + "\"");
}

bool Adaptor::runLoginPanelAndValidateConnectionDictionary() {
    const LoginPanel& panel = loginPanelSlot();
    // With no panel installed, or an adaptor that takes no credentials, the user is not asked and
    // the result is false.
    if (!panel || !takesCredentials()) return false;
    auto entry = [&](const char* key) {
        // Uses find because operator[] would add an empty entry for a missing key.
        auto it = connection_.find(key);
        return it == connection_.end() ? std::string() : it->second;
    };
    std::optional<LoginCredentials> answer = panel(name_, entry("databaseName"), entry("userName"));
    if (!answer) return false;
    // Stored before the check, and kept if it fails, so the next attempt offers the user name just
    // typed. A cancelled panel changes nothing.
    connection_["userName"] = std::move(answer->userName);
    connection_["password"] = std::move(answer->password);
    try {
        assertConnectionDictionaryIsValid();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

}  // namespace vorn
