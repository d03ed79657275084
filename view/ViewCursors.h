#pragma once
// The cursors of the heading strips and split bars, by the numbers the
// views use: 0 the split bar of a row ruler or a frozen columns pane,
// 1 column resize, 2 row resize, 3 the split bar of a column ruler or a
// frozen rows pane.

#include <QCursor>

namespace vorn {

QCursor viewCursor(int number);

}  // namespace vorn
