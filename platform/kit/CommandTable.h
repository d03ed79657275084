#pragma once
// Commands sent by name. Menu items, tool-bar buttons and command buttons
// store a command's name; the name travels along a chain of responders (the
// view, the window's controller, the application delegate) until one
// performs it. Only the names of the one fixed table below can be sent: a
// name read from a file, a pasteboard or a drag that is not in it does
// nothing.

#include <span>
#include <string>
#include <string_view>

class QObject;

namespace vorn {

// Every command that can be sent by name, sorted.
std::span<const std::string_view> commandNames();
bool isCommandName(std::string_view name);

class CommandResponder {
public:
    virtual ~CommandResponder();
    // True when this responder performed the command.
    virtual bool performCommand(const std::string& name, QObject* sender) = 0;
};

// Offers a command of the table to each responder in turn (null ones are
// skipped) until one performs it. A name outside the table is refused
// before anyone sees it; a command no responder performs is logged as not
// recognised. True when performed.
bool sendCommand(std::span<CommandResponder* const> chain, const std::string& name, QObject* sender);

}  // namespace vorn
