#pragma once
// Modal alert panels with fixed texts: a title, a message and up to three
// buttons. The default button is always there ("OK" when no title is given
// for it); the alternate and other buttons appear only when given a title.
// The answer says which button ended the panel.
//
// While an AlertResponder is installed (see AlertResponder.h) it answers in
// place of the panel, so tests never open a dialog.

#include <string>

namespace vorn {

inline constexpr int AlertDefaultReturn = 1;
inline constexpr int AlertAlternateReturn = 0;
inline constexpr int AlertOtherReturn = -1;
// No panel could be shown (no window system) and no responder answered.
inline constexpr int AlertErrorReturn = -2;

int runAlert(const std::string& title, const std::string& message, const std::string& defaultButton = {},
             const std::string& alternateButton = {}, const std::string& otherButton = {});

}  // namespace vorn
