#pragma once
// The alerts of copying, pasting and delimited text go through this hook, so
// that the document layer builds and tests without a window system. The
// workbook's alert hook (workbook/WorkbookAlerts.h) installs its handler here
// too, so one handler answers both; with none every alert answers
// kDocumentAlertNone.

#include <functional>
#include <string>

namespace vorn {

using DocumentAlertHandler =
    std::function<int(const std::string& title, const std::string& message, const std::string& defaultButton,
                      const std::string& alternateButton, const std::string& otherButton)>;

void setDocumentAlertHandler(DocumentAlertHandler handler);
int documentAlert(const std::string& title, const std::string& message, const std::string& defaultButton = {},
                  const std::string& alternateButton = {}, const std::string& otherButton = {});

inline constexpr int kDocumentAlertDefault = 1;
inline constexpr int kDocumentAlertNone = -2;

}  // namespace vorn
