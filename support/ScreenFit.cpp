#include "support/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace vorn {

QRect frameOnScreen(const QRect& frame) {
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return frame;
    const QRect area = screen->availableGeometry();
    if (area.isEmpty()) return frame;
    QRect fitted(frame.topLeft(), QSize(std::min(frame.width(), area.width()), std::min(frame.height(), area.height())));
    fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.right() + 1 - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), area.top(), area.bottom() + 1 - fitted.height()));
    return fitted;
}

void keepOnScreen(QWidget& window) {
    const QRect fitted = frameOnScreen(window.geometry());
    if (fitted != window.geometry()) window.setGeometry(fitted);
}

}  // namespace vorn
