#pragma once
// The frames of the data tool windows, kept in the user defaults under
// "WindowFrame <name>" as "x y width height".

class QWidget;

namespace vorn {

void restoreWindowFrame(QWidget* window, const char* name);
// Saves the frame whenever the window moves, is resized or is hidden.
void keepWindowFrame(QWidget* window, const char* name);

}  // namespace vorn
