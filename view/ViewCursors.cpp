/*
 * Maps a view's cursor number to a Qt cursor shape; a number outside 0 to 3 gives the arrow.
 */
#include "view/ViewCursors.h"

namespace vorn {

QCursor viewCursor(int number) {
    switch (number) {
    case 0: return QCursor(Qt::SizeHorCursor);
    case 1: return QCursor(Qt::SplitHCursor);
    case 2: return QCursor(Qt::SplitVCursor);
    case 3: return QCursor(Qt::SizeVerCursor);
    default: return QCursor(Qt::ArrowCursor);
    }
}

}  // namespace vorn
