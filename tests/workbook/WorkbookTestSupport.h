#pragma once
// Shared by the workbook tests: a fixed clock (so sheet keys are known) and
// an alert hook that answers and remembers what was asked.

#include "platform/foundation/Environment.h"
#include "workbook/WorkbookAlerts.h"

#include <string>
#include <vector>

namespace vorn {

struct PinnedWorkbookWorld {
    std::vector<std::string> alerts;
    int answer = kWorkbookAlertDefault;

    explicit PinnedWorkbookWorld(double unixSeconds = 16387.0 * 100000) {
        Environment::shared().pinNow(unixSeconds - kUnixToDateSerialOffset);
        setWorkbookAlertHandler([this](const std::string& title, const std::string& message, const std::string&,
                                       const std::string&, const std::string&) {
            alerts.push_back(title + "|" + message);
            return answer;
        });
    }
    ~PinnedWorkbookWorld() {
        setWorkbookAlertHandler({});
        Environment::shared().unpinNow();
    }
};

}  // namespace vorn
