#include "workbook/WorkbookAlerts.h"

namespace vorn {

namespace {
WorkbookAlertHandler& handlerSlot() {
    static WorkbookAlertHandler handler;
    return handler;
}
}  // namespace

void setWorkbookAlertHandler(WorkbookAlertHandler handler) { handlerSlot() = std::move(handler); }

int workbookAlert(const std::string& title, const std::string& message, const std::string& defaultButton,
                  const std::string& alternateButton, const std::string& otherButton) {
    const WorkbookAlertHandler& handler = handlerSlot();
    if (!handler) return kWorkbookAlertNone;
    return handler(title, message, defaultButton, alternateButton, otherButton);
}

}  // namespace vorn
