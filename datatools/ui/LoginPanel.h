#pragma once
// The adaptors' login panel: asks for a user name and a password (typed
// into a masked field) when a model's connection dictionary does not
// connect. What the user types goes to the adaptor of that run only.

#include "platform/db/Adaptor.h"

#include <optional>
#include <string>

namespace vorn {

// Runs the panel modally; nothing when it is cancelled.
std::optional<LoginCredentials> runLoginPanel(const std::string& adaptorName, const std::string& databaseName,
                                              const std::string& userName);

// Makes the panel the adaptors' login panel.
void installDatatoolsUi();
// Without a login panel a connection that needs one fails.
void uninstallDatatoolsUi();

}  // namespace vorn
