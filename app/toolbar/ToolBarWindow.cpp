/*
 * Forwards the window's resize and close events to the owning ToolBar, held by reference, so the
 * owner must exist whenever an event arrives.
 */
#include "app/toolbar/ToolBarWindow.h"

#include "app/toolbar/ToolBar.h"

#include <QCloseEvent>
#include <QResizeEvent>

namespace vorn {

ToolBarWindow::ToolBarWindow(ToolBar& owner) : QWidget(nullptr, Qt::Window), owner_(owner) {}

void ToolBarWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    owner_.windowDidResize(event->size());
}

void ToolBarWindow::closeEvent(QCloseEvent* event) {
    owner_.windowShouldClose();
    event->accept();
}

}  // namespace vorn
