#pragma once
// Starts a drag from a well with its data and its 16 by 16 image. The
// drag runs the platform's nested drag loop; tests install a starter that
// records the data instead.

#include <QImage>
#include <QPoint>

#include <functional>
#include <memory>

class QMimeData;
class QWidget;

namespace vorn {

using PanelDragStarter = std::function<void(QWidget* source, std::unique_ptr<QMimeData> data, const QImage& image,
                                            QPoint hotSpot)>;

// Null restores the platform's drag.
void setPanelDragStarter(PanelDragStarter starter);
void startPanelDrag(QWidget* source, std::unique_ptr<QMimeData> data, const QImage& image, QPoint hotSpot);

}  // namespace vorn
