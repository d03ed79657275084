#pragma once
// Joins the window layer to the layers below it at start-up: a running
// macro looks at the user's input through the script stop watch, and every
// sheet view takes drops through the window's drop reader.

namespace vorn {

void installWindow();
void uninstallWindow();

}  // namespace vorn
