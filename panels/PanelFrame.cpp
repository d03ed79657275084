/*
 * Restores a panel's geometry from the user defaults, then watches the panel with an event filter
 * that writes the geometry back on each move or resize while it is visible.
 */
#include "panels/PanelFrame.h"

#include "platform/foundation/UserDefaults.h"

#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QWidget>

#include <utility>

namespace vorn {

namespace {

std::string keyFor(const std::string& name) { return "WindowFrame " + name; }

// Saves the watched panel's frame after a move or resize while it shows.
class FrameKeeper : public QObject {
public:
    // Parenting the filter to the panel ends its life with the panel's, so nobody else has to
    // delete it.
    FrameKeeper(QWidget* panel, std::string name) : QObject(panel), name_(std::move(name)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* panel = static_cast<QWidget*>(watched);
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && panel->isVisible())
            savePanelFrame(name_, panel->geometry());
        // False lets the panel still handle the event itself.
        return false;
    }

private:
    std::string name_;
};

}  // namespace

std::optional<QRect> savedPanelFrame(const std::string& name) {
    const QStringList parts =
        QString::fromStdString(UserDefaults::standard().stringForKey(keyFor(name))).split(QLatin1Char(' '));
    // An empty entry splits into one part and so fails here. "40 60 300 200" passes, as would a
    // negative x or y, but a zero width or a part that is not an integer is refused below.
    if (parts.size() != 4) return std::nullopt;
    bool ok[4] = {};
    const QRect saved(parts[0].toInt(&ok[0]), parts[1].toInt(&ok[1]), parts[2].toInt(&ok[2]),
                      parts[3].toInt(&ok[3]));
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || saved.width() <= 0 || saved.height() <= 0) return std::nullopt;
    return saved;
}

void savePanelFrame(const std::string& name, const QRect& frame) {
    UserDefaults::standard().setString(
        keyFor(name),
        QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()).toStdString());
}

void keepPanelFrame(QWidget* panel, const std::string& name) {
    if (const std::optional<QRect> saved = savedPanelFrame(name)) panel->setGeometry(*saved);
    // The filter goes on after the restore, so placing the panel is not itself taken for a move to
    // save.
    panel->installEventFilter(new FrameKeeper(panel, name));
}

}  // namespace vorn
