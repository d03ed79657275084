/*
 * Keeps one process-wide pair of routes and puts every send through the same checks, so a false
 * result can mean an uninstalled route, an unknown name or a receiver that did not perform the
 * command.
 */
#include "support/CommandRoutes.h"

#include "platform/kit/CommandTable.h"

namespace vorn {

namespace {

CommandRoutes& installedRoutes() {
    static CommandRoutes routes;
    return routes;
}

bool sendBy(const CommandRoute& route, const std::string& name, QObject* sender) {
    return route && isCommandName(name) && route(name, sender);
}

}  // namespace

void setCommandRoutes(CommandRoutes routes) { installedRoutes() = std::move(routes); }

bool sendCommandToFrontWorkbook(const std::string& name, QObject* sender) {
    return sendBy(installedRoutes().frontWorkbook, name, sender);
}

bool sendCommandToFirstResponder(const std::string& name, QObject* sender) {
    return sendBy(installedRoutes().firstResponder, name, sender);
}

std::optional<std::string> commandArgumentOf(const QObject* sender) {
    // A null sender also gives nullopt, because dynamic_cast of a null pointer is null.
    if (const auto* argument = dynamic_cast<const CommandArgument*>(sender)) return argument->text();
    return std::nullopt;
}

}  // namespace vorn
