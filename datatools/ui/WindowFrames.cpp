/*
 * Window geometry goes to the user defaults as four integers on each move, resize or hide, and
 * comes back through setGeometry. Restoring runs before the event filter is attached, so the
 * stored frame is read before this window's events can overwrite it.
 */
#include "datatools/ui/WindowFrames.h"

#include "platform/foundation/UserDefaults.h"

#include <QEvent>
#include <QStringList>
#include <QWidget>

#include <string>

namespace vorn {

namespace {

std::string keyFor(const char* name) { return std::string("WindowFrame ") + name; }

// As a QObject child of the window it is deleted with it. It holds the name pointer without
// copying the text, so the name must outlive the window, as a string literal does.
class FrameKeeper : public QObject {
public:
    FrameKeeper(QWidget* window, const char* name) : QObject(window), window_(window), name_(name) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Hide) {
            const QRect g = window_->geometry();
            UserDefaults::standard().setString(
                keyFor(name_), QStringLiteral("%1 %2 %3 %4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()).toStdString());
        }
        // False lets the window go on to handle the event itself.
        return false;
    }

private:
    QWidget* window_;
    const char* name_;
};

}  // namespace

void restoreWindowFrame(QWidget* window, const char* name) {
    const QStringList parts =
        QString::fromStdString(UserDefaults::standard().stringForKey(keyFor(name))).split(QLatin1Char(' '));
    if (parts.size() != 4) return;
    bool ok[4];
    const int x = parts[0].toInt(&ok[0]), y = parts[1].toInt(&ok[1]), w = parts[2].toInt(&ok[2]),
              h = parts[3].toInt(&ok[3]);
    // "10 20 0 300" parses but has no width, so the window keeps its geometry; a negative x or y
    // is accepted.
    if (ok[0] && ok[1] && ok[2] && ok[3] && w > 0 && h > 0) window->setGeometry(x, y, w, h);
}

void keepWindowFrame(QWidget* window, const char* name) {
    restoreWindowFrame(window, name);
    new FrameKeeper(window, name);
}

}  // namespace vorn
