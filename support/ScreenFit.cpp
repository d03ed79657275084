#include "support/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace vorn {

namespace {

// The start of a span of the given length inside [low, low + room): moved
// back inside, or at low when it cannot fit.
int placeInside(int start, int length, int low, int room) {
    if (length >= room) return low;
    return std::clamp(start, low, low + room - length);
}

}  // namespace

QRect frameOnScreen(const QRect& frame, QSize least) {
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return frame;
    const QRect area = screen->availableGeometry();
    if (area.isEmpty()) return frame;
    const QSize size = frame.size().boundedTo(area.size()).expandedTo(least);
    return QRect(placeInside(frame.left(), size.width(), area.left(), area.width()),
                 placeInside(frame.top(), size.height(), area.top(), area.height()), size.width(), size.height());
}

void keepOnScreen(QWidget& window) {
    QSize least = window.minimumSize();
    if (window.minimumSizeHint().isValid()) least = least.expandedTo(window.minimumSizeHint());
    const QRect fitted = frameOnScreen(window.geometry(), least);
    if (fitted != window.geometry()) window.setGeometry(fitted);
}

}  // namespace vorn
