/*
 * Keeps one alert handler for the whole program and passes alerts on to it.
 */
#include "document/DocumentAlerts.h"

#include <utility>

namespace vorn {

namespace {
DocumentAlertHandler& handlerSlot() {
    // Being local to the function, the slot is built on first use, even by code that runs during
    // static initialization.
    static DocumentAlertHandler handler;
    return handler;
}
}  // namespace

void setDocumentAlertHandler(DocumentAlertHandler handler) { handlerSlot() = std::move(handler); }

int documentAlert(const std::string& title, const std::string& message, const std::string& defaultButton,
                  const std::string& alternateButton, const std::string& otherButton) {
    const DocumentAlertHandler& handler = handlerSlot();
    if (!handler) return kDocumentAlertNone;
    return handler(title, message, defaultButton, alternateButton, otherButton);
}

}  // namespace vorn
