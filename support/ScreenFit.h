#pragma once
// Keeping a new window wholly on the screen: a frame that reaches past an
// edge of the screen's usable area moves back inside it, and one larger
// than that area shrinks to it. The screen is the one under the frame's
// centre, else the primary one; with no screen the frame stays as it is.

#include <QRect>

class QWidget;

namespace vorn {

QRect frameOnScreen(const QRect& frame);
// The window's frame as frameOnScreen gives it.
void keepOnScreen(QWidget& window);

}  // namespace vorn
