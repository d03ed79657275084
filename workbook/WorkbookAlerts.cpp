/*
 * Keeps one alert handler for the whole process and sends workbook alerts through it; with an
 * empty slot they answer kWorkbookAlertNone.
 */
#include "workbook/WorkbookAlerts.h"

#include "document/DocumentAlerts.h"

namespace vorn {

namespace {
WorkbookAlertHandler& handlerSlot() {
    static WorkbookAlertHandler handler;
    return handler;
}
}  // namespace

void setWorkbookAlertHandler(WorkbookAlertHandler handler) {
    // Copying and pasting cells, below the workbook, alert through the same
    // handler.
    setDocumentAlertHandler(handler);
    // Moved last: the call above still needs the handler's contents, which a move would take away.
    handlerSlot() = std::move(handler);
}

int workbookAlert(const std::string& title, const std::string& message, const std::string& defaultButton,
                  const std::string& alternateButton, const std::string& otherButton) {
    const WorkbookAlertHandler& handler = handlerSlot();
    if (!handler) return kWorkbookAlertNone;
    return handler(title, message, defaultButton, alternateButton, otherButton);
}

}  // namespace vorn
