#pragma once
// Keeping a new window wholly on the screen: a frame that reaches past an
// edge of the screen's usable area moves back inside it, and one larger
// than that area shrinks to it, though never below the least size given; a
// window too wide (or high) even so starts at the area's left (top) edge. The
// screen is the one under the frame's centre, else the primary one; with
// no screen the frame stays as it is.

#include <QRect>
#include <QSize>

class QWidget;

namespace vorn {

QRect frameOnScreen(const QRect& frame, QSize least = QSize(0, 0));
// The window's frame as frameOnScreen gives it, its minimum size the least.
void keepOnScreen(QWidget& window);

}  // namespace vorn
