#pragma once
// Where a command button or command cell sends its command when clicked:
// a variable-target command to the front workbook's controller, any other
// to the first responder (the key window's controller, else the
// application). The application installs both routes at launch; with none
// installed (tests, tools) nothing is sent.
//
// A command's argument is a string (the name of a report, extract, scenario
// or script). It reaches the receiver as the sender of the command: a
// CommandArgument object holding the text.

#include <QObject>

#include <functional>
#include <optional>
#include <string>

namespace vorn {

using CommandRoute = std::function<bool(const std::string& name, QObject* sender)>;

struct CommandRoutes {
    CommandRoute frontWorkbook;
    CommandRoute firstResponder;
};

void setCommandRoutes(CommandRoutes routes);
// True when a receiver performed the command. Names outside the command
// table are not sent.
bool sendCommandToFrontWorkbook(const std::string& name, QObject* sender);
bool sendCommandToFirstResponder(const std::string& name, QObject* sender);

class CommandArgument : public QObject {
public:
    explicit CommandArgument(std::string text, QObject* parent = nullptr) : QObject(parent), text_(std::move(text)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// The argument a command came with; none when its sender is not an argument.
std::optional<std::string> commandArgumentOf(const QObject* sender);

}  // namespace vorn
