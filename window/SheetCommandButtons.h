#pragma once
// A click on a command button of a sheet sends the button's command the way
// the window's own command buttons send theirs: a variable-target command to
// the front workbook, any other to the first responder, with its argument
// when it carries one. A command outside the command table sends nothing.

namespace vorn {

class Graph;
class SheetView;

// True when a receiver performed the command.
bool runSheetCommandButton(SheetView& view, const Graph& button);
// Makes every sheet view run its command buttons through runSheetCommandButton.
void installSheetCommandButtons();

}  // namespace vorn
