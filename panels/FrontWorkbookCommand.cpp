/*
 * Keeps one process-wide route and passes commands to it; an empty std::function counts as no
 * route and gives false, since calling it would throw std::bad_function_call.
 */
#include "panels/FrontWorkbookCommand.h"

namespace vorn {

namespace {

FrontWorkbookCommandRoute& installedRoute() {
    static FrontWorkbookCommandRoute route;
    return route;
}

}  // namespace

void setFrontWorkbookCommandRoute(FrontWorkbookCommandRoute route) { installedRoute() = std::move(route); }

bool sendToFrontWorkbook(const std::string& name, QObject* sender) {
    const FrontWorkbookCommandRoute& route = installedRoute();
    return route ? route(name, sender) : false;
}

}  // namespace vorn
