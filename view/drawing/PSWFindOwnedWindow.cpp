#include "view/drawing/PSProcedures.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

namespace vorn {

namespace {

// Our windows are numbered from 1 as they are first asked about.
int windowNumberOf(QWidget* window) {
    static int lastNumber = 0;
    const QVariant known = window->property("vornWindowNumber");
    if (known.isValid()) return known.toInt();
    const int number = ++lastNumber;
    window->setProperty("vornWindowNumber", number);
    return number;
}

} // namespace

void PSWfindownedwindow(float x, float y, float* wx, float* wy, int* window) {
    if (window) *window = 0;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    const QPoint global(static_cast<int>(x), static_cast<int>(y));
    // Only windows of this program can be found here; anything else, or
    // the desktop, is none.
    QWidget* found = QApplication::topLevelAt(global);
    if (!found) return;
    if (window) *window = windowNumberOf(found);
    const QPointF local = found->mapFromGlobal(QPointF(x, y));
    if (wx) *wx = static_cast<float>(local.x());
    if (wy) *wy = static_cast<float>(local.y());
}

}  // namespace vorn
