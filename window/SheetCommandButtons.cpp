#include "window/SheetCommandButtons.h"

#include "engine/Graph.h"
#include "support/VornCommandCell.h"
#include "view/SheetView.h"

#include <QObject>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

bool runSheetCommandButton(SheetView&, const Graph& button) {
    // Everything the command needs is taken from the button first: the
    // command may remove the button or close its window.
    const auto type = static_cast<std::uint32_t>(button.topRowLabels);
    VornCommandCell command(button.text);
    std::optional<std::string> argument;
    if ((type & kCommandArgumentBit) != 0) argument = button.commandArgument;
    command.setType(type, button.commandName, std::move(argument));
    // The sender of a command without an argument carries the button's tag,
    // as a command button of the window does, for commands that read an
    // operand from it.
    QObject sender;
    sender.setProperty("tag", uint(command.tag()));
    return command.send(&sender);
}

void installSheetCommandButtons() { setSheetButtonRoutine(&runSheetCommandButton); }

}  // namespace vorn
