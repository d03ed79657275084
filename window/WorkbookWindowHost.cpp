/*
 * Keeps the single installed host in a plain pointer without owning it; a host being destroyed
 * clears the pointer if it is installed.
 */
#include "window/WorkbookWindowHost.h"

namespace vorn {

namespace {
WorkbookWindowHost* installedHost = nullptr;
}

WorkbookWindowHost::~WorkbookWindowHost() {
    if (installedHost == this) installedHost = nullptr;
}

bool WorkbookWindowHost::performCommand(const std::string&, QObject*) { return false; }

void setWorkbookWindowHost(WorkbookWindowHost* host) { installedHost = host; }
WorkbookWindowHost* workbookWindowHost() { return installedHost; }

}  // namespace vorn
