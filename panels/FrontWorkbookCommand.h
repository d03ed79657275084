#pragma once
// How a panel sends a command by name to the front workbook window. The
// application installs the route at launch; with none installed (tests,
// tools) nothing is sent.

#include <functional>
#include <string>

class QObject;

namespace vorn {

using FrontWorkbookCommandRoute = std::function<bool(const std::string& name, QObject* sender)>;

void setFrontWorkbookCommandRoute(FrontWorkbookCommandRoute route);
// True when the front workbook performed it.
bool sendToFrontWorkbook(const std::string& name, QObject* sender);

}  // namespace vorn
