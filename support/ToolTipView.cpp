/*
 * Passes the mouse events that land on the cover to the widget beneath it. A press or double click
 * looks that widget up and keeps it in pressTarget_; moves and the release then go to the same
 * widget, and the release clears it. What is sent is a copy of the event in the target's
 * coordinates, and its accepted state is handed back to the original.
 */
#include "support/ToolTipView.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace vorn {

ToolTipView::ToolTipView(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
}

void ToolTipView::paintEvent(QPaintEvent*) {}

QWidget* ToolTipView::widgetBelow(const QPointF& localPosition) {
    QWidget* parent = parentWidget();
    if (!parent) return nullptr;
    const QPoint inParent = mapToParent(localPosition.toPoint());
    // Look past this cover (and any other cover stacked with it).
    QWidget* found = nullptr;
    QList<QWidget*> hidden;
    // childAt returns the deepest widget, so the loop climbs to the parent's direct child to tell
    // whether it belongs to a cover. Marking a cover transparent makes childAt skip it, so two
    // stacked covers over a button take three lookups.
    for (QWidget* below = parent->childAt(inParent); below; below = parent->childAt(inParent)) {
        QWidget* top = below;
        while (top->parentWidget() && top->parentWidget() != parent) top = top->parentWidget();
        if (!dynamic_cast<ToolTipView*>(top)) {
            found = below;
            break;
        }
        top->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        hidden.push_back(top);
    }
    // The marks last only for the search; left on, they would keep the covers from getting mouse
    // events again.
    for (QWidget* cover : hidden) cover->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    return found ? found : parent;
}

void ToolTipView::forward(QMouseEvent* event, QWidget* target) {
    if (!target) {
        event->ignore();
        return;
    }
    const QPointF global = event->globalPosition();
    const QPointF local = target->mapFromGlobal(global);
    QMouseEvent copy(event->type(), local, event->scenePosition(), global, event->button(), event->buttons(),
                     event->modifiers(), event->pointingDevice());
    // sendEvent returns after delivery, so the copy can live on the stack and its accepted state
    // can be read next.
    QCoreApplication::sendEvent(target, &copy);
    event->setAccepted(copy.isAccepted());
}

void ToolTipView::mousePressEvent(QMouseEvent* event) {
    pressTarget_ = widgetBelow(event->position());
    forward(event, pressTarget_);
}

void ToolTipView::mouseDoubleClickEvent(QMouseEvent* event) {
    pressTarget_ = widgetBelow(event->position());
    forward(event, pressTarget_);
}

void ToolTipView::mouseMoveEvent(QMouseEvent* event) {
    forward(event, pressTarget_ ? pressTarget_.data() : widgetBelow(event->position()));
}

void ToolTipView::mouseReleaseEvent(QMouseEvent* event) {
    QWidget* target = pressTarget_ ? pressTarget_.data() : widgetBelow(event->position());
    // Cleared before sending, because the release may run a click handler with a nested event
    // loop, in which a new press sets the target again.
    pressTarget_ = nullptr;
    forward(event, target);
}

}  // namespace vorn
