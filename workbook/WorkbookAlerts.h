#pragma once
// The workbook's few alert panels go through this hook, so that the
// workbook model builds and tests without a window system. The application
// installs a handler that runs platform/kit's runAlert; with none installed
// every alert answers AlertErrorReturn (-2), which no command takes for a
// confirmation.

#include <functional>
#include <string>

namespace vorn {

using WorkbookAlertHandler = std::function<int(const std::string& title, const std::string& message,
                                               const std::string& defaultButton,
                                               const std::string& alternateButton,
                                               const std::string& otherButton)>;

// Replaces the handler; an empty one restores the default answer.
void setWorkbookAlertHandler(WorkbookAlertHandler handler);
int workbookAlert(const std::string& title, const std::string& message, const std::string& defaultButton = {},
                  const std::string& alternateButton = {}, const std::string& otherButton = {});

// The answer of the default button, as runAlert gives it.
inline constexpr int kWorkbookAlertDefault = 1;
// The answer of the alternate (second) button.
inline constexpr int kWorkbookAlertAlternate = 0;
inline constexpr int kWorkbookAlertNone = -2;

}  // namespace vorn
