/*
 * Hands a drag to the installed starter if there is one, and otherwise runs a QDrag itself.
 */
#include "panels/PanelDrag.h"

#include <QDrag>
#include <QMimeData>
#include <QPixmap>
#include <QWidget>

namespace vorn {

namespace {

PanelDragStarter& installedStarter() {
    static PanelDragStarter starter;
    return starter;
}

}  // namespace

void setPanelDragStarter(PanelDragStarter starter) { installedStarter() = std::move(starter); }

void startPanelDrag(QWidget* source, std::unique_ptr<QMimeData> data, const QImage& image, QPoint hotSpot) {
    if (const PanelDragStarter& starter = installedStarter()) {
        starter(source, std::move(data), image, hotSpot);
        return;
    }
    auto* drag = new QDrag(source);
    // QDrag takes ownership of the data, hence the release. Qt also disposes of the drag object,
    // so it must be on the heap and is not deleted here.
    drag->setMimeData(data.release());
    drag->setPixmap(QPixmap::fromImage(image));
    drag->setHotSpot(hotSpot);
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
}

}  // namespace vorn
